#include "app/ui/About.h"

#include "app/AppStrings.h"
#include "app/PreferenceX.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

QPointer<About> About::s_instance;

namespace {

// Point sizes of the design page (72 per inch) for a 96 dpi screen.
QFont designFont(const QString& family, int points, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setBold(bold);
    return f;
}

QColor rgb(Rgb value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

}

QString About::positionKey()
{
    return QStringLiteral("über Vendrakollo");
}

QString About::noteText()
{
    return QStringLiteral("Vendrakollo ist entstanden, weil für die astrologische Arbeit mit Alterspunkt, Häusern und "
                          "Auslösungen ein Programm fehlte, das genau diese Methode unterstützt.\n\n"
                          "Alles, was außerhalb dieser Methode liegt, wurde bewusst weggelassen: es gibt nur die "
                          "Hauptaspekte und keine Asteroiden.\n\n"
                          "Das Programm wird weiterentwickelt. Wenn Sie einen Fehler finden, schreiben Sie bitte an "
                          "({AppEmail}) und beschreiben Sie kurz, was Sie getan haben und was geschehen ist.\n\n"
                          "Herzlichen Dank an alle, die mit Hinweisen, Tests und Geduld geholfen haben.");
}

About::About()
    : QWidget(nullptr,
        Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
            | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("About"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("über {AppName}"));
    setFixedSize(467, 513);

    const QString verdana = QStringLiteral("Verdana");

    txtlog = new QTextEdit(this);
    txtlog->setObjectName(QStringLiteral("txtlog"));
    txtlog->setGeometry(35, 163, 399, 290);
    txtlog->setReadOnly(true);
    txtlog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtlog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtlog->setStyleSheet(QStringLiteral("QTextEdit { background: #FFFFFF; color: #000000; }"));

    BtnClose = new QPushButton(QStringLiteral("schliessen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(331, 473, 80, 20);
    BtnClose->setDefault(true);
    BtnClose->setAutoDefault(true);
    connect(BtnClose, &QPushButton::clicked, this, &About::BtnClose_Action);

    txtAppInfo = new QLabel(QStringLiteral("{AppCopyright}"), this);
    txtAppInfo->setObjectName(QStringLiteral("txtAppInfo"));
    txtAppInfo->setGeometry(35, 98, 199, 21);
    txtAppInfo->setFont(designFont(verdana, 12));
    txtAppInfo->setWordWrap(true);

    Separator1 = new QFrame(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(35, 70, 399, 3);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    txtAppName1 = new QLabel(QStringLiteral("{AppName}"), this);
    txtAppName1->setObjectName(QStringLiteral("txtAppName1"));
    txtAppName1->setGeometry(35, 30, 229, 36);
    txtAppName1->setFont(designFont(verdana, 24, true));
    txtAppName1->setStyleSheet(QStringLiteral("color: #DC54AD;"));

    // The web address: looks clickable under the mouse and opens in the browser.
    txtAppInfo1 = new LinkingLabel(QStringLiteral("{AppUrl}"), this);
    txtAppInfo1->setObjectName(QStringLiteral("txtAppInfo1"));
    txtAppInfo1->setGeometry(35, 118, 199, 19);
    txtAppInfo1->setFont(designFont(verdana, 12));
    txtAppInfo1->setWordWrap(true);
    txtAppInfo1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    txtAppVersion = new QLabel(QStringLiteral("{AppVersion_Long}"), this);
    txtAppVersion->setObjectName(QStringLiteral("txtAppVersion"));
    txtAppVersion->setGeometry(303, 38, 130, 22);
    txtAppVersion->setFont(designFont(verdana, 10));
    txtAppVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    txtlog->setPlainText(noteText());
    txtlog->selectAll();
    txtlog->setAlignment(Qt::AlignHCenter);
    txtlog->moveCursor(QTextCursor::Start);

    setTabOrder(txtlog, BtnClose);
    BtnClose->setFocus();
}

About* About::instance()
{
    if (!s_instance)
        s_instance = new About();
    return s_instance;
}

About* About::showAbout()
{
    About* w = instance();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void About::BtnClose_Action()
{
    close();
}

void About::showEvent(QShowEvent* event)
{
    if (!m_opened) {
        m_opened = true;
        PreferenceX::Prefs().GetWindowPos(positionKey(), this);
        m1().windows.Fenster[WindowSlot::About] = this;
        AppStrings::ReplaceAppStrings(this);
        txtlog->setPlainText(AppStrings::ReplaceAppStrings(txtlog->toPlainText()));
        txtlog->selectAll();
        txtlog->setAlignment(Qt::AlignHCenter);
        txtlog->moveCursor(QTextCursor::Start);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, rgb(m1().colors.ColorFenster));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    QWidget::showEvent(event);
}

void About::closeEvent(QCloseEvent* event)
{
    PreferenceX::Prefs().SetWindowPos(positionKey(), this);
    m1().windows.Fenster[WindowSlot::About] = nullptr;
    // The closing instance is deleted later; the next command makes a new one.
    if (s_instance == this)
        s_instance = nullptr;
    QWidget::closeEvent(event);
}

void About::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        BtnClose_Action();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
