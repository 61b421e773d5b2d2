// The find and replace dialog on text windows offscreen: finding on from a
// selection, replacing all from the caret, the repair of misread German
// letters, the refusals, and a dialog whose text window has closed.

#include "app/ui/DesignForm.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "core/MessageSink.h"
#include "support/TestContext.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextFindenFenster.h"
#include "text/ui/TextUiInstall.h"

#include <QStandardPaths>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTest>

namespace {

// A control of the dialog, on whichever of its forms (window, pages) it is.
template <class W>
W* control(const QWidget* dialog, QStringView name)
{
    // Tries the forms in findChildren order and returns the first control of type W with that
    // name; nullptr when no form has it.
    for (const DesignForm* form : dialog->findChildren<DesignForm*>())
        if (W* w = form->get<W>(name))
            return w;
    return nullptr;
}

}

class TstTextFind : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findGoesOnFromSelection();
    void replaceAllFromCaret();
    void repairOverWholeText();
    void equalTextsRefused_data();
    void equalTextsRefused();
    void noTextWindow();
    void menuOpensPage();

private:
    TextFenster* windowWith(const QString& text, int caret);
    static void setCaret(TextFenster* w, int position);
    TestContext m_context;
    int m_pauses = 0;
};

void TstTextFind::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so the windows' settings and files do not
    // touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TstTextFind::init()
{
    // Each test starts from a reset context with the text UI installed again, so no window or
    // dialog of an earlier test carries over.
    m_context.reset();
    TextUi::install(m_context.context());
    m_pauses = 0;
    // Closing a changed window asks for a file: cancelled (the test
    // context's answer).
    m_context.context().dialogs.pause = [this](int ms) {
        QCOMPARE(ms, 100);
        ++m_pauses;
    };
}

void TstTextFind::cleanup()
{
    // The find dialog is deleted through its registry slot; find gives null when the test opened
    // none.
    if (AppWindow* d = m_context.windows().find(WindowSlot::TextFindenFenster))
        delete d;
    TestContext::closeWindows();
    // Older text windows hold no slot. (Deleting one deletes top-level parts
    // of it, the popups: collect the windows first.)
    QList<QPointer<TextFenster>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* text = qobject_cast<TextFenster*>(w))
            left << text;
    // A QPointer turns null when deleting an earlier window already destroyed this one, and delete
    // on the null pointer then does nothing.
    for (const QPointer<TextFenster>& w : left)
        delete w.data();
}

void TstTextFind::setCaret(TextFenster* w, int position)
{
    // textCursor returns a copy, so the moved caret takes effect only through setTextCursor;
    // setting a position this way leaves no selection.
    QTextCursor c = w->textfeld()->textCursor();
    c.setPosition(position);
    w->textfeld()->setTextCursor(c);
}

TextFenster* TstTextFind::windowWith(const QString& text, int caret)
{
    // An empty path gives a new window with no file behind it; the text is then set directly.
    TextFenster* w = TextFenster::fileToNewTextfenster(m_context.context(), QString());
    w->textfeld()->setPlainText(text);
    setCaret(w, caret);
    QCoreApplication::processEvents();
    return w;
}

void TstTextFind::findGoesOnFromSelection()
{
    TextFenster* w = windowWith(QStringLiteral("ab ab"), 0);
    // The second argument picks the dialog's page: 0 the find page with FindenText, 1 the replace
    // page with SuchText and ErsetzeText, as the tab indices in menuOpensPage show.
    TextFindenFenster* d = TextFindenFenster::open(m_context.windows(), 0);
    control<QLineEdit>(d, u"FindenText")->setText(QStringLiteral("ab"));
    QList<int> starts;
    for (int i = 0; i < 4; ++i) {
        d->FindeStr();
        const QTextCursor c = w->textfeld()->textCursor();
        // A selection is stored as its start; with none the caret position p is stored as -1 - p,
        // so a caret at 0 gives -1 and cannot be mistaken for a selection at 0.
        starts << (c.hasSelection() ? c.selectionStart() : -1 - c.position());
    }
    // Selected at 0, at 3, then the caret at the start (-1), then 0 again.
    QCOMPARE(starts, (QList<int> {0, 3, -1, 0}));
    // The label shows the count text after the finds although nothing was replaced and the text
    // stays "ab ab"; the pause hook ran for three of the four finds.
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QStringLiteral("1x ersetzt."));
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("ab ab"));
    QCOMPARE(m_pauses, 3);
    // Typing in the find field empties the count.
    control<QLineEdit>(d, u"FindenText")->setText(QStringLiteral("a"));
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QString());
}

void TstTextFind::replaceAllFromCaret()
{
    // The caret at 5 is just before "mond": the run starts there, so "Mond" at 0 is left, while
    // "MOND" is replaced because matching ignores case.
    TextFenster* w = windowWith(QStringLiteral("Mond mond MOND"), 5);
    TextFindenFenster* d = TextFindenFenster::open(m_context.windows(), 1);
    control<QLineEdit>(d, u"SuchText")->setText(QStringLiteral("mond"));
    control<QLineEdit>(d, u"ErsetzeText")->setText(QStringLiteral("Sonne"));
    d->ErsetzeAlle();
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Mond Sonne Sonne"));
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QStringLiteral("2x ersetzt."));
    // The run leaves the caret at 0 with no selection, so the second ErsetzeAlle covers the whole
    // text and replaces the remaining "Mond": count 1.
    QCOMPARE(w->textfeld()->textCursor().position(), 0);
    QVERIFY(!w->textfeld()->textCursor().hasSelection());
    QVERIFY(w->Flg_TextChanged());
    d->ErsetzeAlle();
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Sonne Sonne Sonne"));
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QStringLiteral("1x ersetzt."));

    // A replacement holding the search text ends.
    TextFenster* second = windowWith(QStringLiteral("aaa"), 0);
    control<QLineEdit>(d, u"SuchText")->setText(QStringLiteral("a"));
    control<QLineEdit>(d, u"ErsetzeText")->setText(QStringLiteral("ba"));
    // Each replacement is skipped before searching on, so the "a" inside "ba" is not matched
    // again: three "a" give three replacements and the run ends.
    d->ErsetzeAlle();
    QCOMPARE(second->textfeld()->toPlainText(), QStringLiteral("bababa"));
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QStringLiteral("3x ersetzt."));
    // The first window was left alone: the dialog works on the last one.
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Sonne Sonne Sonne"));
}

void TstTextFind::repairOverWholeText()
{
    const QString broken = QString::fromUtf8("√ñl, √Ñpfel, Gr√∂√üe");
    // The caret is put at the end of the text, so a repair that worked only from the caret onwards
    // would change nothing here.
    TextFenster* w = windowWith(broken, int(broken.size()));
    TextFindenFenster* d = TextFindenFenster::open(m_context.windows(), 1);
    // Entry 1 of the pop-up is run first and leaves this text as it is; entry 0 then repairs all
    // three words.
    control<QComboBox>(d, u"PopUpSuchStrs")->setCurrentIndex(1);
    d->BtnSelect_Action();
    QCOMPARE(w->textfeld()->toPlainText(), broken);
    control<QComboBox>(d, u"PopUpSuchStrs")->setCurrentIndex(0);
    d->BtnSelect_Action();
    QCOMPARE(w->textfeld()->toPlainText(), QString::fromUtf8("Öl, Äpfel, Größe"));
    QCOMPARE(control<QLineEdit>(d, u"SuchText")->text(), QString::fromUtf8("¬∫"));
    QCOMPARE(control<QLineEdit>(d, u"ErsetzeText")->text(), QString::fromUtf8("º"));
}

void TstTextFind::equalTextsRefused_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("both empty") << "" << "";
    // A search and a replacement that differ only in case count as equal, as do two empty texts.
    QTest::newRow("case only") << "mond" << "MOND";
}

void TstTextFind::equalTextsRefused()
{
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    TextFenster* w = windowWith(QStringLiteral("Mond"), 0);
    TextFindenFenster* d = TextFindenFenster::open(m_context.windows(), 1);
    control<QLineEdit>(d, u"SuchText")->setText(search);
    control<QLineEdit>(d, u"ErsetzeText")->setText(replacement);
    MessageSink::Recorder recorder;
    // Both replace commands must refuse: two messages, the text unchanged and no undo step
    // recorded.
    d->ErsetzeAlle();
    d->ErsetzenBtn_Action();
    QCOMPARE(recorder.shown,
        QStringList(2, QString::fromUtf8("Der SuchText und der ErsetzeText dürfen NICHT identisch sein!")));
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Mond"));
    QCOMPARE(w->textfeld()->document()->availableUndoSteps(), 0);
}

void TstTextFind::noTextWindow()
{
    QPointer<TextFenster> w = windowWith(QStringLiteral("Mond"), 0);
    TextFindenFenster* d = TextFindenFenster::open(m_context.windows(), 1);
    control<QLineEdit>(d, u"SuchText")->setText(QStringLiteral("Mond"));
    control<QLineEdit>(d, u"ErsetzeText")->setText(QStringLiteral("Sonne"));
    // BtnCancel_Action closes the window with a deferred delete; delivering DeferredDelete
    // destroys it now, and the QPointer turns null.
    w->BtnCancel_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    MessageSink::Recorder recorder;
    // With no text window left, replace all and the repair each show the message once, and the
    // count label stays empty.
    d->ErsetzeAlle();
    d->BtnSelect_Action();
    QCOMPARE(recorder.shown, QStringList(2, QString::fromUtf8("Kein Textfenster geöffnet.")));
    QCOMPARE(control<QLabel>(d, u"Anzahl")->text(), QString());
}

void TstTextFind::menuOpensPage()
{
    TextFenster* w = windowWith(QStringLiteral("Mond"), 0);
    // The Ersetzen command opens the one dialog on page 1; the Finden command then switches the
    // same dialog to page 0 instead of opening another.
    QVERIFY(w->menuAction("BearbeitenErsetzen"));
    auto* d = qobject_cast<TextFindenFenster*>(m_context.windows().find(WindowSlot::TextFindenFenster));
    QVERIFY(d && d->isVisible());
    // The one dialog is the window of its registry slot.
    QCOMPARE(m_context.windows().find(WindowSlot::TextFindenFenster), d);
    QVERIFY(m1().windows.isOpen(WindowSlot::TextFindenFenster));
    QCOMPARE(control<QTabWidget>(d, u"TabPanel2")->currentIndex(), 1);
    control<QLineEdit>(d, u"SuchText")->setText(QStringLiteral("Mond"));
    QVERIFY(w->menuAction("BearbeitenFinden"));
    QCOMPARE(m_context.windows().find(WindowSlot::TextFindenFenster), d);
    QCOMPARE(control<QTabWidget>(d, u"TabPanel2")->currentIndex(), 0);
    // The search text goes with the page.
    QCOMPARE(control<QLineEdit>(d, u"FindenText")->text(), QStringLiteral("Mond"));
    QVERIFY(control<QPushButton>(d, u"FindenBtn")->isEnabled());
}

QTEST_MAIN(TstTextFind)
#include "tst_textfind.moc"
