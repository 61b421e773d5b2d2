/*
 * Builds the two-page find and replace window and turns its button clicks into TextSearch::Request
 * values that are passed to the most recently active TextFenster through Finden. The constructor
 * lays out both pages with DesignForm, keeps the controls in members and connects their signals,
 * while open() fetches the registry's instance and shows the page asked for. Each action first
 * gets its target through windowBehind(), which shows a message when there is none. The replace
 * actions also first refuse a search text equal to its replacement. A positive count returned by
 * Finden is written into the Anzahl label.
 */
#include "text/ui/TextFindenFenster.h"

#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "text/TextSearch.h"
#include "text/ui/TextFenster.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>

TextFindenFenster* TextFindenFenster::open(WindowRegistry& windows, int page)
{
    // The registry either makes the window of this slot or returns the existing one; when nothing
    // of this type comes back, the cast gives nullptr and so does open().
    auto* dialog = qobject_cast<TextFindenFenster*>(windows.open(WindowSlot::TextFindenFenster));
    if (!dialog)
        return nullptr;
    // showPage maps every value but 1 to page 0, so page 5 opens on "Finden", and the focus line
    // below then also picks FindenText.
    dialog->showPage(page);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    (page == 1 ? dialog->SuchText : dialog->FindenText)->setFocus();
    return dialog;
}

TextFindenFenster::TextFindenFenster()
    : AppWindow(WindowSlot::TextFindenFenster, QStringLiteral("TextfindenDialog"))
{
    setObjectName(QStringLiteral("TextFindenFenster"));
    setWindowTitle(QStringLiteral("Finden und Ersetzen"));
    setCentredOnChartWhenNew(true);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The fixed size matches the size given below to the DesignForm as its design area.
    setFixedSize(340, 229);
    setDialogKeys(true);

    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(340, 229));
    TabPanel2 = form->place(new QTabWidget(area), {10, 8, 321, 201}, Left | Top, "TabPanel2");
    auto* finden = new QWidget();
    finden->setObjectName(QStringLiteral("TabFinden"));
    auto* ersetzen = new QWidget();
    ersetzen->setObjectName(QStringLiteral("TabErsetzen"));
    TabPanel2->addTab(finden, QStringLiteral("Finden"));
    TabPanel2->addTab(ersetzen, QStringLiteral("Ersetzen"));
    // The design places the controls in window points; the pages begin below
    // the tab row. All texts are 12 points but for the popup and "Run".
    const QPoint page(11, 9 + TabPanel2->tabBar()->sizeHint().height());
    // The page size is the tab widget's extent measured from the page origin; with a tab row 20
    // high the origin is (11, 29) and the size is (331 - 11, 209 - 29) = (320, 180).
    const QSize pageSize(10 + 321 - page.x(), 8 + 201 - page.y());
    // Because this form is given the page origin, the rectangles below can keep the window
    // coordinates of the design.
    auto* findPage = new DesignForm(finden, pageSize, page);
    findPage->add({
        {"Label1", FormKind::Label, QStringLiteral("Suchen nach:"), {13, 70, 98, 20}, Left | Top, 12},
        {"FindenText", FormKind::LineEdit, QString(), {114, 70, 204, 22}, Left | Top, 12},
        {"FindenBtn", FormKind::Button, QStringLiteral("Finden"), {245, 143, 70, 57}, Left | Top, 12},
        {"AbbrechenBtn", FormKind::Button, QStringLiteral("Abbrechen"), {142, 180, 85, 20}, Left | Top, 12},
    });
    auto* replacePage = new DesignForm(ersetzen, pageSize, page);
    replacePage->add({
        // A little wider than the design's: the face is wider.
        {"Label4", FormKind::Label, QStringLiteral("alte Suchtexte: "), {23, 48, 160, 19}, Left | Top, 12},
        {"PopUpSuchStrs", FormKind::ComboBox, QString(), {64, 70, 201, 20}},
        {"BtnSelect", FormKind::Button, QStringLiteral("Run"), {277, 71, 42, 20}},
        {"Label2", FormKind::Label, QStringLiteral("Suche nach:"), {13, 110, 98, 19}, Left | Top, 12},
        {"SuchText", FormKind::LineEdit, QString(), {114, 109, 204, 22}, Left | Top, 12},
        {"Label3", FormKind::Label, QStringLiteral("Ersetze durch:"), {13, 137, 98, 22}, Left | Top, 12},
        {"ErsetzeText", FormKind::LineEdit, QString(), {114, 137, 204, 22}, Left | Top, 12},
        {"Anzahl", FormKind::Label, QString(), {23, 157, 120, 22}, Left | Top, 12},
        {"ErsetzenAlleBtn", FormKind::Button, QStringLiteral("Alle"), {22, 180, 85, 20}, Left | Top, 12},
        {"ErsetzenAbbrechen", FormKind::Button, QStringLiteral("Abbrechen"), {142, 180, 85, 20}, Left | Top, 12},
        {"ErsetzenBtn", FormKind::Button, QStringLiteral("Ersetzen"), {245, 180, 70, 20}, Left | Top, 12},
    });
    findPage->get<QLabel>(u"Label1")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    replacePage->get<QLabel>(u"Label2")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    replacePage->get<QLabel>(u"Label3")->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    FindenText = findPage->get<QLineEdit>(u"FindenText");
    FindenBtn = findPage->get<QPushButton>(u"FindenBtn");
    FindenBtn->setDefault(true);
    // FindenBtn stays disabled until FindenText holds text, and the textChanged handler below
    // keeps it in step; ErsetzenBtn follows SuchText the same way, while ErsetzenAlleBtn and
    // BtnSelect are always enabled.
    FindenBtn->setEnabled(false);
    AbbrechenBtn = findPage->get<QPushButton>(u"AbbrechenBtn");

    PopUpSuchStrs = replacePage->get<QComboBox>(u"PopUpSuchStrs");
    // Only row 0 makes BtnSelect do anything; see BtnSelect_Action.
    PopUpSuchStrs->addItems({TextSearch::repairRow(0), TextSearch::repairRow(1)});
    PopUpSuchStrs->setCurrentIndex(0);
    BtnSelect = replacePage->get<QPushButton>(u"BtnSelect");
    SuchText = replacePage->get<QLineEdit>(u"SuchText");
    SuchText->setToolTip(QStringLiteral("unterscheidet Groß-/Kleinschreibung"));
    ErsetzeText = replacePage->get<QLineEdit>(u"ErsetzeText");
    ErsetzeText->setToolTip(QStringLiteral("unterscheidet Groß-/Kleinschreibung"));
    Anzahl = replacePage->get<QLabel>(u"Anzahl");
    QPalette purple = Anzahl->palette();
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0xFF));
    Anzahl->setPalette(purple);
    ErsetzenAlleBtn = replacePage->get<QPushButton>(u"ErsetzenAlleBtn");
    ErsetzenAbbrechen = replacePage->get<QPushButton>(u"ErsetzenAbbrechen");
    ErsetzenBtn = replacePage->get<QPushButton>(u"ErsetzenBtn");
    ErsetzenBtn->setEnabled(false);
    // With autoDefault off, no button becomes the default just by getting focus, so Return keeps
    // pressing the default that showPage and pageChanged chose.
    for (QPushButton* b : {FindenBtn, AbbrechenBtn, BtnSelect, ErsetzenAlleBtn, ErsetzenAbbrechen, ErsetzenBtn})
        b->setAutoDefault(false);
    DesignForm::tabOrder({FindenText, FindenBtn, AbbrechenBtn});
    DesignForm::tabOrder(
        {PopUpSuchStrs, BtnSelect, SuchText, ErsetzeText, ErsetzenAlleBtn, ErsetzenAbbrechen, ErsetzenBtn});

    // Editing the find text also clears the count of the last replacement.
    connect(FindenText, &QLineEdit::textChanged, this, [this](const QString& text) {
        FindenBtn->setEnabled(!text.isEmpty());
        Anzahl->clear();
    });
    connect(SuchText, &QLineEdit::textChanged, this,
        [this](const QString& text) { ErsetzenBtn->setEnabled(!text.isEmpty()); });
    // pageChanged keeps the default button and the two search fields in step when the user
    // switches tabs.
    connect(TabPanel2, &QTabWidget::currentChanged, this, &TextFindenFenster::pageChanged);
    connect(FindenBtn, &QPushButton::clicked, this, &TextFindenFenster::FindeStr);
    connect(ErsetzenBtn, &QPushButton::clicked, this, &TextFindenFenster::ErsetzenBtn_Action);
    connect(ErsetzenAlleBtn, &QPushButton::clicked, this, &TextFindenFenster::ErsetzeAlle);
    connect(BtnSelect, &QPushButton::clicked, this, &TextFindenFenster::BtnSelect_Action);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(ErsetzenAbbrechen, &QPushButton::clicked, this, &QWidget::close);
}

void TextFindenFenster::showPage(int page)
{
    // Any value other than 1 selects page 0; when this changes the index, currentChanged also runs
    // pageChanged.
    TabPanel2->setCurrentIndex(page == 1 ? 1 : 0);
    // Return presses the page's own button.
    FindenBtn->setDefault(page != 1);
    ErsetzenBtn->setDefault(page == 1);
}

void TextFindenFenster::pageChanged(int page)
{
    FindenBtn->setDefault(page != 1);
    ErsetzenBtn->setDefault(page == 1);
    // The non-empty search text of the other page is carried over into the field of the page now
    // shown and focused there; an empty field on the other page leaves the shown field as it is.
    if (page == 0 && !SuchText->text().isEmpty()) {
        FindenText->setText(SuchText->text());
        FindenText->setFocus();
    } else if (page == 1 && !FindenText->text().isEmpty()) {
        SuchText->setText(FindenText->text());
        SuchText->setFocus();
    }
}

TextFenster* TextFindenFenster::windowBehind() const
{
    // The target is the text window that was active last, not anything owned by this dialog.
    TextFenster* w = TextFenster::lastActive();
    if (!w)
        MessageSink::show(QStringLiteral("Kein Textfenster geöffnet."));
    return w;
}

bool TextFindenFenster::refuseEqualTexts() const
{
    // Letter case is ignored, so "Haus" and "haus" are refused as equal, and so are two empty
    // fields.
    if (SuchText->text().compare(ErsetzeText->text(), Qt::CaseInsensitive) != 0)
        return false;
    MessageSink::show(QStringLiteral("Der SuchText und der ErsetzeText dürfen NICHT identisch sein!"));
    return true;
}

void TextFindenFenster::showCount(int count)
{
    // A count of zero or below leaves the label's previous text in place.
    if (count > 0)
        Anzahl->setText(QString::number(count) + QStringLiteral("x ersetzt."));
}

void TextFindenFenster::FindeStr()
{
    TextFenster* w = windowBehind();
    if (!w)
        return;
    // With a selection the search goes on behind its start, so overlapping
    // occurrences are found too; from the caret an occurrence right there counts.
    const QTextCursor cursor = w->textfeld()->textCursor();
    TextSearch::Request r;
    r.search = FindenText->text();
    // A selection from 10 to 15 starts the search at 11; a bare caret at 10 starts it at 10.
    r.from = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    showCount(w->Finden(r));
}

void TextFindenFenster::ErsetzenBtn_Action()
{
    if (refuseEqualTexts())
        return;
    TextFenster* w = windowBehind();
    if (!w)
        return;
    TextSearch::Request r;
    r.search = SuchText->text();
    r.replacement = ErsetzeText->text();
    r.replace = true;
    // The search starts one before the selection start and is clamped at 0, so a selection start
    // of 10 gives 9 and a start of 0 gives 0.
    r.from = std::max(0, w->textfeld()->textCursor().selectionStart() - 1);
    showCount(w->Finden(r));
}

int TextFindenFenster::replaceAll(
    TextFenster* window, const QString& search, const QString& replacement, int from, Qt::CaseSensitivity sensitivity)
{
    TextSearch::Request r;
    r.search = search;
    r.replacement = replacement;
    r.replace = true;
    r.all = true;
    r.from = from;
    r.sensitivity = sensitivity;
    // The result is whatever Finden returns for a replace-all request with the given start and
    // letter case.
    return window->Finden(r);
}

void TextFindenFenster::ErsetzeAlle()
{
    if (refuseEqualTexts())
        return;
    TextFenster* w = windowBehind();
    if (!w)
        return;
    // The same clamped start as a single replace: one before the selection start, but never below
    // 0.
    const int from = std::max(0, w->textfeld()->textCursor().selectionStart() - 1);
    showCount(replaceAll(w, SuchText->text(), ErsetzeText->text(), from, Qt::CaseInsensitive));
}

void TextFindenFenster::BtnSelect_Action()
{
    // Only row 0 of the popup runs the pass; any other row does nothing.
    if (PopUpSuchStrs->currentIndex() != 0)
        return;
    TextFenster* w = windowBehind();
    if (!w)
        return;
    // Every pass over the whole text, the pairs exactly as they stand.
    for (const auto& [pair, letter] : TextSearch::repairPairs()) {
        // The fields show each pair as it is worked, and since showCount skips zero, the label
        // ends up holding the count of the last pair that replaced anything.
        SuchText->setText(pair);
        ErsetzeText->setText(letter);
        showCount(replaceAll(w, pair, letter, 0, Qt::CaseSensitive));
    }
}
