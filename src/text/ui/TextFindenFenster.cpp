#include "text/ui/TextFindenFenster.h"

#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "text/TextSearch.h"
#include "text/ui/TextFenster.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

namespace {

QPointer<TextFindenFenster>& current()
{
    static QPointer<TextFindenFenster> dialog;
    return dialog;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(alignment);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* makeField(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(geometry);
    return f;
}

}

std::function<void(int ms)>& TextFindenFenster::pause()
{
    static std::function<void(int)> wait = [](int ms) { QThread::msleep(ulong(ms)); };
    return wait;
}

TextFindenFenster* TextFindenFenster::instance()
{
    return current().data();
}

TextFindenFenster* TextFindenFenster::open(WindowRegistry& windows, int page)
{
    auto* dialog = qobject_cast<TextFindenFenster*>(windows.open(WindowSlot::TextFindenFenster));
    if (!dialog)
        return nullptr;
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
    current() = this;
    setObjectName(QStringLiteral("TextFindenFenster"));
    setWindowTitle(QStringLiteral("Finden und Ersetzen"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(340, 229);
    setDialogKeys(true);

    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    QFont twelve = font();
    twelve.setPixelSize(12);

    TabPanel2 = new QTabWidget(area);
    TabPanel2->setObjectName(QStringLiteral("TabPanel2"));
    TabPanel2->setGeometry(10, 8, 321, 201);
    auto* finden = new QWidget();
    auto* ersetzen = new QWidget();
    TabPanel2->addTab(finden, QStringLiteral("Finden"));
    TabPanel2->addTab(ersetzen, QStringLiteral("Ersetzen"));
    // The design places the controls in window points; the pages begin below
    // the tab row.
    const QPoint page(11, 9 + TabPanel2->tabBar()->sizeHint().height());
    const auto at = [&page](int x, int y, int w, int h) { return QRect(QPoint(x, y) - page, QSize(w, h)); };

    makeLabel(finden, "Label1", QStringLiteral("Suchen nach:"), at(13, 70, 98, 20), Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(twelve);
    FindenText = makeField(finden, "FindenText", at(114, 70, 204, 22));
    FindenBtn = makeButton(finden, "FindenBtn", QStringLiteral("Finden"), at(245, 143, 70, 57));
    FindenBtn->setDefault(true);
    FindenBtn->setEnabled(false);
    AbbrechenBtn = makeButton(finden, "AbbrechenBtn", QStringLiteral("Abbrechen"), at(142, 180, 85, 20));

    // Labels a little wider than the design's: their face is wider.
    makeLabel(ersetzen, "Label4", QStringLiteral("alte Suchtexte: "), at(23, 48, 160, 19))->setFont(twelve);
    PopUpSuchStrs = new QComboBox(ersetzen);
    PopUpSuchStrs->setObjectName(QStringLiteral("PopUpSuchStrs"));
    PopUpSuchStrs->setGeometry(at(64, 70, 201, 20));
    PopUpSuchStrs->addItems({TextSearch::repairRow(0), TextSearch::repairRow(1)});
    PopUpSuchStrs->setCurrentIndex(0);
    BtnSelect = makeButton(ersetzen, "BtnSelect", QStringLiteral("Run"), at(277, 71, 42, 20));
    makeLabel(ersetzen, "Label2", QStringLiteral("Suche nach:"), at(13, 110, 98, 19), Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(twelve);
    SuchText = makeField(ersetzen, "SuchText", at(114, 109, 204, 22));
    SuchText->setToolTip(QStringLiteral("unterscheidet Groß-/Kleinschreibung"));
    makeLabel(ersetzen, "Label3", QStringLiteral("Ersetze durch:"), at(13, 137, 98, 22),
        Qt::AlignRight | Qt::AlignVCenter)
        ->setFont(twelve);
    ErsetzeText = makeField(ersetzen, "ErsetzeText", at(114, 137, 204, 22));
    ErsetzeText->setToolTip(QStringLiteral("unterscheidet Groß-/Kleinschreibung"));
    Anzahl = makeLabel(ersetzen, "Anzahl", QString(), at(23, 157, 120, 22));
    QPalette purple = Anzahl->palette();
    purple.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0xFF));
    Anzahl->setPalette(purple);
    ErsetzenAlleBtn = makeButton(ersetzen, "ErsetzenAlleBtn", QStringLiteral("Alle"), at(22, 180, 85, 20));
    ErsetzenAbbrechen = makeButton(ersetzen, "ErsetzenAbbrechen", QStringLiteral("Abbrechen"), at(142, 180, 85, 20));
    ErsetzenBtn = makeButton(ersetzen, "ErsetzenBtn", QStringLiteral("Ersetzen"), at(245, 180, 70, 20));
    ErsetzenBtn->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(FindenText), static_cast<QWidget*>(FindenBtn),
             static_cast<QWidget*>(AbbrechenBtn), static_cast<QWidget*>(SuchText),
             static_cast<QWidget*>(ErsetzeText), static_cast<QWidget*>(ErsetzenAlleBtn),
             static_cast<QWidget*>(ErsetzenAbbrechen), static_cast<QWidget*>(ErsetzenBtn)})
        w->setFont(twelve);
    setTabOrder(FindenText, FindenBtn);
    setTabOrder(FindenBtn, AbbrechenBtn);
    setTabOrder(PopUpSuchStrs, BtnSelect);
    setTabOrder(BtnSelect, SuchText);
    setTabOrder(SuchText, ErsetzeText);
    setTabOrder(ErsetzeText, ErsetzenAlleBtn);
    setTabOrder(ErsetzenAlleBtn, ErsetzenAbbrechen);
    setTabOrder(ErsetzenAbbrechen, ErsetzenBtn);

    connect(FindenText, &QLineEdit::textChanged, this, [this](const QString& text) {
        FindenBtn->setEnabled(!text.isEmpty());
        Anzahl->clear();
    });
    connect(SuchText, &QLineEdit::textChanged, this,
        [this](const QString& text) { ErsetzenBtn->setEnabled(!text.isEmpty()); });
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
    TabPanel2->setCurrentIndex(page == 1 ? 1 : 0);
    // Return presses the page's own button.
    FindenBtn->setDefault(page != 1);
    ErsetzenBtn->setDefault(page == 1);
}

void TextFindenFenster::pageChanged(int page)
{
    FindenBtn->setDefault(page != 1);
    ErsetzenBtn->setDefault(page == 1);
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
    TextFenster* w = TextFenster::lastActive();
    if (!w)
        MessageSink::show(QStringLiteral("Kein Textfenster geöffnet."));
    return w;
}

bool TextFindenFenster::refuseEqualTexts() const
{
    if (SuchText->text().compare(ErsetzeText->text(), Qt::CaseInsensitive) != 0)
        return false;
    MessageSink::show(QStringLiteral("Der SuchText und der ErsetzeText dürfen NICHT identisch sein!"));
    return true;
}

void TextFindenFenster::showCount(int count)
{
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
    return window->Finden(r);
}

void TextFindenFenster::ErsetzeAlle()
{
    if (refuseEqualTexts())
        return;
    TextFenster* w = windowBehind();
    if (!w)
        return;
    const int from = std::max(0, w->textfeld()->textCursor().selectionStart() - 1);
    showCount(replaceAll(w, SuchText->text(), ErsetzeText->text(), from, Qt::CaseInsensitive));
}

void TextFindenFenster::BtnSelect_Action()
{
    if (PopUpSuchStrs->currentIndex() != 0)
        return;
    TextFenster* w = windowBehind();
    if (!w)
        return;
    // Every pass over the whole text, the pairs exactly as they stand.
    for (const auto& [pair, letter] : TextSearch::repairPairs()) {
        SuchText->setText(pair);
        ErsetzeText->setText(letter);
        showCount(replaceAll(w, pair, letter, 0, Qt::CaseSensitive));
    }
}
