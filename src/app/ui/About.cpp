#include "app/ui/About.h"

#include "app/AppStrings.h"
#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

QString About::positionKey()
{
    return QStringLiteral("über Vendrakollo");
}

QString About::noteText()
{
    // The "{AppEmail}" placeholder stays in this text until the window opens and the opened
    // handler replaces it.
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

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(467, 513));
    // Copyright and web address each take one line across the window's width.
    form->add({
        {"txtlog", FormKind::TextEdit, QString(), {35, 163, 399, 290}},
        {"BtnClose", FormKind::Button, QStringLiteral("schliessen"), {331, 473, 80, 20}},
        {"txtAppInfo", FormKind::Label, QStringLiteral("{AppCopyright}"), {35, 98, 399, 19}, Left | Top, 12},
        {"Separator1", FormKind::Separator, QString(), {35, 70, 399, 3}},
        {"txtAppName1", FormKind::Label, QStringLiteral("{AppName}"), {35, 30, 229, 36}, Left | Top, 24, true},
    });
    // The web address: looks clickable under the mouse and opens in the browser.
    auto* url = form->place(new LinkingLabel(QStringLiteral("{AppUrl}"), area), QRect(35, 118, 399, 19), Left | Top,
        "txtAppInfo1");
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* version = form->add<QLabel>(
        {"txtAppVersion", FormKind::Label, QStringLiteral("{AppVersion_Long}"), {274, 38, 160, 22}, Left | Top, 10});
    // Right alignment makes the version end at x 434 (274 + 160), the same right edge as the
    // 399-wide fields that start at 35.
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The design's texts are Verdana at the sizes above (points of 72 per
    // inch used as pixels, like the label rectangles).
    for (const char16_t* name : {u"txtAppInfo", u"txtAppName1", u"txtAppInfo1", u"txtAppVersion"}) {
        QWidget* label = form->widget(name);
        QFont f = label->font();
        f.setFamily(QStringLiteral("Verdana"));
        // The web address is placed outside add() with no size, so it gets 12 pixels here, while
        // the other labels keep the sizes given in the form list (12, 24 and 10).
        if (label == url)
            f.setPixelSize(12);
        label->setFont(f);
    }
    form->get<QLabel>(u"txtAppName1")->setStyleSheet(QStringLiteral("color: #DC54AD;"));

    m_txtlog = form->get<QTextEdit>(u"txtlog");
    m_txtlog->setReadOnly(true);
    m_txtlog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_txtlog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtlog->setStyleSheet(QStringLiteral("QTextEdit { background: #FFFFFF; color: #000000; }"));
    auto* closeButton = form->get<QPushButton>(u"BtnClose");
    closeButton->setDefault(true);
    closeButton->setAutoDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &About::BtnClose_Action);
    // Runs once every widget is in the form, including the web address and version placed after
    // the first add().
    form->relayout();

    m_txtlog->setPlainText(noteText());
    // setPlainText replaces the paragraphs with unformatted ones, so the centring is applied again
    // after it.
    fillNote();

    setTabOrder(m_txtlog, closeButton);
    // With the focus on the default button, Return closes the window straight away.
    closeButton->setFocus();
    paintWindowColour(area);
    // The labels' placeholders are filled when it opens; the note is a text
    // area, which that leaves alone.
    connect(this, &AppWindow::opened, this, [this] {
        // The placeholders are replaced in the text shown, not in noteText(); after the first
        // opening none are left, so a later opening sets the same text again.
        m_txtlog->setPlainText(AppStrings::ReplaceAppStrings(m_txtlog->toPlainText()));
        fillNote();
    });
}

void About::fillNote()
{
    // setAlignment acts on the selected paragraphs, so selecting everything centres every
    // paragraph of the note.
    m_txtlog->selectAll();
    m_txtlog->setAlignment(Qt::AlignHCenter);
    // Moving to the start drops the selection and shows the note from its top.
    m_txtlog->moveCursor(QTextCursor::Start);
}

void About::BtnClose_Action()
{
    close();
}
