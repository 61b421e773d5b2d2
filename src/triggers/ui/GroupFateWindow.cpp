#include "triggers/ui/GroupFateWindow.h"

#include "app/PreferenceX.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PrintBackend.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

constexpr int kGroupFateWidth = 300;
constexpr int kGroupFateHeight = 280;
constexpr int kMinHeight = 160;

// Points between the printable area's corner and the text.
constexpr double kPrintInset = 15.0;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    QFont f = b->font();
    f.setPixelSize(10);
    b->setFont(f);
    return b;
}

// Pixels between the two windows when one opens beside the other.
constexpr int kTwinGap = 8;

// Where a window whose frame has `size` goes beside `twin` (a frame) within
// `area`: to its right, left, below or above, the first that lies wholly in
// the area; else to the right, pushed into the area.
QPoint besideTwin(const QRect& twin, const QSize& size, const QRect& area)
{
    const QPoint places[] = {{twin.right() + 1 + kTwinGap, twin.top()},
        {twin.left() - kTwinGap - size.width(), twin.top()}, {twin.left(), twin.bottom() + 1 + kTwinGap},
        {twin.left(), twin.top() - kTwinGap - size.height()}};
    for (const QPoint& p : places) {
        if (area.contains(QRect(p, size)))
            return p;
    }
    const int x = std::clamp(places[0].x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(places[0].y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

}

GroupFateWindow::GroupFateWindow(int slot, const QString& key, const QString& title, const char* textName,
    int textHeight, bool growsDown, int saveTop)
    : AppWindow(slot, key)
    , m_textHeight(textHeight)
    , m_growsDown(growsDown)
{
    setObjectName(key);
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    showMenuBar(Menueleiste1());
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    const int bar = menuBar()->sizeHint().height();
    setMinimumSize(kGroupFateWidth, kMinHeight + bar);
    resize(kGroupFateWidth, kGroupFateHeight + bar);

    const QColor field = QColor::fromRgb(QRgb(m1().colors.ColorTextfeld));
    QPalette p = m_central->palette();
    p.setColor(QPalette::Window, field);
    m_central->setAutoFillBackground(true);
    m_central->setPalette(p);

    m_text = new QTextEdit(m_central);
    m_text->setObjectName(QLatin1String(textName));
    m_text->setAcceptRichText(true);
    m_text->setTabChangesFocus(false);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette tp = m_text->palette();
    tp.setColor(QPalette::Base, field);
    tp.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(tp);

    m_BtnDruck = makeButton(m_central, "BtnDruck", QStringLiteral("Drucken"));
    m_BtnSave = makeButton(m_central, "BtnSave", QStringLiteral("speichern"));
    m_BtnSave->setEnabled(false);
    m_buttons << Anchored {m_BtnDruck, {128, 262, 70, 16}} << Anchored {m_BtnSave, {210, saveTop, 70, 16}};
    connect(m_BtnDruck, &QPushButton::clicked, this, &GroupFateWindow::BtnDruck_Action);
    place();
}

void GroupFateWindow::addButton(QPushButton* button, QRect design)
{
    m_buttons << Anchored {button, design};
    place();
}

void GroupFateWindow::setGroupFateText(const QString& text)
{
    m_text->setPlainText(text);
}

int GroupFateWindow::BtnDruck_Action()
{
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) {
        MessageSink::show(QStringLiteral("Das Textfeld ist leer!"));
        return 0;
    }
    PrintBackend& backend = PrintBackend::current();
    const std::unique_ptr<QPrinter> printer = backend.makePrinter();
    if (!printer || !backend.pageSetupDialog(*printer, this) || !backend.printDialog(*printer, this))
        return 0;
    QTextDocument doc;
    doc.setDefaultFont(QFont());
    doc.setPlainText(text);
    // The document is laid out in the printer's pixels.
    doc.setDocumentMargin(kPrintInset * printer->resolution() / 72.0);
    return printDocument(doc, *printer);
}

void GroupFateWindow::showEvent(QShowEvent* event)
{
    const bool first = !m_shown;
    m_shown = true;
    AppWindow::showEvent(event);
    if (first && !PreferenceX::Prefs().StoredWindowPos(positionKey(), QRect()))
        placeBesideTwin();
}

void GroupFateWindow::placeBesideTwin()
{
    const int twinSlot = slot() == WindowSlot::GSPInfo ? WindowSlot::GSPInfo2 : WindowSlot::GSPInfo;
    const auto* twin = qobject_cast<const QWidget*>(m1().windows.Fenster[size_t(twinSlot)].data());
    if (!twin || twin == this || !twin->isVisible())
        return;
    const QScreen* screen = twin->screen() ? twin->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // This window's frame is not known before it is shown: it is taken as
    // thick as the twin's.
    const QRect twinFrame = twin->frameGeometry();
    const QMargins frame(twin->geometry().left() - twinFrame.left(), twin->geometry().top() - twinFrame.top(),
        twinFrame.right() - twin->geometry().right(), twinFrame.bottom() - twin->geometry().bottom());
    const QSize size = this->size().grownBy(frame);
    move(besideTwin(twinFrame, size, screen->availableGeometry()));
}

void GroupFateWindow::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    place();
}

void GroupFateWindow::place()
{
    const int w = m_central->width() > 0 ? m_central->width() : kGroupFateWidth;
    const int h = m_central->height() > 0 ? m_central->height() : kGroupFateHeight;
    const int dx = w - kGroupFateWidth;
    const int dy = h - kGroupFateHeight;
    m_text->setGeometry(0, 0, w, m_growsDown ? std::max(0, m_textHeight + dy) : m_textHeight);
    for (const Anchored& b : std::as_const(m_buttons))
        b.widget->setGeometry(b.design.translated(dx, dy));
}
