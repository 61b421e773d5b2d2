/*
 * Builds the window shared by both group-fate windows. It sets the size from a 300 × 280 design
 * plus the menu bar, colours the background and text area from the settings, lays out the text
 * area and buttons on a DesignForm, and wires "Drucken" to printing. On first show, when no stored
 * position exists, it moves itself next to the visible twin window. The position is the first free
 * side of the twin on that screen, or the right side pushed onto the screen.
 */
#include "triggers/ui/GroupFateWindow.h"

#include "app/PreferenceX.h"
#include "app/ui/DesignForm.h"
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

// The design's size, in design units, before the menu bar's height is added.
constexpr int kGroupFateWidth = 300;
constexpr int kGroupFateHeight = 280;
// Smallest design height the window can shrink to. The menu bar's height is added to it as well.
constexpr int kMinHeight = 160;
// The buttons' font, in design points.
constexpr int kGroupFateButtonPoints = 10;

// Points between the printable area's corner and the text.
constexpr double kPrintInset = 15.0;

// Pixels between the two windows when one opens beside the other.
constexpr int kTwinGap = 8;

// Where a window whose frame has `size` goes beside `twin` (a frame) within
// `area`: to its right, left, below or above, the first that lies wholly in
// the area; else to the right, pushed into the area.
QPoint besideTwin(const QRect& twin, const QSize& size, const QRect& area)
{
    // Tried in order: right, left, below, above. Each keeps the twin's top or left edge and leaves
    // kTwinGap pixels between the frames.
    const QPoint places[]
        = {{twin.right() + 1 + kTwinGap, twin.top()}, {twin.left() - kTwinGap - size.width(), twin.top()},
            {twin.left(), twin.bottom() + 1 + kTwinGap}, {twin.left(), twin.top() - kTwinGap - size.height()}};
    for (const QPoint& p : places) {
        if (area.contains(QRect(p, size)))
            return p;
    }
    // When nothing fits, the right-hand place is clamped into the area. For example, on an area
    // 1920 wide with a 320-wide window and a twin ending at x 1700, x goes from 1709 to 1600.
    // std::max keeps the upper bound at or above the lower one when the window is wider or taller
    // than the area, so it is pinned to the left or top edge.
    const int x = std::clamp(places[0].x(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(places[0].y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

}

GroupFateWindow::GroupFateWindow(int slot, const QString& key, const QString& title, const char* textName,
    int textHeight, bool growsDown, int saveTop)
    : AppWindow(slot, key)
{
    setObjectName(key);
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    showMenuBar(Menueleiste1());
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const int bar = menuBar()->sizeHint().height();
    // The menu bar's height is measured after the bar is installed, so the design height covers
    // only the area below it.
    setMinimumSize(kGroupFateWidth, kMinHeight + bar);
    resize(kGroupFateWidth, kGroupFateHeight + bar);

    const QColor field = QColor::fromRgb(QRgb(m1().colors.ColorTextfeld));
    QPalette p = central->palette();
    p.setColor(QPalette::Window, field);
    central->setAutoFillBackground(true);
    central->setPalette(p);

    // The text area takes the width; the buttons keep their distance to the
    // right and bottom edges.
    using K = FormKind;
    using namespace FormAnchor;
    // The form is built at design size. Every name added here must be unique, because get() looks
    // widgets up by these names.
    m_form = new DesignForm(central, QSize(kGroupFateWidth, kGroupFateHeight));
    m_form->add({
        {textName, K::TextEdit, QString(), {0, 0, kGroupFateWidth, textHeight},
            growsDown ? Left | Top | Right | Bottom : Left | Top | Right},
        {"BtnDruck", K::Button, QStringLiteral("Drucken"), {128, 262, 70, 16}, Right | Bottom, kGroupFateButtonPoints},
        {"BtnSave", K::Button, QStringLiteral("speichern"), {210, saveTop, 70, 16}, Right | Bottom,
            kGroupFateButtonPoints},
    });
    // textName comes from the subclass; it must be Latin-1 and must match the entry just added.
    m_text = m_form->get<QTextEdit>(QString::fromLatin1(textName));
    m_text->setAcceptRichText(true);
    m_text->setTabChangesFocus(false);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette tp = m_text->palette();
    tp.setColor(QPalette::Base, field);
    tp.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(tp);
    // The save button is never enabled anywhere here, so the text cannot be stored from this
    // window.
    m_form->get<QPushButton>(u"BtnSave")->setEnabled(false);
    connect(m_form->get<QPushButton>(u"BtnDruck"), &QPushButton::clicked, this, &GroupFateWindow::BtnDruck_Action);
}

QPushButton* GroupFateWindow::addButton(const char* name, const QString& caption, QRect design)
{
    using namespace FormAnchor;
    return m_form->add<QPushButton>({name, FormKind::Button, caption, design, Right | Bottom, kGroupFateButtonPoints});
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
    // Short-circuit order: without a printer no dialog opens, and a cancelled page setup skips the
    // print dialog.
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
    // The flag is set before the base handler runs. Only the very first show can place the window;
    // later re-shows keep wherever it was.
    const bool first = !m_shown;
    m_shown = true;
    AppWindow::showEvent(event);
    // The window is placed only when the preferences report no stored position under this window's
    // key.
    if (first && !PreferenceX::Prefs().StoredWindowPos(positionKey(), QRect()))
        placeBesideTwin();
}

void GroupFateWindow::placeBesideTwin()
{
    // Each of the two slots maps to the other, so this method serves both windows.
    const int twinSlot = slot() == WindowSlot::GSPInfo ? WindowSlot::GSPInfo2 : WindowSlot::GSPInfo;
    const auto* twin = qobject_cast<const QWidget*>(m1().windows.Fenster[size_t(twinSlot)].data());
    // Nothing moves when the twin was never opened, is not shown, or the lookup returns this
    // window itself.
    if (!twin || twin == this || !twin->isVisible())
        return;
    const QScreen* screen = twin->screen() ? twin->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // This window's frame is not known before it is shown: it is taken as
    // thick as the twin's.
    const QRect twinFrame = twin->frameGeometry();
    // The twin's frame widths on each side. For example, a client left of 108 inside a frame left
    // of 100 gives 8, and a client top of 130 below a frame top of 100 gives 30 (title bar
    // included).
    const QMargins frame(twin->geometry().left() - twinFrame.left(), twin->geometry().top() - twinFrame.top(),
        twinFrame.right() - twin->geometry().right(), twinFrame.bottom() - twin->geometry().bottom());
    const QSize size = this->size().grownBy(frame);
    // move() takes the frame's top-left, which matches the frame-based point besideTwin returns.
    move(besideTwin(twinFrame, size, screen->availableGeometry()));
}
