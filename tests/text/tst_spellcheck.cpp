// Spell checking of text fields with the German dictionary: which words are
// underlined, the suggestions of the context menu, the error report's field,
// and a missing dictionary.

#include "app/ui/DesignForm.h"
#include "app/ui/ErrorReportWindow.h"
#include "core/MessageSink.h"
#include "core/ui/SpellCheck.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTest>

namespace {

// The underlined stretches of the first block as "start+length".
QStringList underlined(QTextDocument* document)
{
    // Reads the marks from the first block's layout formats, where the checker puts them, rather
    // than from the text's own character formats; only ranges with SpellCheckUnderline count, so
    // other formatting in the layout is ignored. For "Das Hauss ist alt" the mark on "Hauss" reads
    // "4+5": start index 4, length 5.
    QStringList out;
    const QTextBlock block = document->firstBlock();
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            out << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
    return out;
}

}

class TstSpellCheck : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and resets the folder with an empty string, the same call
    // noDictionaryNoCheck makes to get the dictionary back, so a test that pointed the checker at
    // an empty folder leaves no later test without a dictionary.
    void cleanup() { SpellCheck::setDictionaryFolder(QString()); }
    void underlinesOnlyMisspelt_data();
    void underlinesOnlyMisspelt();
    void suggestionReplacesAsOneUndo();
    void errorReportIsChecked();
    void noDictionaryNoCheck();
};

void TstSpellCheck::underlinesOnlyMisspelt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("one wrong") << "Das Hauss ist alt" << QStringList {"4+5"};
    QTest::newRow("umlauts right") << QString::fromUtf8("Größe im März") << QStringList();
    // "Sone" starts at 0 with 4 characters; "Mnd" follows "Sone und " and so starts at 9 with 3.
    QTest::newRow("two wrong") << "Sone und Mnd" << QStringList {"0+4", "9+3"};
}

void TstSpellCheck::underlinesOnlyMisspelt()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    QTextEdit edit;
    auto* spell = new SpellCheck(&edit);
    QVERIFY(spell->isActive());
    edit.setPlainText(text);
    QCoreApplication::processEvents();
    QCOMPARE(underlined(edit.document()), marks);
}

void TstSpellCheck::suggestionReplacesAsOneUndo()
{
    QTextEdit edit;
    auto* spell = new SpellCheck(&edit);
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText(QStringLiteral("Das Hauss ist alt"));
    QCoreApplication::processEvents();
    QTextCursor at(edit.document());
    // Position 6 lies inside "Hauss", which covers 4 to 8; the menu is asked for at the centre of
    // the caret rectangle there, the point a right-click on the word would give.
    at.setPosition(6);
    std::unique_ptr<QMenu> menu(spell->contextMenuAt(edit.cursorRect(at).center()));
    QVERIFY(menu);
    QAction* first = menu->actions().first();
    QCOMPARE(first->text(), QStringLiteral("Haus"));
    // The suggestions come first and a separator directly after them: with n suggestions for
    // "Hauss", action n is the separator, whatever n the dictionary gives.
    QVERIFY(menu->actions().at(spell->suggestions("Hauss").size())->isSeparator());
    first->trigger();
    QCOMPARE(edit.toPlainText(), QStringLiteral("Das Haus ist alt"));
    QVERIFY(edit.document()->isModified());
    // One undo brings back "Hauss", so the replacement went in as a single undo step.
    edit.undo();
    QCOMPARE(edit.toPlainText(), QStringLiteral("Das Hauss ist alt"));

    // On a correct word the menu is the field's own.
    at.setPosition(1);
    std::unique_ptr<QMenu> plain(spell->contextMenuAt(edit.cursorRect(at).center()));
    QVERIFY(!plain->actions().isEmpty());
    QVERIFY(plain->actions().first()->text() != QStringLiteral("Haus"));
}

void TstSpellCheck::errorReportIsChecked()
{
    // The report window's text field is a QPlainTextEdit, found through its design form by name;
    // it is expected to get the same "4+5" mark as the QTextEdit above.
    auto* report = new win_ReportError(QStringLiteral("Das Hauss ist alt"));
    QCoreApplication::processEvents();
    auto* text = DesignForm::of(report)->get<QPlainTextEdit>(u"TA_Report");
    QVERIFY(text);
    QCOMPARE(underlined(text->document()), QStringList {"4+5"});
    delete report;
}

void TstSpellCheck::noDictionaryNoCheck()
{
    QTemporaryDir empty;
    SpellCheck::setDictionaryFolder(empty.path());
    MessageSink::Recorder recorder;
    QTextEdit edit;
    auto* spell = new SpellCheck(&edit);
    edit.setPlainText(QStringLiteral("Das Hauss ist alt"));
    QCoreApplication::processEvents();
    QVERIFY(!spell->isActive());
    QVERIFY(underlined(edit.document()).isEmpty());
    QVERIFY(spell->suggestions("Hauss").isEmpty());
    QVERIFY(recorder.shown.isEmpty());
    // The folder back: checked again.
    SpellCheck::setDictionaryFolder(QString());
    // rehighlight checks the existing text again once the folder is reset; the mark at 4+5 then
    // appears without new text being set.
    spell->rehighlight();
    QCOMPARE(underlined(edit.document()), QStringList {"4+5"});
}

QTEST_MAIN(TstSpellCheck)
#include "tst_spellcheck.moc"
