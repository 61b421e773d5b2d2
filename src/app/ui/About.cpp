#include "app/ui/About.h"

#include "app/AppStrings.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The design's sizes are points of 72 per inch used as pixels, like its label
// rectangles, so a text sized here fits the rectangle drawn for it.
QFont designFont(const QString& family, int points, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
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

About::About(QWidget* parent)
    : AppWindow(WindowSlot::About, positionKey(), parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("über {AppName}"));
    setFixedSize(467, 513);
    setCentredOnChartWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);

    const QString verdana = QStringLiteral("Verdana");

    txtlog = new QTextEdit(area);
    txtlog->setObjectName(QStringLiteral("txtlog"));
    txtlog->setGeometry(35, 163, 399, 290);
    txtlog->setReadOnly(true);
    txtlog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtlog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtlog->setStyleSheet(QStringLiteral("QTextEdit { background: #FFFFFF; color: #000000; }"));

    BtnClose = new QPushButton(QStringLiteral("schliessen"), area);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(331, 473, 80, 20);
    BtnClose->setDefault(true);
    BtnClose->setAutoDefault(true);
    connect(BtnClose, &QPushButton::clicked, this, &About::BtnClose_Action);

    // Copyright and web address each take one line across the window's width.
    txtAppInfo = new QLabel(QStringLiteral("{AppCopyright}"), area);
    txtAppInfo->setObjectName(QStringLiteral("txtAppInfo"));
    txtAppInfo->setGeometry(35, 98, 399, 19);
    txtAppInfo->setFont(designFont(verdana, 12));

    Separator1 = new QFrame(area);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(35, 70, 399, 3);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);

    txtAppName1 = new QLabel(QStringLiteral("{AppName}"), area);
    txtAppName1->setObjectName(QStringLiteral("txtAppName1"));
    txtAppName1->setGeometry(35, 30, 229, 36);
    txtAppName1->setFont(designFont(verdana, 24, true));
    txtAppName1->setStyleSheet(QStringLiteral("color: #DC54AD;"));

    // The web address: looks clickable under the mouse and opens in the browser.
    txtAppInfo1 = new LinkingLabel(QStringLiteral("{AppUrl}"), area);
    txtAppInfo1->setObjectName(QStringLiteral("txtAppInfo1"));
    txtAppInfo1->setGeometry(35, 118, 399, 19);
    txtAppInfo1->setFont(designFont(verdana, 12));
    txtAppInfo1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    txtAppVersion = new QLabel(QStringLiteral("{AppVersion_Long}"), area);
    txtAppVersion->setObjectName(QStringLiteral("txtAppVersion"));
    txtAppVersion->setGeometry(274, 38, 160, 22);
    txtAppVersion->setFont(designFont(verdana, 10));
    txtAppVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    txtlog->setPlainText(noteText());
    fillNote();

    setTabOrder(txtlog, BtnClose);
    BtnClose->setFocus();
    paintWindowColour(area);
    // The labels' placeholders are filled when it opens; the note is a text
    // area, which that leaves alone.
    connect(this, &AppWindow::opened, this, [this] {
        txtlog->setPlainText(AppStrings::ReplaceAppStrings(txtlog->toPlainText()));
        fillNote();
    });
}

void About::fillNote()
{
    txtlog->selectAll();
    txtlog->setAlignment(Qt::AlignHCenter);
    txtlog->moveCursor(QTextCursor::Start);
}

void About::BtnClose_Action()
{
    close();
}
