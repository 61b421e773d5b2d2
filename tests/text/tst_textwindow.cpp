// The text window offscreen: its close decision in both modes, the comment it
// loads, files in and out, the tools following the caret, drops, the menu
// enabling, the registry slots and the chart window's comment button, and the
// AC clock closing an edited comment.

#include "chart/window/ChartWindowFixture.h"

#include "app/AppContext.h"
#include "app/FileTypes1.h"
#include "app/QuitSequence.h"
#include "app/ui/App.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PrintBackend.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "core/ui/SpellCheck.h"
#include "text/RtfReader.h"
#include "text/RtfTextDocument.h"
#include "text/TextFiles.h"
#include "text/TextSink.h"
#include "text/ui/Info.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextUiInstall.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Stands in for the horoscope save dialog: notes what the chart state holds
// when it opens, and once shown answers by itself when told how: 1
// "Speichern", 0 "Abbruch", kCloseBox its close box.
class SaveDialogStandIn : public AppWindow {
public:
    static constexpr int kCloseBox = -1;

    // Each construction counts as one offer of the save dialog and notes HorRecNr and the
    // Kommentar entry as they are at that moment, so a test can check what the chart held when the
    // dialog was offered.
    SaveDialogStandIn()
        : AppWindow(WindowSlot::SaveHorDialog, QString())
    {
        ++opened;
        recordNumber = m1().entry.HorRecNr;
        comment = m1().entry.Eing[EingField::Kommentar];
        // The answer is given only after the opened signal, posted with a zero timer so it runs
        // once control is back in the event loop; with no answer set the dialog stays open and the
        // test has to answer it itself.
        connect(this, &AppWindow::opened, this, [this] {
            if (!answer)
                return;
            // The answer is captured by value, so changing answer later does not change a reply
            // already posted; isOpen covers a dialog the test closed before the timer fired.
            QTimer::singleShot(0, this, [this, given = *answer] {
                if (!isOpen())
                    return;
                if (given == kCloseBox)
                    close();
                else
                    done(given);
            });
        });
    }
    static inline int opened = 0;
    static inline qint64 recordNumber = -1;
    static inline QString comment;
    static inline std::optional<int> answer;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // Returns "<missing>" when the file cannot be opened, so a comparison with expected bytes
    // fails instead of matching the empty result of a missing file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opens and the write reports every byte written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The words of each page of a PDF file with their boxes (pdftotext -bbox).
struct PdfWord {
    QString text;
    QRectF box;
};
// Runs pdftotext with -bbox, which writes HTML with page and word tags to standard output, and
// scans it with one expression: a "<page " match opens a new page, a word match adds its text and
// box to the newest page, and words before any page are dropped. If the tool cannot run, the
// output is empty and the list has no pages.
QList<QList<PdfWord>> pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QList<PdfWord>> pages;
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            pages.append(QList<PdfWord>());
            continue;
        }
        if (pages.isEmpty())
            continue;
        // Capture groups 1 and 2 give the top left corner, 3 and 4 the bottom right, in the tool's
        // page coordinates; the print tests compare these with margins in points.
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        pages.last().append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

// Lines "Zeile 1" to "Zeile count" joined with no newline after the last, so the text's last word
// is the number count, which the print tests look for on the last page.
QString manyLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Puts the caret at the end before inserting there; the tests expect the insert to count as an
// edit, as Flg_TextChanged shows.
void typeAtEnd(TextFenster* w, const QString& text)
{
    QTextCursor c = w->textfeld()->textCursor();
    c.movePosition(QTextCursor::End);
    w->textfeld()->setTextCursor(c);
    w->textfeld()->insertPlainText(text);
}

}

class TstTextWindow : public QObject {
    Q_OBJECT

private slots:
    // setUpOnce and tearDownOnce wrap the whole run; setUp and tearDown in init and cleanup wrap
    // each test.
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init();
    void cleanup()
    {
        // A comment window left with words closes once they are stored (a
        // save dialog left open first goes).
        ChartWindowFixture::context().windows().close(WindowSlot::SaveHorDialog);
        // With answer 1 a save dialog opened during the tear-down replies "Speichern" by itself,
        // so no comment window waits on a dialog nobody answers.
        SaveDialogStandIn::answer = 1;
        m_fixture.tearDown();
    }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }
    void closeDecision_data();
    void closeDecision();
    void fileWindowLeavesCommentAlone();
    void copyAndPasteKeepHiddenText();
    void commentHeaderBeforeTyping();
    void commentKeepsEditsWhenAskedAgain();
    void savedTextReopens();
    void filesThatDoNotOpen_data();
    void filesThatDoNotOpen();
    void bigFileRefusedBeforeReading();
    void bigFileLoadsWithProgress_data();
    void bigFileLoadsWithProgress();
    void longLinesSavedAsTheyWere_data();
    void longLinesSavedAsTheyWere();
    void longLineCopiedAsOneLine();
    void failedSaveKeepsChanges();
    void saveAsAlwaysAsks();
    void styledTextSavedAsRtf();
    void saveInCommentModeTakesThisText();
    void commentSaveAnswerDecidesTheNextClose_data();
    void commentSaveAnswerDecidesTheNextClose();
    void cancelledSaveKeepsTheCommentOpen_data();
    void cancelledSaveKeepsTheCommentOpen();
    void commentAbbruchTakesBackWordsNotStored_data();
    void commentAbbruchTakesBackWordsNotStored();
    void saveOnlyAfterEdit();
    void toolsFollowCaretWithoutChange();
    void cancelledColourChangesNothing();
    void dropAppendsAtEnd();
    void spellingSuggestionIsOneEdit();
    void printButtonPrintsEveryPage();
    void menuPrintPlacesTextBlock_data();
    void menuPrintPlacesTextBlock();
    void pageSetupStaysWithWindow();
    void commentButtonMenuAndSlotAgree();
    void twoFileWindows();
    void windowMadeForRefusedFileGoes_data();
    void windowMadeForRefusedFileGoes();
    void openDialogListsEveryTextFirst();
    void sinkAppendsToNewestWindow();
    void longListAppendsInSteps_data();
    void longListAppendsInSteps();
    void acClockClosesEditedCommentFirst_data();
    void acClockClosesEditedCommentFirst();
    void quitAsksTheTextWindowsFirst_data();
    void quitAsksTheTextWindowsFirst();
    void templatesAppendAndFill();
    void infoBrowserBesideChart();

private:
    TextFenster* openFileWindow();
    TextFenster* openCommentWindow(qint64 record);
    ChartWindowFixture m_fixture;
    // One temporary directory for the whole run; the files tests write there stay until the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // What the saveFile hook returns: left empty, the save dialog counts as cancelled, as the row
    // "file changed, save cancelled" shows.
    QString m_savePath;
    // Counts saveFile calls, so a test can tell a save that asked for a path from one that wrote
    // straight into the window's file.
    int m_saveAsked = 0;
    // What the colour hook returns: empty stands for a cancelled colour dialog.
    std::optional<QColor> m_colour;
};

void TstTextWindow::init()
{
    QVERIFY(m_fixture.setUp());
    TextUi::install(ChartWindowFixture::context().context());
    ChartWindowFixture::context().windows().registerWindow(
        WindowSlot::SaveHorDialog, [] { return new SaveDialogStandIn(); });
    // answer is reset to empty, so a save dialog a test does not expect stays open rather than
    // replying.
    SaveDialogStandIn::opened = 0;
    SaveDialogStandIn::recordNumber = -1;
    SaveDialogStandIn::comment.clear();
    SaveDialogStandIn::answer.reset();
    m_savePath.clear();
    m_saveAsked = 0;
    m_colour.reset();
    AppDialogs& d = ChartWindowFixture::context().context().dialogs;
    // Every file, colour and folder dialog is replaced by hooks: saving counts the question and
    // returns m_savePath, opening and choosing a folder return an empty path, and the colour
    // dialog returns m_colour.
    d.saveFile = [this](QWidget*, const FileChoice&) {
        ++m_saveAsked;
        return m_savePath;
    };
    d.openFile = [](QWidget*, const FileChoice&) { return QString(); };
    d.colour = [this](QWidget*, const QColor&, const QString&) { return m_colour; };
    d.folder = [](QWidget*, const FileChoice&) { return QString(); };
}

TextFenster* TstTextWindow::openFileWindow()
{
    // qobject_cast gives null if the slot's window is not a TextFenster; events are processed so
    // the window is shown before the test works with it.
    auto* w = qobject_cast<TextFenster*>(ChartWindowFixture::context().windows().open(WindowSlot::TextFenster));
    QCoreApplication::processEvents();
    return w;
}

TextFenster* TstTextWindow::openCommentWindow(qint64 record)
{
    auto* w = qobject_cast<TextFenster*>(ChartWindowFixture::context().windows().open(WindowSlot::Kommentar));
    // Comment mode is set for the given record after the window opens; a null window is handed
    // back as it is.
    if (w)
        w->TextFensterModus(true, record);
    QCoreApplication::processEvents();
    return w;
}

void TstTextWindow::closeDecision_data()
{
    // Per row: window kind, starting text, edit, the answer to the close question, whether a save
    // path is given, and then the outcome: asked or not, the chart's Kommentar, save dialog
    // offered, window still open.
    QTest::addColumn<bool>("comment");
    QTest::addColumn<QString>("start"); // comment or file content
    QTest::addColumn<QString>("edit"); // "" none, "-" delete everything, else typed at the end
    QTest::addColumn<int>("answer"); // 0 Sichern, 1 Abbrechen, 2 Nicht sichern, or a key
    QTest::addColumn<bool>("saveChosen");
    QTest::addColumn<bool>("prompted");
    QTest::addColumn<QString>("eing");
    QTest::addColumn<bool>("saveDialog");
    QTest::addColumn<bool>("open");

    const QString keep = QStringLiteral("Kommentar vorher");
    QTest::newRow("file unchanged") << false << "Text"
                                    << "" << 0 << false << false << keep << false << false;
    QTest::newRow("file changed, do not save") << false << "Text"
                                               << "x" << 2 << false << true << keep << false << false;
    QTest::newRow("file changed, cancel") << false << "Text"
                                          << "x" << 1 << false << true << keep << false << true;
    // Escape or the question's close button: as "Abbrechen", the window stays with its text.
    QTest::newRow("file changed, question closed")
        << false << "Text"
        << "x" << MessageSink::Recorder::kClose << false << true << keep << false << true;
    QTest::newRow("file changed, Return saves")
        << false << "Text"
        << "x" << MessageSink::Recorder::kReturn << true << true << keep << false << false;
    // Answer 0 chooses to save, but m_savePath stays empty, so the path dialog is cancelled and
    // the window stays open with its change.
    QTest::newRow("file changed, save cancelled") << false << "Text"
                                                  << "x" << 0 << false << true << keep << false << true;
    QTest::newRow("file changed, saved") << false << "Text"
                                         << "x" << 0 << true << true << keep << false << false;
    // Deleting all the text is a change too, so even an emptied file window asks before closing.
    QTest::newRow("file emptied asks") << false << "Text"
                                       << "-" << 2 << false << true << keep << false << false;
    QTest::newRow("comment unchanged") << true << "Alt"
                                       << "" << 0 << false << false << "Alt" << false << false;
    QTest::newRow("comment changed") << true << "Alt"
                                     << " neu" << 0 << false << false << "Alt neu" << true << false;
    QTest::newRow("comment emptied") << true << "Alt"
                                     << "-" << 0 << false << false << "" << true << false;
}

void TstTextWindow::closeDecision()
{
    QFETCH(bool, comment);
    QFETCH(QString, start);
    QFETCH(QString, edit);
    QFETCH(int, answer);
    QFETCH(bool, saveChosen);
    QFETCH(bool, prompted);
    QFETCH(QString, eing);
    QFETCH(bool, saveDialog);
    QFETCH(bool, open);

    // File rows keep a comment of their own in the chart, so any write from a file window into
    // Kommentar would show up as a mismatch with eing.
    m1().entry.Eing[EingField::Kommentar] = comment ? start : QStringLiteral("Kommentar vorher");
    QPointer<TextFenster> w;
    if (comment) {
        w = openCommentWindow(5);
    } else {
        const QString path = m_dir.filePath("start.txt");
        QVERIFY(writeBytes(path, start.toUtf8()));
        w = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), path);
    }
    QVERIFY(w);
    QVERIFY(!w->Flg_TextChanged());
    if (edit == QLatin1String("-")) {
        // The selection is removed through a copy of the field's cursor; the copy still edits the
        // same document, and the removal counts as a change, as the comparison below expects.
        w->textfeld()->selectAll();
        w->textfeld()->textCursor().removeSelectedText();
    } else if (!edit.isEmpty())
        typeAtEnd(w, edit);
    QCOMPARE(w->Flg_TextChanged(), !edit.isEmpty());
    if (saveChosen)
        m_savePath = m_dir.filePath("gesichert.txt");
    // The target is removed before the close, so any bytes found there afterwards were written by
    // this close.
    QFile::remove(m_dir.filePath("gesichert.txt"));
    // The comment's save dialog: "Speichern".
    SaveDialogStandIn::answer = 1;

    // Every question is answered with the row's answer: a button index, or a key such as kReturn
    // or kClose.
    MessageSink::Recorder recorder(answer);
    w->close();
    // Delivering the deferred deletes now lets the QPointer show whether the close destroyed the
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(!recorder.asked.isEmpty(), prompted);
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], eing);
    QCOMPARE(SaveDialogStandIn::opened > 0, saveDialog);
    QCOMPARE(!w.isNull() && w->isOpen(), open);
    if (open)
        QVERIFY(w->Flg_TextChanged());
    // "Text" from the file with "x" typed at the end, written as UTF-8: the bytes "Textx".
    if (saveChosen)
        QCOMPARE(fileBytes(m_dir.filePath("gesichert.txt")), QByteArray("Textx"));
    if (!open)
        QVERIFY(!m1().windows.isOpen(comment ? WindowSlot::Kommentar : WindowSlot::TextFenster));
}

void TstTextWindow::fileWindowLeavesCommentAlone()
{
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    TextFenster* comment = openCommentWindow(5);
    TextFenster* file = openFileWindow();
    QVERIFY(comment && file && comment != file);
    QVERIFY(m1().mode.Flg_Komment);
    typeAtEnd(file, QStringLiteral("Liste"));

    // Answer 2 is "Nicht sichern" for the file window's question; exactly one question is asked,
    // and Kommentar, the save dialog and the comment window are left as they were.
    MessageSink::Recorder recorder(2);
    file->close();
    QCOMPARE(recorder.asked.size(), 1);
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt"));
    QCOMPARE(SaveDialogStandIn::opened, 0);
    QVERIFY(comment->isOpen());
}

void TstTextWindow::commentHeaderBeforeTyping()
{
    EingRecord& e = m1().entry.Eing;
    // Entries with trailing spaces: the header joins the names as "Vor Nach", trimmed, while the
    // place coordinates keep their inner double spaces.
    e[EingField::VorName] = QStringLiteral("Vor ");
    e[EingField::NachName] = QStringLiteral("Nach  ");
    e[EingField::GebDatum] = QStringLiteral("24.12.1985");
    e[EingField::GebZeit] = QStringLiteral("06:15:00");
    e[EingField::Land] = QStringLiteral("A");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtLaenge] = QStringLiteral("16.22.00  O");
    e[EingField::OrtBreite] = QStringLiteral("48.13.00  N");
    e[EingField::HTitel] = QStringLiteral("Radix");
    // The stored comment is RTF without words; on opening, both the field and Kommentar are
    // replaced by the header.
    e[EingField::Kommentar] = QStringLiteral("{\\rtf1\\ansi }");
    const QString header
        = QStringLiteral("Vor Nach\n24.12.1985\n06:15:00\nA, MEZ -1\nWien, 16.22.00  O, 48.13.00  N\nRadix\n\n");

    // The caret is expected after the header's closing empty line, at header.size(), and writing
    // the header is not counted as an edit.
    TextFenster* w = openCommentWindow(17);
    QVERIFY(w);
    QCOMPARE(e[EingField::Kommentar], header);
    QCOMPARE(w->textfeld()->toPlainText(), header);
    QCOMPARE(w->textfeld()->textCursor().position(), int(header.size()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 17"));
    QVERIFY(!w->Flg_TextChanged());

    // An exchange-file chart with an empty comment gets no header.
    w->BtnCancel_Action();
    // Kommentar is cleared after the first window is cancelled, so the second window opens on an
    // empty comment of an exchange-file chart.
    e[EingField::Kommentar].clear();
    m1().mode.flg_AAF_Read = true;
    w = openCommentWindow(0);
    QCOMPARE(w->textfeld()->toPlainText(), QString());
    QCOMPARE(e[EingField::Kommentar], QString());
}

void TstTextWindow::commentKeepsEditsWhenAskedAgain()
{
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    TextFenster* w = openCommentWindow(5);
    typeAtEnd(w, QStringLiteral(" neu"));
    // Opening the slot again for the same record returns the same window and does not load
    // Kommentar over the typed words.
    TextFenster* again = openCommentWindow(5);
    QCOMPARE(again, w);
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Alt neu"));
    QVERIFY(w->Flg_TextChanged());
}

void TstTextWindow::savedTextReopens()
{
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QString::fromUtf8("Größe"));
    m_savePath = m_dir.filePath("g.txt");
    // "Sichern unter" asks for a path and writes UTF-8 without a byte-order mark, the same bytes
    // as in the encodeTextFile test; the window then takes the file's name as title and is no
    // longer changed.
    QVERIFY(w->menuAction("AblageSichernunter"));
    QCOMPARE(fileBytes(m_savePath), QByteArray::fromHex("4772C3B6C39F65"));
    QVERIFY(!w->Flg_TextChanged());
    QCOMPARE(w->windowTitle(), QStringLiteral("g.txt"));
    QCOMPARE(w->file(), m_savePath);

    // A second window on the same file reads the text back as typed and unchanged.
    TextFenster* again = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), m_savePath);
    QCOMPARE(again->textfeld()->toPlainText(), QString::fromUtf8("Größe"));
    QVERIFY(!again->Flg_TextChanged());

    // A later "Sichern" writes into the window's file without asking.
    typeAtEnd(again, QStringLiteral("!"));
    m_saveAsked = 0;
    QVERIFY(again->menuAction("AblageSichern"));
    QCOMPARE(m_saveAsked, 0);
    // The file now ends with the one typed "!" after the bytes of "Größe".
    QCOMPARE(fileBytes(m_savePath), QByteArray::fromHex("4772C3B6C39F6521"));
}

void TstTextWindow::filesThatDoNotOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Mac Roman is not refused: its text replaces the typed "vorher" with no message, and the
    // window takes the file.
    QTest::newRow("mac roman") << "m.txt" << QByteArray::fromHex("4D8A727A") << QString::fromUtf8("März") << "";
    // A PDF file is refused with a message: the typed "vorher" stays and the window keeps no file,
    // though in both rows its title is the file's name.
    QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF") << "vorher"
                         << QString::fromUtf8("Die ausgewählte Datei ist keine txt- oder rtf-Datei.");
}

void TstTextWindow::filesThatDoNotOpen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QStringLiteral("vorher"));
    MessageSink::Recorder recorder;
    w->fTxtIntoTextfeld(path);
    QCOMPARE(w->textfeld()->toPlainText(), text);
    QCOMPARE(recorder.shown, message.isEmpty() ? QStringList() : QStringList {message});
    QCOMPARE(w->windowTitle(), name);
    QCOMPARE(w->file(), message.isEmpty() ? path : QString());
}

void TstTextWindow::bigFileRefusedBeforeReading()
{
    const QString path = m_dir.filePath(QStringLiteral("gross.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(TextFiles::kMaxFileSize + 512 * 1024)); // sparse: nothing to read
    file.close();
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QStringLiteral("vorher"));
    MessageSink::Recorder recorder;
    w->fTxtIntoTextfeld(path);
    // kMaxFileSize plus 512 * 1024 bytes is reported as 16,5 MB against a limit of 16,0 MB, so the
    // limit is 16 MiB and sizes are given in units of 1024 * 1024 bytes with one decimal.
    QCOMPARE(recorder.shown,
        QStringList {
            QString::fromUtf8("Die Datei „gross.txt“ ist 16,5 MB groß. Das Textfenster öffnet Dateien bis 16,0 MB.")});
    // Refused before reading: the typed text stays and no file is taken.
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("vorher"));
    QCOMPARE(w->file(), QString());
}

// A load long enough for steps: the progress window shows at once (the delay
// set to 0), a timer fires while the window's thread waits, and "Abbruch"
// during the filling leaves nothing of the file.
void TstTextWindow::bigFileLoadsWithProgress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("abort");
    QTest::newRow("text") << "lang.txt" << false;
    QTest::newRow("rtf") << "lang.rtf" << false;
    QTest::newRow("abbruch") << "lang.txt" << true;
}

void TstTextWindow::bigFileLoadsWithProgress()
{
    QFETCH(QString, name);
    QFETCH(bool, abort);
    const bool rtf = name.endsWith(QLatin1String(".rtf"));
    QByteArray bytes = rtf ? QByteArray("{\\rtf1\\ansi ") : QByteArray();
    QString expected;
    for (int i = 0; i < 40000; ++i) {
        // Each of the 40000 lines is "Zeile i März": in the plain file the ä is one 8-bit byte, in
        // the RTF an \'e4 escape, and each line ends with a paragraph mark; both must decode to
        // expected.
        bytes += QByteArray("Zeile ") + QByteArray::number(i) + (rtf ? " M\\'e4rz\\par\n" : " M\xE4rz\n");
        expected += QStringLiteral("Zeile %1 März\n").arg(i);
    }
    if (rtf)
        bytes += '}';
    const QString path = m_dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));

    struct Shown : LongWork::Display {
        std::function<void(int, int)> progress;
        void setProgress(int value, int maximum) override { progress(value, maximum); }
    };
    int windows = 0;
    int lastProgress = -1;
    // Stands in for the progress window: counts how often it is made, checks the info text, and
    // returns a Display whose progress notes the last value and, in the abort row, calls abortNow
    // once the value reaches 500.
    LongWork::setDisplayFactory([&](const QString&, const QString& info, LongWork::AbortCallback abortNow) {
        ++windows;
        // QCOMPARE returns from the function it is in when it fails; inside an immediately called
        // lambda it returns from that lambda only, so the factory still returns a Display.
        [&] { QCOMPARE(info, QString::fromUtf8("„%1“ wird geladen.").arg(name)); }();
        auto shown = std::make_unique<Shown>();
        shown->progress = [&lastProgress, abort, abortNow](int value, int) {
            lastProgress = value;
            // "Abbruch" once the text is being put in (the second half).
            if (abort && value >= 500)
                abortNow();
        };
        return shown;
    });
    // Delay 0 shows the progress window at once; kShowAfterMs and an empty factory are set back
    // after the load.
    TextFenster::setLoadProgressDelay(0);
    int ticks = 0;
    // A 1 ms timer counts ticks: ticks above zero show the event loop turned during the load.
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();

    TextFenster* w = openFileWindow();
    MessageSink::Recorder recorder;
    w->fTxtIntoTextfeld(path);
    ticker.stop();
    TextFenster::setLoadProgressDelay(LongWork::kShowAfterMs);
    LongWork::setDisplayFactory(nullptr);

    // Exactly one progress window is made and no message is shown, in all three rows.
    QCOMPARE(windows, 1);
    QVERIFY(ticks > 0);
    QVERIFY(recorder.shown.isEmpty());
    // Abort leaves the field empty, as it was before, and the window without a file.
    if (abort) {
        QCOMPARE(w->textfeld()->toPlainText(), QString());
        QCOMPARE(w->file(), QString());
        return;
    }
    QVERIFY(lastProgress >= 0);
    QCOMPARE(w->textfeld()->toPlainText(), expected);
    QCOMPARE(w->file(), path);
    // Only the RTF file makes the window styled.
    QCOMPARE(w->isStyled(), rtf);
    QVERIFY(!w->Flg_TextChanged());
    // Undo reaches nothing of the loaded text.
    QVERIFY(!w->textfeld()->document()->isUndoAvailable());
}

// A file of one long line (and one of long paragraphs) is held in several
// blocks, so that the window lays it out bit by bit, and is saved again byte
// for byte as it was; an RTF paragraph stays one paragraph.
void TstTextWindow::longLinesSavedAsTheyWere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray line;
    // Builds one line of at least 200000 bytes of words with multi-byte UTF-8 characters and no
    // newline in it.
    for (int i = 0; line.size() < 200000; ++i)
        line += "Wort " + QByteArray::number(i) + " M\xC3\xA4rz \xF0\x9F\x98\x80 ";
    QTest::newRow("one line") << "eine.txt" << line;
    // Two long paragraphs with an empty line between, the second the first 70000 bytes of the
    // line, then a short last line.
    QTest::newRow("long paragraphs") << "absaetze.txt" << line + "\n\n" + line.left(70000) + "\nkurz\n";
    // 100000 bytes of "x" with no space to split at.
    QTest::newRow("no space") << "ohne.txt" << QByteArray(100000, 'x');
    // The RTF row writes the same line with RTF escapes for the multi-byte characters; replace
    // works on line itself, its last use.
    QTest::newRow("rtf") << "eine.rtf"
                         << "{\\rtf1\\ansi "
            + line.replace("\xC3\xA4", "\\'e4").replace("\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?") + "\\par kurz}";
}

void TstTextWindow::longLinesSavedAsTheyWere()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    QVERIFY(writeBytes(path, bytes));
    TextFenster* w = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), path);
    const QTextDocument* document = w->textfeld()->document();
    // More than three blocks, and a first block of at most 16 KiB plus one for the block separator
    // that QTextBlock::length counts: the text is held in pieces, not one block per paragraph.
    QVERIFY(document->blockCount() > 3);
    QVERIFY(w->textfeld()->document()->firstBlock().length() <= 16 * 1024 + 1);

    m_savePath = m_dir.filePath("wieder-" + name);
    QVERIFY(w->menuAction("AblageSichernunter"));
    // RTF is compared by plain text, since writing RTF again need not give the same bytes; plain
    // text must come back byte for byte, so the seams between blocks add no line breaks.
    if (name.endsWith(".rtf")) {
        const QString again = TextFiles::decodeContent(fileBytes(m_savePath), true).rtf->plainText();
        QCOMPARE(again, TextFiles::decodeContent(bytes, true).rtf->plainText());
    } else {
        QCOMPARE(fileBytes(m_savePath), bytes);
    }
}

// Copying over a seam gives the line without a break; pasting it back in
// gives the same text twice, still one line.
void TstTextWindow::longLineCopiedAsOneLine()
{
    const QString path = m_dir.filePath("kopie.txt");
    QByteArray line;
    // About 40000 bytes of ASCII words, enough for more than one block.
    for (int i = 0; line.size() < 40000; ++i)
        line += "Wort " + QByteArray::number(i) + " ";
    QVERIFY(writeBytes(path, line));
    TextFenster* w = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), path);
    Textfeld* field = w->textfeld();
    QVERIFY(field->document()->blockCount() > 1);
    // The keys that reach the end lay the text out first, then do their part.
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    // characterCount includes the final paragraph separator, so the end of the text is
    // characterCount - 1.
    QCOMPARE(field->textCursor().position(), field->document()->characterCount() - 1);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->textCursor().selectionStart(), 0);
    QCOMPARE(field->textCursor().selectionEnd(), field->document()->characterCount() - 1);
    field->copy();
    // The clipboard holds the whole line with no break at the seams.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(line));
    QTextCursor end = field->textCursor();
    end.movePosition(QTextCursor::End);
    field->setTextCursor(end);
    field->paste();
    // Enter in the middle of the pasted copy: a break of its own.
    QTextCursor middle = field->textCursor();
    // characterCount - 1 is the end of the doubled text, so characterCount - 21 is 20 characters
    // before it; the saved file must hold its "\n" 20 bytes before the end.
    middle.setPosition(field->document()->characterCount() - 21);
    field->setTextCursor(middle);
    QTest::keyClick(field, Qt::Key_Return);
    m_savePath = m_dir.filePath("kopie-wieder.txt");
    QVERIFY(w->menuAction("AblageSichernunter"));
    const QByteArray twice = line + line;
    // The line is ASCII, so characters and bytes agree and the byte counts of left and right match
    // positions in the field.
    QCOMPARE(fileBytes(m_savePath), twice.left(twice.size() - 20) + "\n" + twice.right(20));
}

void TstTextWindow::failedSaveKeepsChanges()
{
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QStringLiteral("Wichtig"));
    // A folder that does not exist, so the write fails.
    m_savePath = m_dir.filePath("gibtesnicht/x.txt");
    // Answer 0 chooses to save; the failed write shows one message and the close is cancelled,
    // keeping the typed text and the changed flag.
    MessageSink::Recorder recorder(0);
    w->close();
    QCOMPARE(recorder.shown.size(), 1);
    QVERIFY(recorder.shown.first().startsWith(QStringLiteral("Die Datei konnte nicht gesichert werden: ")));
    QVERIFY(w->isOpen());
    QVERIFY(w->Flg_TextChanged());
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Wichtig"));
}

void TstTextWindow::saveAsAlwaysAsks()
{
    TextFenster* w = openFileWindow();
    // "Sichern unter" asks for a path even for an unchanged window, so m_saveAsked becomes 1.
    QVERIFY(w->menuAction("AblageSichernunter"));
    QCOMPARE(m_saveAsked, 1);
    // "Sichern" without a change writes nothing.
    QVERIFY(w->menuAction("AblageSichern"));
    QCOMPARE(m_saveAsked, 1);
}

void TstTextWindow::styledTextSavedAsRtf()
{
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QStringLiteral("Sonne"));
    w->textfeld()->selectAll();
    w->BtnFett_Action();
    // Bold text makes the window styled, and the saved file then starts as RTF.
    QVERIFY(w->isStyled());
    m_savePath = m_dir.filePath("s.rtf");
    QVERIFY(w->menuAction("AblageSichernunter"));
    QVERIFY(fileBytes(m_savePath).startsWith("{\\rtf"));

    TextFenster* again = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), m_savePath);
    QTextCursor c(again->textfeld()->document());
    // A cursor's char format is that of the character before it, so one step right reads the
    // format of "S".
    c.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(again->textfeld()->toPlainText(), QStringLiteral("Sonne"));
}

void TstTextWindow::saveInCommentModeTakesThisText()
{
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    TextFenster* w = openCommentWindow(5);
    typeAtEnd(w, QStringLiteral(" neu"));
    // In comment mode "Sichern" offers the save dialog, which stays unanswered; it already sees
    // "Alt neu" in Kommentar, and the window stays changed as nothing is stored yet.
    QVERIFY(w->menuAction("AblageSichern"));
    QCOMPARE(SaveDialogStandIn::opened, 1);
    QCOMPARE(SaveDialogStandIn::comment, QStringLiteral("Alt neu"));
    QVERIFY(w->Flg_TextChanged());
}

void TstTextWindow::commentSaveAnswerDecidesTheNextClose_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("offeredAtClose");
    QTest::newRow("Speichern") << "Speichern" << 0;
    QTest::newRow("Abbruch") << "Abbruch" << 1;
    QTest::newRow("dialog's close box") << "close box" << 1;
}

// The comment window's "Sichern" offers the save dialog, which leaves the
// window open. Its close offers the dialog again unless the words were stored.
void TstTextWindow::commentSaveAnswerDecidesTheNextClose()
{
    QFETCH(QString, answer);
    QFETCH(int, offeredAtClose);
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    QPointer<TextFenster> w = openCommentWindow(5);
    QVERIFY(w);
    typeAtEnd(w, QStringLiteral(" neu"));
    QVERIFY(w->menuAction("AblageSichern"));
    AppWindow* dialog = ChartWindowFixture::context().windows().find(WindowSlot::SaveHorDialog);
    QVERIFY(dialog);
    if (answer == QLatin1String("close box"))
        dialog->close();
    else
        dialog->done(answer == QLatin1String("Speichern") ? 1 : 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Whatever the answer, the window stays open after its "Sichern".
    QCOMPARE(SaveDialogStandIn::opened, 1);
    QVERIFY(w && w->isOpen());

    SaveDialogStandIn::answer = 1;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only "Speichern" stores the words: after it the close offers nothing more; after "Abbruch"
    // or the close box the close offers the dialog once more, answered 1.
    QCOMPARE(SaveDialogStandIn::opened, 1 + offeredAtClose);
    QVERIFY(!w || !w->isOpen());
    // The words reach Kommentar in every row, at the latest through the close.
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt neu"));
}

void TstTextWindow::cancelledSaveKeepsTheCommentOpen_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<int>("answer"); // the save dialog's
    // Three ways to close times two ways to cancel give six rows, named like "Ctrl+W, Abbruch".
    for (const char* closeBy : {"close box", "Ctrl+W", "speichern"}) {
        QTest::addRow("%s, Abbruch", closeBy) << closeBy << 0;
        QTest::addRow("%s, dialog's close box", closeBy) << closeBy << int(SaveDialogStandIn::kCloseBox);
    }
}

// Words typed in the comment window, the window closed and the save dialog
// it offers cancelled: the close is cancelled, the window stays with its
// words. Its next close offers the dialog again, and goes once they are stored.
void TstTextWindow::cancelledSaveKeepsTheCommentOpen()
{
    QFETCH(QString, closeBy);
    QFETCH(int, answer);
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    QPointer<TextFenster> w = openCommentWindow(5);
    QVERIFY(w);
    typeAtEnd(w, QStringLiteral(" neu"));
    // "Fenster schließen" (Ctrl+W) is the application's command; this is
    // its handler as the application sets it.
    MenuDispatcher& menus = MenuDispatcher::instance();
    menus.setHandler(QStringLiteral("BearbeitenFensterschließen"), [] {
        App::closeFrontDocumentWindow();
        return true;
    });
    const auto close = [&] {
        if (closeBy == QLatin1String("Ctrl+W")) {
            // The command acts on the front window, so the comment window is activated and waited
            // for before dispatch.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QVERIFY(menus.dispatch(QStringLiteral("BearbeitenFensterschließen"), w));
        } else if (closeBy == QLatin1String("speichern")) {
            // Clicking BtnOk, the window's own button, is expected to offer the save dialog like
            // the other two ways of closing.
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
        } else {
            w->close();
        }
        // Deferred deletes are delivered at once, so at each check the QPointer shows whether the
        // window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    SaveDialogStandIn::answer = answer;
    close();
    QCOMPARE(SaveDialogStandIn::opened, 1);
    QCOMPARE(SaveDialogStandIn::comment, QStringLiteral("Alt neu"));
    QVERIFY(w && w->isOpen());
    // The cancelled close leaves the window in its registry slot.
    QCOMPARE(ChartWindowFixture::context().windows().find(WindowSlot::Kommentar), w.data());
    QVERIFY(w->Flg_TextChanged());
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Alt neu"));

    SaveDialogStandIn::answer = 1;
    close();
    menus.setHandler(QStringLiteral("BearbeitenFensterschließen"), nullptr);
    // The second close offers the dialog a second time and, answered 1, the window goes with "Alt
    // neu" stored.
    QCOMPARE(SaveDialogStandIn::opened, 2);
    QVERIFY(!w || !w->isOpen());
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt neu"));
}

void TstTextWindow::commentAbbruchTakesBackWordsNotStored_data()
{
    QTest::addColumn<bool>("storedFirst"); // " neu" stored, then " mehr" typed
    QTest::addColumn<QString>("cancelled"); // the save dialog cancelled, offered by
    QTest::addColumn<QString>("kept"); // the chart's comment after the window's "Abbruch"
    QTest::newRow("close cancelled") << false << "close"
                                     << "Alt";
    QTest::newRow("Sichern cancelled") << false << "Sichern"
                                       << "Alt";
    QTest::newRow("stored, more typed, Sichern cancelled") << true << "Sichern"
                                                           << "Alt neu";
}

// The save dialog takes the window's words into the chart's comment; when it
// is cancelled and then the window's own "Abbruch" drops the words, the
// chart's comment is the one loaded or last stored again: no word the user
// dropped is stored by a later "Sichern" or shown by "Kom".
void TstTextWindow::commentAbbruchTakesBackWordsNotStored()
{
    QFETCH(bool, storedFirst);
    QFETCH(QString, cancelled);
    QFETCH(QString, kept);
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    QPointer<TextFenster> w = openCommentWindow(5);
    QVERIFY(w);
    typeAtEnd(w, QStringLiteral(" neu"));
    const auto offer = [&w] {
        QVERIFY(w->menuAction(QStringLiteral("AblageSichern")));
        QTRY_VERIFY(!m1().windows.isOpen(WindowSlot::SaveHorDialog));
    };
    // Stores " neu" first with "Speichern", then types " mehr", which is not stored yet.
    if (storedFirst) {
        SaveDialogStandIn::answer = 1;
        offer();
        typeAtEnd(w, QStringLiteral(" mehr"));
    }
    SaveDialogStandIn::answer = 0;
    if (cancelled == QLatin1String("close"))
        w->close();
    else
        offer();
    QVERIFY(w && w->isOpen());
    // The cancelled dialog has still put the window's words into Kommentar.
    QVERIFY(m1().entry.Eing[EingField::Kommentar].endsWith(storedFirst ? "neu mehr" : "neu"));

    w->BtnCancel_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w || !w->isOpen());
    // The window's "Abbruch" puts back the comment loaded or last stored: "Alt", or "Alt neu"
    // after the store.
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], kept);
    w = openCommentWindow(5);
    QVERIFY(w);
    // Opening record 5 again shows that comment, so the dropped words are gone from the window as
    // well.
    QCOMPARE(w->textfeld()->toPlainText(), kept);
}

void TstTextWindow::saveOnlyAfterEdit()
{
    TextFenster* w = openFileWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The window is activated before updateMenuItems, so the items are set for this window:
    // "Sichern" off while unchanged, "Sichern unter" on.
    QAction* save = Menueleiste2().action("AblageSichern");
    MenuDispatcher::instance().updateMenuItems();
    QVERIFY(!save->isEnabled());
    QVERIFY(Menueleiste2().action("AblageSichernunter")->isEnabled());
    // The shortcut reaches the item without a menu being opened first.
    QTest::keyClicks(w->textfeld(), "a");
    QVERIFY(w->Flg_TextChanged());
    // After one typed key the item is enabled without another updateMenuItems call.
    QVERIFY(save->isEnabled());
}

void TstTextWindow::copyAndPasteKeepHiddenText()
{
    const QString path = m_dir.filePath("versteckt.rtf");
    // \v marks hidden text in RTF: "Notiz" is in the document but not among what is shown.
    QVERIFY(writeBytes(path, "{\\rtf1\\ansi Anfang{\\v Notiz} Ende}"));
    TextFenster* w = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), path);
    QVERIFY(w);
    QCoreApplication::processEvents();
    w->textfeld()->selectAll();
    w->textfeld()->copy();
    // Other programs get the text as shown.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Anfang Ende"));
    QTextCursor end = w->textfeld()->textCursor();
    end.movePosition(QTextCursor::End);
    w->textfeld()->setTextCursor(end);
    w->textfeld()->paste();
    // The document is written to RTF and read again to see which runs are hidden: "Notiz" must be
    // hidden both in the first copy and in the pasted one.
    const RtfDocument back = RtfReader::read(RtfTextDocument::toRtf(*w->textfeld()->document()));
    QCOMPARE(back.plainText(), QStringLiteral("Anfang EndeAnfang Ende"));
    QStringList hidden;
    for (const RtfRun& run : back.runs())
        if (run.format.hidden)
            hidden << run.text;
    QCOMPARE(hidden, (QStringList {QStringLiteral("Notiz"), QStringLiteral("Notiz")}));
}

void TstTextWindow::toolsFollowCaretWithoutChange()
{
    const QString path = m_dir.filePath("sizes.rtf");
    // \fs counts half points, so \fs24 is 12 and \fs28 is 14, the sizes the combo box must show;
    // \b makes "vierzehn" bold.
    QVERIFY(writeBytes(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 zwoelf \\b\\fs28 vierzehn}"));
    TextFenster* w = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), path);
    QCoreApplication::processEvents();
    auto* size = w->findChild<QComboBox*>("Groessemenue");
    auto* bold = w->findChild<QToolButton*>("BtnFett");
    QTextCursor c = w->textfeld()->textCursor();
    // Position 3 is inside "zwoelf"; the end follows bold text, and the caret takes the format of
    // the character before it.
    c.setPosition(3);
    w->textfeld()->setTextCursor(c);
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    QVERIFY(!bold->isChecked());
    c.movePosition(QTextCursor::End);
    w->textfeld()->setTextCursor(c);
    QCOMPARE(size->currentText(), QStringLiteral("14"));
    QVERIFY(bold->isChecked());
    QCoreApplication::processEvents();
    // Following the caret with the tools must not mark the text changed.
    QVERIFY(!w->Flg_TextChanged());
}

void TstTextWindow::cancelledColourChangesNothing()
{
    TextFenster* w = openFileWindow();
    const QString path = m_dir.filePath("c.txt");
    QVERIFY(writeBytes(path, "Mars"));
    w->fTxtIntoTextfeld(path);
    w->textfeld()->selectAll();
    // m_colour is empty, so the colour hook answers as cancelled: no format is set and the window
    // stays unstyled.
    w->BtnFarbe_MouseDown();
    QVERIFY(!w->Flg_TextChanged());
    QVERIFY(!w->isStyled());
    QCOMPARE(w->textfeld()->textCursor().charFormat().foreground().style(), Qt::NoBrush);

    m_colour = QColor(Qt::red);
    w->BtnFarbe_MouseDown();
    QVERIFY(w->Flg_TextChanged());
    QVERIFY(w->isStyled());
    QCOMPARE(w->textfeld()->textCursor().charFormat().foreground().color(), QColor(Qt::red));
    // The chosen red is kept as the window's TextFarbe as well.
    QCOMPARE(w->TextFarbe(), QColor(Qt::red));
}

void TstTextWindow::dropAppendsAtEnd()
{
    const QString rtf = m_dir.filePath("d.rtf");
    const QString txt = m_dir.filePath("d.txt");
    QVERIFY(writeBytes(rtf, "{\\rtf1\\ansi {\\b fett}}"));
    QVERIFY(writeBytes(txt, QByteArray::fromHex("4D8A727A")));
    TextFenster* w = openFileWindow();
    typeAtEnd(w, QStringLiteral("Anfang"));
    // Files go to the end in the order dropped, each followed by a newline: the Mac Roman text
    // gives "März", the RTF "fett", after the typed "Anfang".
    w->dropFiles({QUrl::fromLocalFile(txt), QUrl::fromLocalFile(rtf)});
    QCOMPARE(w->textfeld()->toPlainText(), QString::fromUtf8("AnfangMärz\nfett\n"));
    QVERIFY(w->Flg_TextChanged());

    MessageSink::Recorder recorder;
    // A URL that is not a local file is not found: one message.
    w->dropFiles({QUrl(QStringLiteral("https://example.org/a.txt"))});
    QCOMPARE(recorder.shown, QStringList {"Das TextFile konnte nicht gefunden werden."});
}

void TstTextWindow::spellingSuggestionIsOneEdit()
{
    TextFenster* w = openFileWindow();
    w->resize(700, 500);
    typeAtEnd(w, QStringLiteral("Das Hauss ist alt"));
    QCoreApplication::processEvents();
    // The text window's field has a SpellCheck below it, found by type.
    auto* spell = w->findChild<SpellCheck*>();
    QVERIFY(spell);
    QVERIFY(spell->isActive());
    QTextCursor at(w->textfeld()->document());
    // Position 6 is inside "Hauss", which covers 4 to 8.
    at.setPosition(6);
    const QPoint point = w->textfeld()->cursorRect(at).center();
    std::unique_ptr<QMenu> menu(spell->contextMenuAt(point));
    QVERIFY(menu);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Haus"));
    menu->actions().first()->trigger();
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Das Haus ist alt"));
    QVERIFY(w->Flg_TextChanged());
    w->textfeld()->undo();
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Das Hauss ist alt"));

    // The underline is the checker's, not the text's: a styled save holds none.
    w->textfeld()->selectAll();
    // Italic makes the window styled, so the save writes RTF with its formats.
    w->BtnKursiv_Action();
    m_savePath = m_dir.filePath("h.rtf");
    QVERIFY(w->menuAction("AblageSichernunter"));
    const QByteArray saved = fileBytes(m_savePath);
    QVERIFY(saved.contains("Hauss"));
    QVERIFY(!saved.contains("\\ul"));
}

void TstTextWindow::commentButtonMenuAndSlotAgree()
{
    Horoskop* chart = ChartWindowFixture::openWindow();
    QToolButton* kom = ctl<QToolButton>(chart, "BBKomm");
    QAction* item = MenuRegistry::instance().action("ExtrasKommentar");
    QVERIFY(kom && item);
    QVERIFY(kom->isEnabled());
    m1().entry.HorRecNr = 5;
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");

    // Opening by the button checks both the button and the ExtrasKommentar item; closing unchecks
    // both, and opening by the menu command checks them again.
    kom->click();
    QCoreApplication::processEvents();
    auto* w = ChartWindowFixture::context().windows().find<TextFenster>(WindowSlot::Kommentar);
    QVERIFY(w && w->commentMode());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 5"));
    QVERIFY(kom->isChecked());
    QVERIFY(item->isChecked());

    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Kommentar));
    QVERIFY(!kom->isChecked());
    QVERIFY(!item->isChecked());

    MenuDispatcher::instance().dispatch("ExtrasKommentar", chart);
    QCoreApplication::processEvents();
    QVERIFY(m1().windows.isOpen(WindowSlot::Kommentar));
    QVERIFY(kom->isChecked());
    QVERIFY(item->isChecked());
}

void TstTextWindow::twoFileWindows()
{
    AppContext& ctx = ChartWindowFixture::context().context();
    QPointer<TextFenster> older = TextFenster::fileToNewTextfenster(ctx, QString());
    QPointer<TextFenster> newer = TextFenster::fileToNewTextfenster(ctx, QString());
    QCoreApplication::processEvents();
    // The slot holds the newer window, and the two windows stand at different positions.
    QCOMPARE(ChartWindowFixture::context().windows().find(WindowSlot::TextFenster), newer.data());
    QVERIFY(newer->pos() != older->pos());
    newer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!newer);
    // Closing the newer window empties the slot rather than handing it to the older one, which
    // stays open and editable.
    QVERIFY(!m1().windows.isOpen(WindowSlot::TextFenster));
    QVERIFY(older && older->isOpen());
    typeAtEnd(older, QStringLiteral("weiter"));
    QVERIFY(older->Flg_TextChanged());
}

// A window made only for a file that does not load goes again; the file
// window open before keeps its text and stays the slot's window.
void TstTextWindow::windowMadeForRefusedFileGoes_data()
{
    QTest::addColumn<bool>("tooLarge"); // else "Abbruch" during the load
    QTest::newRow("over the size limit") << true;
    QTest::newRow("load cancelled") << false;
}

void TstTextWindow::windowMadeForRefusedFileGoes()
{
    QFETCH(bool, tooLarge);
    AppContext& ctx = ChartWindowFixture::context().context();
    const QString path = m_dir.filePath(QStringLiteral("datei.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over kMaxFileSize is enough to be refused.
    if (tooLarge) {
        QVERIFY(file.resize(TextFiles::kMaxFileSize + 1)); // sparse: nothing to read
    } else {
        // 40000 lines make a load long enough for the progress window, which the factory aborts at
        // once.
        for (int i = 0; i < 40000; ++i)
            file.write("Zeile " + QByteArray::number(i) + "\n");
    }
    file.close();
    QPointer<TextFenster> before = TextFenster::fileToNewTextfenster(ctx, QString());
    QVERIFY(before);
    typeAtEnd(before, QStringLiteral("vorher"));
    // Top-level widgets are counted before, so after the deferred deletes an equal count shows the
    // failed load left no window behind.
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    struct Shown : LongWork::Display {
        void setProgress(int, int) override { }
    };
    LongWork::setDisplayFactory([](const QString&, const QString&, LongWork::AbortCallback abortNow) {
        abortNow(); // "Abbruch" as soon as the progress window shows
        return std::make_unique<Shown>();
    });
    TextFenster::setLoadProgressDelay(0);
    MessageSink::Recorder recorder;
    TextFenster* w = TextFenster::fileToNewTextfenster(ctx, path);
    TextFenster::setLoadProgressDelay(LongWork::kShowAfterMs);
    LongWork::setDisplayFactory(nullptr);

    QVERIFY(!w);
    // The size refusal shows one message; the cancelled load shows none.
    QCOMPARE(recorder.shown.size(), tooLarge ? 1 : 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
    QVERIFY(before && before->isOpen());
    QCOMPARE(ChartWindowFixture::context().windows().find(WindowSlot::TextFenster), before.data());
    QCOMPARE(before->textfeld()->toPlainText(), QStringLiteral("vorher"));
}

// "Text öffnen" lists every file the window opens first, then RTF and plain
// text each alone.
void TstTextWindow::openDialogListsEveryTextFirst()
{
    TextFenster* w = openFileWindow();
    QStringList filters;
    ChartWindowFixture::context().context().dialogs.openFile = [&filters](QWidget*, const FileChoice& choice) {
        filters = choice.nameFilters;
        return QString();
    };
    QVERIFY(w->menuAction("AblageOeffnen"));
    // Three filters: a combined one naming *.rtf, *.txt and *.TXT, then the RTF and plain-text
    // filters as FileTypes1 gives them, in that order.
    QCOMPARE(filters.size(), 3);
    QVERIFY2(filters.at(0).startsWith(QStringLiteral("Alle Texte (")) && filters.at(0).contains(QStringLiteral("*.rtf"))
            && filters.at(0).contains(QStringLiteral("*.txt")) && filters.at(0).contains(QStringLiteral("*.TXT")),
        qPrintable(filters.at(0)));
    QCOMPARE(filters.mid(1), FileTypes1::dialogNameFilters(QStringLiteral("text/rtf;text/plain")));
}

void TstTextWindow::sinkAppendsToNewestWindow()
{
    // With no text window open the first append opens one; the second goes to the same window
    // behind the first text.
    QVERIFY(TextSink::append(QStringLiteral("Liste 1\n")));
    auto* w = ChartWindowFixture::context().windows().find<TextFenster>(WindowSlot::TextFenster);
    QVERIFY(w);
    QVERIFY(TextSink::append(QStringLiteral("Liste 2\n")));
    QCOMPARE(ChartWindowFixture::context().windows().find<TextFenster>(WindowSlot::TextFenster), w);
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Liste 1\nListe 2\n"));
}

// A list far longer than a step (a long search's) goes in while the window's
// thread turns its loop, behind the text there; it is undone in one step, and
// "Abbruch" in the progress window leaves the text as it was, and whether it
// counts as changed. A window the list opened for itself goes again after
// "Abbruch", asking nothing.
void TstTextWindow::longListAppendsInSteps_data()
{
    // What is there before the list: no text window, one untouched, one with
    // typed text.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("abort");
    QTest::newRow("whole list, typed text") << "typed" << false;
    QTest::newRow("whole list, no window") << "none" << false;
    QTest::newRow("abbruch, typed text") << "typed" << true;
    QTest::newRow("abbruch, untouched window") << "untouched" << true;
    QTest::newRow("abbruch, no window") << "none" << true;
}

void TstTextWindow::longListAppendsInSteps()
{
    QFETCH(QString, before);
    QFETCH(bool, abort);
    QString list;
    for (int i = 0; i < 12375; ++i)
        list += QStringLiteral("Sun - Moon  am   29.01.%1, 12:35:59 UT  auf  09º51'24.7\" Was \n").arg(i);
    // w is null in the "none" rows; the window the list opens is then found through the slot
    // afterwards.
    QPointer<TextFenster> w = before == QLatin1String("none") ? nullptr : openFileWindow();
    if (before == QLatin1String("typed"))
        typeAtEnd(w, QStringLiteral("vorher\n"));
    const QString textBefore = w ? w->textfeld()->toPlainText() : QString();
    // Text and changed flag before the list, for comparison after an abort.
    const bool changedBefore = w && w->Flg_TextChanged();
    const int windowsBefore = int(QApplication::topLevelWidgets().size());

    int windows = 0;
    struct Shown : LongWork::Display {
        void setProgress(int, int) override { }
    };
    LongWork::setDisplayFactory([&](const QString&, const QString&, LongWork::AbortCallback abortNow) {
        ++windows;
        // The abort is posted, so it runs when the loop turns during the append, not inside the
        // factory.
        if (abort)
            QTimer::singleShot(0, QCoreApplication::instance(), abortNow);
        return std::make_unique<Shown>();
    });
    TextFenster::setLoadProgressDelay(0);
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    MessageSink::Recorder recorder;
    QVERIFY(TextSink::append(list));
    ticker.stop();
    TextFenster::setLoadProgressDelay(LongWork::kShowAfterMs);
    LongWork::setDisplayFactory(nullptr);
    // Deferred deletes are delivered so a window that went after the abort is really gone before
    // the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(windows, 1);
    QVERIFY(ticks > 0);
    QVERIFY(recorder.shown.isEmpty());
    // No question is asked, also when a window the list opened for itself goes after the abort.
    QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.asked.join(u'\n')));
    auto* found = ChartWindowFixture::context().windows().find<TextFenster>(WindowSlot::TextFenster);
    if (abort && !w) {
        QVERIFY(!found);
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
        return;
    }
    QVERIFY(found);
    // An existing window receives the list; no second window is opened beside it.
    if (w)
        QCOMPARE(found, w.data());
    w = found;
    if (abort) {
        QCOMPARE(w->textfeld()->toPlainText(), textBefore);
        QCOMPARE(w->Flg_TextChanged(), changedBefore);
        return;
    }
    QCOMPARE(w->textfeld()->toPlainText(), textBefore + list);
    // One undo removes the whole list, leaving the text that was there before.
    w->textfeld()->undo();
    QCOMPARE(w->textfeld()->toPlainText(), textBefore);
}

void TstTextWindow::acClockClosesEditedCommentFirst_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("answer"); // the save dialog's result: 1 "Speichern", 0 "Abbruch"
    QTest::newRow("the clock started, Speichern") << false << 1;
    // The chart stays with the window and its words; the clock stands.
    QTest::newRow("the clock started, Abbruch") << false << 0;
    // The moment shown stored as record 5 while the clock runs: its ticks
    // keep it while its comment window is open; the window's own close asks,
    // and its "Abbruch" keeps the window and the moment.
    QTest::newRow("a tick over the moment stored, Speichern") << true << 1;
    QTest::newRow("a tick over the moment stored, Abbruch") << true << 0;
}

void TstTextWindow::acClockClosesEditedCommentFirst()
{
    QFETCH(bool, running);
    QFETCH(int, answer);
    ChartWindowFixture::openWindow();
    AcClock& clock = AcClock::instance();
    if (running) {
        // 24 * 3600 * 1000 ms is one day, longer than the test runs.
        clock.setInterval(24 * 3600 * 1000); // no tick but the one below
        clock.RunACUhr();
        QVERIFY(clock.isRunning());
    }
    m1().entry.HorRecNr = 5;
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    QPointer<TextFenster> w = openCommentWindow(5);
    typeAtEnd(w, QStringLiteral(" neu"));

    // The clock waits until the save dialog is answered: the chart is still
    // record 5 then.
    qint64 recordAtAnswer = -1;
    // Posted before the clock acts, it runs at the next event processing, which the test expects
    // to happen while the save dialog waits; it notes HorRecNr then and answers the dialog.
    QTimer::singleShot(0, QCoreApplication::instance(), [&recordAtAnswer, answer] {
        recordAtAnswer = m1().entry.HorRecNr;
        if (AppWindow* dialog = ChartWindowFixture::context().windows().find(WindowSlot::SaveHorDialog))
            dialog->done(answer);
    });
    if (running) {
        // A tick while the comment window is open neither offers the dialog nor moves the chart
        // from record 5.
        clock.tick();
        QCOMPARE(SaveDialogStandIn::opened, 0);
        QCOMPARE(m1().entry.HorRecNr, qint64(5));
        QVERIFY(m1().windows.isOpen(WindowSlot::Kommentar));
        QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Alt neu"));
        // Closing the comment window through its slot offers the save dialog, answered by the
        // posted timer; the second tick then runs with the window closed or kept.
        ChartWindowFixture::context().windows().close(WindowSlot::Kommentar);
        QCoreApplication::processEvents();
        clock.tick();
    } else {
        // Starting the clock with an edited comment window open offers the save dialog first.
        clock.RunACUhr();
    }
    const bool started = clock.isRunning();
    clock.StopAcUhr();
    clock.setInterval(AcClock::kIntervalMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(recordAtAnswer, qint64(5));
    QCOMPARE(SaveDialogStandIn::opened, 1);
    QCOMPARE(SaveDialogStandIn::recordNumber, qint64(5));
    QCOMPARE(SaveDialogStandIn::comment, QStringLiteral("Alt neu"));
    const bool kept = answer == 0;
    // The clock runs afterwards if it was already running, or if the answer was "Speichern"; after
    // "Abbruch" a clock not yet started stays stopped.
    QCOMPARE(started, running || !kept);
    QCOMPARE(m1().windows.isOpen(WindowSlot::Kommentar), kept);
    // With the window gone, HorRecNr is 0 and Flg_Komment is cleared; kept, the chart stays record
    // 5 in comment mode.
    QCOMPARE(m1().entry.HorRecNr, qint64(kept ? 5 : 0));
    QCOMPARE(m1().mode.Flg_Komment, kept);
    if (!kept)
        return;
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Alt neu"));
    QVERIFY(w->Flg_TextChanged());
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt neu"));
    // Its next close offers the dialog again.
    SaveDialogStandIn::answer = 1;
    w->close();
    QCOMPARE(SaveDialogStandIn::opened, 2);
}

void TstTextWindow::quitAsksTheTextWindowsFirst_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("quitGoesOn");
    QTest::newRow("comment, Speichern") << "comment"
                                        << "Speichern" << true;
    QTest::newRow("comment, Abbruch") << "comment"
                                      << "Abbruch" << false;
    QTest::newRow("comment, dialog's close box") << "comment"
                                                 << "close box" << false;
    QTest::newRow("changed file, Abbrechen") << "file"
                                             << "Abbrechen" << false;
    QTest::newRow("changed file, Nicht sichern") << "file"
                                                 << "Nicht sichern" << true;
}

// "Beenden" from the chart window with words typed in a comment or text
// window: that window asks before the chart window closes. The comment's
// quit waits for its save dialog. A quit refused there leaves the chart
// window open and goes no further (no preferences written); the next quit
// asks again for the same words.
void TstTextWindow::quitAsksTheTextWindowsFirst()
{
    QFETCH(QString, window);
    QFETCH(QString, answer);
    QFETCH(bool, quitGoesOn);
    const bool comment = window == QLatin1String("comment");
    QPointer<Horoskop> chart = ChartWindowFixture::openWindow();
    QVERIFY(chart);
    m1().entry.HorRecNr = 5;
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("Alt");
    QPointer<TextFenster> w = comment ? openCommentWindow(5) : openFileWindow();
    QVERIFY(w);
    typeAtEnd(w, QStringLiteral(" neu"));
    // Text windows earlier tests left open are no part of this quit.
    const auto others = QApplication::topLevelWidgets();
    for (QWidget* other : others)
        if (other != chart && other != w)
            other->hide();
    chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart));

    bool chartOpenWhenAsked = false;
    WindowRegistry& windows = ChartWindowFixture::context().windows();
    QTimer answering;
    // Polls every 5 ms for an open save dialog, answers it once and stops, noting whether the
    // chart window was still visible then.
    connect(&answering, &QTimer::timeout, this, [&] {
        AppWindow* dialog = windows.find(WindowSlot::SaveHorDialog);
        if (!dialog || !dialog->isOpen())
            return;
        answering.stop();
        chartOpenWhenAsked = chart && chart->isVisible();
        if (answer == QLatin1String("close box"))
            dialog->close();
        else
            dialog->done(answer == QLatin1String("Speichern") ? 1 : 0);
    });
    answering.start(5);
    MessageSink::Recorder rec;
    // Questions get 1 for "Abbrechen" and 2 otherwise, the button indices closeDecision uses for
    // "Abbrechen" and "Nicht sichern".
    MessageSink::setAskHandler([&](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        rec.asked << text;
        chartOpenWhenAsked = chart && chart->isVisible();
        return answer == QLatin1String("Abbrechen") ? 1 : 2;
    });
    // The quit's steps after the windows: the dialog is answered by then.
    int steps = 0;
    bool dialogOpenAfterClose = false;
    // Only two services are given: closeAllWindows closes the windows from the front, and
    // prefsSave stands for the step after them, counting calls and noting whether the save dialog
    // was still open.
    QuitServices quit;
    quit.closeAllWindows = &App::closeWindowsFromFront;
    quit.prefsSave = [&] {
        ++steps;
        dialogOpenAfterClose = m1().windows.isOpen(WindowSlot::SaveHorDialog);
    };
    // quit returns true when the quit was refused, the opposite of quitGoesOn.
    QCOMPARE(QuitSequence::quit(quit), !quitGoesOn);
    answering.stop();

    QVERIFY(chartOpenWhenAsked);
    QCOMPARE(steps, quitGoesOn ? 1 : 0);
    QVERIFY(!dialogOpenAfterClose);
    QCOMPARE(!chart.isNull() && chart->isVisible(), !quitGoesOn);
    QCOMPARE(!w.isNull() && w->isOpen(), !quitGoesOn);
    // A comment window offers the save dialog and asks no question; a file window asks one
    // question and offers no dialog.
    QCOMPARE(rec.asked.size(), comment ? 0 : 1);
    QCOMPARE(SaveDialogStandIn::opened, comment ? 1 : 0);
    if (!comment) {
        // The file window never showed Kommentar, so it holds only the typed " neu".
        if (!quitGoesOn)
            QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral(" neu"));
        return;
    }
    QCOMPARE(SaveDialogStandIn::recordNumber, qint64(5));
    QCOMPARE(SaveDialogStandIn::comment, QStringLiteral("Alt neu"));
    // The words are in the chart's comment either way.
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt neu"));
    if (quitGoesOn)
        return;
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Alt neu"));
    // The next quit asks again for the same words; stored, the quit goes on.
    answer = QStringLiteral("Speichern");
    answering.start(5);
    // The second quit, answered "Speichern", goes on: one more dialog, one preferences step, and
    // the window gone.
    QCOMPARE(QuitSequence::quit(quit), false);
    answering.stop();
    QCOMPARE(SaveDialogStandIn::opened, 2);
    QCOMPARE(steps, 1);
    QVERIFY(w.isNull() || !w->isOpen());
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Alt neu"));
}

void TstTextWindow::printButtonPrintsEveryPage()
{
    TextFenster* w = openFileWindow();
    const QString file = m_dir.filePath("knopf.pdf");
    PdfPrintBackend pdf(file);
    MessageSink::Recorder recorder;
    // An empty field shows a message and opens no print dialog.
    w->BtnDruck_Action();
    QCOMPARE(recorder.shown, QStringList {"Das Textfeld ist leer!"});
    QCOMPARE(pdf.printDialogs, 0);

    typeAtEnd(w, manyLines(200));
    // printAnswer false cancels the print dialog after the page setup, so no PDF is written.
    pdf.printAnswer = false;
    w->BtnDruck_Action();
    QCOMPARE(pdf.pageSetupDialogs, 1);
    QCOMPARE(pdf.printDialogs, 1);
    QVERIFY(!QFile::exists(file));

    pdf.printAnswer = true;
    w->BtnDruck_Action();
    // 200 lines fill several pages; "200" as the last word of the last page shows every page was
    // printed.
    const QList<QList<PdfWord>> pages = pdfPages(file);
    QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
    QCOMPARE(pages.last().last().text, QStringLiteral("200"));
    // 15 points in from the printable area's corner (the test paper has no margins).
    QVERIFY(qAbs(pages.first().first().box.left() - 15) < 2);
}

void TstTextWindow::menuPrintPlacesTextBlock_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("one page") << 3;
    QTest::newRow("several pages") << 150;
}

void TstTextWindow::menuPrintPlacesTextBlock()
{
    QFETCH(int, lines);
    TextFenster* w = openFileWindow();
    const QString word = QStringLiteral("Venus ");
    // 200 words "Venus " form one paragraph wide enough to wrap, followed by the numbered lines.
    typeAtEnd(w, word.repeated(200) + QLatin1Char('\n') + manyLines(lines));
    const QString file = m_dir.filePath("menu.pdf");
    PdfPrintBackend pdf(file);
    QVERIFY(w->menuAction("AblageDrucken"));
    QCOMPARE(pdf.printDialogs, 1);
    const QList<QList<PdfWord>> pages = pdfPages(file);
    QVERIFY(!pages.isEmpty());
    // right is the largest right edge of any word on the first page; with the block starting at
    // 36, it must lie between 36 + 528 - 45 = 519 and 36 + 528 + 0.5 = 564.5.
    qreal right = 0;
    for (const PdfWord& wd : pages.first())
        right = std::max(right, wd.box.right());
    const QRectF first = pages.first().first().box;
    QVERIFY2(qAbs(first.left() - 36) < 2 && qAbs(first.top() - 36) < 4,
        qPrintable(QStringLiteral("%1,%2").arg(first.left()).arg(first.top())));
    // The long paragraph fills the 528 points and goes no further.
    QVERIFY2(right <= 36 + 528 + 0.5 && right > 36 + 528 - 45, qPrintable(QString::number(right)));
    // No empty page after the last block.
    QVERIFY(!pages.last().isEmpty());
    QCOMPARE(pages.last().last().text, QString::number(lines));
    // Above 100 lines, here 150, the text needs more than one page.
    if (lines > 100)
        QVERIFY(pages.size() > 1);
}

void TstTextWindow::pageSetupStaysWithWindow()
{
    TextFenster* w = openFileWindow();
    TextFenster* other = TextFenster::fileToNewTextfenster(ChartWindowFixture::context().context(), QString());
    typeAtEnd(w, manyLines(3));
    const QString file = m_dir.filePath("setup.pdf");
    PdfPrintBackend pdf(file);
    // The user picks letter paper with a printable area of 612 x 792 in the
    // window's page setup.
    pdf.onPageSetup = [](QPrinter& printer) {
        // Letter paper set in the page setup hook with no margins, so the printable area is the
        // whole sheet.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    };
    bool applicationSetup = false;
    // The application's handler is replaced by one that notes it ran; the empty handler set
    // afterwards removes it again.
    MenuDispatcher::instance().setHandler("AblageSeitenformat", [&applicationSetup] {
        applicationSetup = true;
        return true;
    });
    QVERIFY(MenuDispatcher::instance().dispatch("AblageSeitenformat", w));
    MenuDispatcher::instance().setHandler("AblageSeitenformat", {});
    QCOMPARE(pdf.pageSetupDialogs, 1);
    QVERIFY(applicationSetup);
    // The setup stays with the window that had it: its DruckformatStr is set, the other window's
    // stays empty.
    QVERIFY(!w->DruckformatStr().isEmpty());
    QVERIFY(other->DruckformatStr().isEmpty());

    // The print dialog's paper does not move the block.
    pdf.onPrint = [](QPrinter& printer) {
        // A5 is chosen in the print dialog; the block still starts 36 points in and fits one page.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF()));
    };
    QVERIFY(w->menuAction("AblageDrucken"));
    const QList<QList<PdfWord>> pages = pdfPages(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(qAbs(pages.first().first().box.left() - 36) < 2);

    // A cancelled page setup keeps the window's setup.
    const QString before = w->DruckformatStr();
    pdf.pageSetupAnswer = false;
    pdf.onPageSetup = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()));
    };
    // pageSetupAnswer false cancels, so the A3 landscape layout set in the hook is not taken.
    w->pageSetup();
    QCOMPARE(w->DruckformatStr(), before);
}

void TstTextWindow::templatesAppendAndFill()
{
    const QString texts = m_dir.filePath("Texte");
    QVERIFY(QDir().mkpath(texts + "/Vorlagen"));
    // A comma in a name, and a file removed after the list is filled, show that names are used as
    // they stand and that a missing file is reported.
    QVERIFY(writeBytes(texts + "/Vorlagen/d,e.txt", "Liste"));
    QVERIFY(writeBytes(texts + "/Vorlagen/Verbund.rtf", "{\\rtf1\\ansi Sonne im {\\b \\\\vb_00}. Haus}"));
    QVERIFY(writeBytes(texts + "/Vorlagen/weg.txt", "x"));
    m1().paths.PfadAstroTexte = texts;
    TextFenster* w = openFileWindow();
    auto* popup = w->findChild<QComboBox*>("Vorlagen0");
    QVERIFY(popup->isEnabled());
    // All three files are listed, "d,e.txt" first.
    QCOMPARE(popup->count(), 3);
    QCOMPARE(popup->itemText(0), QStringLiteral("d,e.txt"));
    QVERIFY(QFile::remove(texts + "/Vorlagen/weg.txt"));

    typeAtEnd(w, QStringLiteral("Anfang "));
    w->Vorlagen0_Change(QStringLiteral("d,e.txt"));
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Anfang Liste"));
    MessageSink::Recorder recorder;
    w->Vorlagen0_Change(QStringLiteral("weg.txt"));
    // The removed file gives one message and leaves the text as it was.
    QCOMPARE(recorder.shown, QStringList {"Fehler beim Einlesen des Textes."});
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Anfang Liste"));

    // Filled from the chart on screen (the Sun at 95 degrees, equal houses
    // from 0 Aries: house 4), the template's bold kept.
    ChartWindowFixture::openWindow();
    // The template's placeholder is filled from the chart on screen, as the comment above gives
    // it.
    w->Vorlagen0_Change(QStringLiteral("Verbund.rtf"));
    QCOMPARE(w->textfeld()->toPlainText(), QStringLiteral("Anfang ListeSonne im 4. Haus"));
    // The filled value "4" is also kept in m1().texts.vb[0].
    QCOMPARE(m1().texts.vb[0], QStringLiteral("4"));
    QTextCursor at(w->textfeld()->document());
    // The cursor after "Anfang ListeSonne im 4" reads the format of the "4", the filled
    // placeholder, which stays bold as in the template.
    at.setPosition(int(QStringLiteral("Anfang ListeSonne im 4").size()));
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
}

void TstTextWindow::infoBrowserBesideChart()
{
    const QString texts = m_dir.filePath("Infos");
    QVERIFY(QDir().mkpath(texts + "/Konstellationen/Mond"));
    QVERIFY(writeBytes(texts + "/Konstellationen/Sonne.txt", "Sonne im Haus"));
    QVERIFY(writeBytes(texts + "/Konstellationen/Mond/Mond.txt", "Mond"));
    // A hidden file whose name starts with a dot is expected to be left out of the list.
    QVERIFY(writeBytes(texts + "/Konstellationen/.versteckt.txt", "x"));
    m1().paths.PfadAstroTexte = texts;
    Horoskop* chart = ChartWindowFixture::openWindow();
    // The chart is moved and resized so the browser's place beside it can be checked.
    chart->move(40, 30);
    chart->resize(1000, 720);
    QToolButton* infos = ctl<QToolButton>(chart, "BBInfo");
    QVERIFY(infos->isEnabled());
    // An open group-fate text window closes when the browser opens.
    TriggersUi::install(ChartWindowFixture::context().context());
    ChartWindowFixture::addCompanion(WindowSlot::GSPInfo);
    // A group-fate text window is opened through its slot before the browser, to check that the
    // browser closes it.
    QVERIFY(ChartWindowFixture::context().windows().open(WindowSlot::GSPInfo));

    infos->click();
    QCoreApplication::processEvents();
    auto* info = ChartWindowFixture::context().windows().find<Info>(WindowSlot::Info);
    QVERIFY(info && info->isOpen());
    QVERIFY(!m1().windows.isOpen(WindowSlot::GSPInfo));
    QVERIFY(m1().windows.Flg_Info);
    QVERIFY(infos->isChecked());
    // Beside the chart as it stands when the browser opens (a busy machine can deliver
    // the chart's own fitting to the screen after the resize above).
    QCOMPARE(info->pos(), QPoint(chart->x() + chart->width() + 2, chart->y()));
    QCOMPARE(info->height(), chart->height());

    DesignForm* form = DesignForm::of(info);
    QTreeWidget* list = form->get<QTreeWidget>(u"arrayList");
    // Two entries, the folder Mond then Sonne.txt; the hidden file is not listed.
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Mond"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Sonne.txt"));
    list->expandItem(list->topLevelItem(0));
    // Expanding Mond adds no top-level entry; its file appears as its child.
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->childCount(), 1);
    QCOMPARE(list->topLevelItem(0)->child(0)->text(0), QStringLiteral("Mond.txt"));

    // A double-click opens the text in a new text window.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    // The double-click opens the text in the TextFenster slot, with the file's name as title.
    auto* text = ChartWindowFixture::context().windows().find<TextFenster>(WindowSlot::TextFenster);
    QVERIFY(text);
    QCOMPARE(text->textfeld()->toPlainText(), QStringLiteral("Sonne im Haus"));
    QCOMPARE(text->windowTitle(), QStringLiteral("Sonne.txt"));

    // Another folder for as long as it is open; a cancelled choice keeps the list.
    info->selectFolderDialogBtn_Action();
    // The folder hook from init returns an empty path, so the choice counts as cancelled and the
    // list stays.
    QCOMPARE(list->topLevelItemCount(), 2);
    FileChoice asked;
    // The hook now returns the Mond folder and keeps the choice it was given, so its accept label
    // and tool tip can be checked.
    ChartWindowFixture::context().context().dialogs.folder = [&texts, &asked](QWidget*, const FileChoice& choice) {
        asked = choice;
        return texts + "/Konstellationen/Mond";
    };
    info->selectFolderDialogBtn_Action();
    QCOMPARE(asked.acceptLabel, QString::fromUtf8("Auswählen"));
    QCOMPARE(asked.toolTip, QString::fromUtf8("NUR den gewünschten Ordner selektieren"));
    QCOMPARE(form->get<QPushButton>(u"selectFolderDialogBtn")->text(), QStringLiteral("Mond"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Mond.txt"));
    // The other folder lasts only while the browser is open: PfadAstroTexte still holds the first
    // folder.
    QVERIFY(m1().paths.PfadAstroTexte == texts);
    {
        MessageSink::Recorder recorder;
        // A path that does not exist gives one message starting with the load error.
        info->opentxtfile(texts + "/Konstellationen/Alt.rtfd");
        QCOMPARE(recorder.shown.size(), 1);
        QVERIFY(recorder.shown.first().startsWith(QStringLiteral("Fehler beim Einlesen des Textfiles:\n")));
    }

    // "«" closes it: the flag, the button and the slot agree.
    info->BtnClose_Action();
    // Deferred deletes are delivered so the closed browser is gone before its slot and flag are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Info));
    QVERIFY(!m1().windows.Flg_Info);
    QVERIFY(!infos->isChecked());

    // The menu command opens it again; closing the chart window closes it.
    MenuDispatcher::instance().dispatch("ExtrasInfoFenster", chart);
    QCoreApplication::processEvents();
    QVERIFY(m1().windows.isOpen(WindowSlot::Info));
    QVERIFY(infos->isChecked());
    // Closing the chart window also closes the browser and clears Flg_Info.
    ChartWindowFixture::closeChartWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::Info));
    QVERIFY(!m1().windows.Flg_Info);
}

QTEST_MAIN(TstTextWindow)
#include "tst_textwindow.moc"
