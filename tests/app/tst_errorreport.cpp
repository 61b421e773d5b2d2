// The error report: its texts, the mail address and the window.

#include "app/AppStrings.h"
#include "app/ErrorReportMail.h"
#include "app/ui/DesignForm.h"
#include "app/ui/ErrorReportWindow.h"
#include "core/MessageSink.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

// Stands in for the mail program: records the addresses it is given.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to open, in the order it came; tests read its size to count how many
    // mails were started.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by name once the object is registered for the mailto
    // scheme, so openUrl lands here instead of in a real mail program.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// Returns the percent-decoded text after "&body=" in the encoded address, or an empty string when
// there is no body; 6 skips the marker's six characters. Any parameter after the body would be
// taken in too, so this suits addresses that end with the body.
QString bodyOf(const QUrl& url)
{
    const QString encoded = QString::fromLatin1(url.toEncoded());
    const qsizetype at = encoded.indexOf("&body=");
    return at < 0 ? QString() : QUrl::fromPercentEncoding(encoded.mid(at + 6).toLatin1());
}

// A control of the report window by its name.
template <class T> T* control(const win_ReportError* w, QStringView name)
{
    // Finds the child control that the window's design form knows under this name, as the asked
    // type.
    return DesignForm::of(w)->get<T>(name);
}

// Collects the report windows among the top-level widgets; tests count with it, and cleanup
// deletes what it finds.
QList<win_ReportError*> reportWindows()
{
    QList<win_ReportError*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* r = qobject_cast<win_ReportError*>(w))
            out << r;
    }
    return out;
}

}

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    // The mailto handler goes first because a test's MailCatcher lives on that test's stack;
    // deleting leftover report windows keeps the next test's window count at zero.
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler("mailto");
        qDeleteAll(reportWindows());
    }

    void handledExceptionText_data();
    void handledExceptionText();
    void reportNamesNoFolders_data();
    void reportNamesNoFolders();
    void mailAddressIsPercentEncoded();
    void windowShowsReportWithoutFolders();
    void onlyTheTextAreaGrowsWithTheWindow();
    void mailSendsWhatTheUserTyped();
    void withoutMailProgramReportGoesToClipboard();
    void abbruchAndEscapeCloseTheWindow();
    void twoFailuresOpenTwoWindows();
};

// Both rows show the layout: version line, blank line, "type in place" line, blank line, one line
// per stack entry, then a closing line feed. An empty stack leaves a blank line in its place, so
// it yields six line feeds (two after the version, four after the place) and the two-entry row
// seven (2 + 2 + 2 + 1).
void TestErrorReport::handledExceptionText_data()
{
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stack") << QStringList {}
                                 << "Vendrakollo3 Version: 3.18.540\n\nstd::runtime_error in Horoskop.Druck\n\n\n\n";
    QTest::newRow("two entries") << QStringList {"Horoskop.Druck", "App.Event_Open"}
                                 << "Vendrakollo3 Version: 3.18.540\n\nstd::runtime_error in Horoskop.Druck\n\n"
                                    "Horoskop.Druck\nApp.Event_Open\n\n";
}

void TestErrorReport::handledExceptionText()
{
    QFETCH(QStringList, stack);
    QFETCH(QString, expected);
    const QString text
        = ErrorReportMail::handledExceptionText("3.18.540", "std::runtime_error", "Horoskop.Druck", stack);
    QCOMPARE(text, expected);
    // Six lines at least, each ended by a line feed.
    QVERIFY(text.count(u'\n') >= 6);
}

// Each row pairs a text with what withoutPaths must make of it: a file path, whether absolute,
// under the home folder or starting with "./", shrinks to its last name while the rest of the line
// stays; web addresses, words with a slash and text without a path pass unchanged.
void TestErrorReport::reportNamesNoFolders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("database file") << "/srv/daten/anna/VendrakolloDoks/DuvirOV.sdb"
                                   << "DuvirOV.sdb";
    QTest::newRow("home folder") << home + "/Dokumente/Horoskope/Mueller.AAF fehlt"
                                 << "Mueller.AAF fehlt";
    // Only the folder part goes; the offset and address after the library name stay.
    QTest::newRow("library in a stack line") << "#3 /usr/lib/x86_64-linux-gnu/libQt6Core.so.6(+0x1a2b) [0x7f]"
                                             << "#3 libQt6Core.so.6(+0x1a2b) [0x7f]";
    QTest::newRow("relative build folder") << "./build/vendrakollo"
                                           << "vendrakollo";
    QTest::newRow("web address kept") << "siehe https://www.vendrakollo.de/hilfe/fehler"
                                      << "siehe https://www.vendrakollo.de/hilfe/fehler";
    QTest::newRow("words with slash kept") << "und/oder 3/4"
                                           << "und/oder 3/4";
    QTest::newRow("no path") << "std::bad_alloc\n\nVendrakollo3  Version: 3.0.0.0\n"
                             << "std::bad_alloc\n\nVendrakollo3  Version: 3.0.0.0\n";
}

void TestErrorReport::reportNamesNoFolders()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ErrorReportMail::withoutPaths(text), expected);
}

// The expected string shows the encoding: spaces as %20, ä as its UTF-8 bytes %C3%A4, the line
// feed as %0A and the body's & as %26, so it cannot start a new parameter, which bodyOf depends
// on.
void TestErrorReport::mailAddressIsPercentEncoded()
{
    const QUrl url = ErrorReportMail::mailtoUrl(
        "fehler@vendrakollo.de", "Error report for Vendrakollo", QStringLiteral("Fehler in Häuser\n& mehr"));
    QCOMPARE(url.scheme(), "mailto");
    QCOMPARE(QString::fromLatin1(url.toEncoded()),
        "mailto:fehler@vendrakollo.de?subject=Error%20report%20for%20Vendrakollo"
        "&body=Fehler%20in%20H%C3%A4user%0A%26%20mehr");
}

// The window runs the report through path removal: "/opt/vk/bin/vendrakollo(+0x10)" is shown as
// "vendrakollo(+0x10)", the same in ErrorMessage, the label and the editable text area.
void TestErrorReport::windowShowsReportWithoutFolders()
{
    const QString report
        = "std::out_of_range\n\nVendrakollo3  Version: 3.18.540\n/opt/vk/bin/vendrakollo(+0x10)\n\n\n\n";
    auto* w = new win_ReportError(report);
    QCOMPARE(w->windowTitle(), "Report error");
    QVERIFY(control<QLabel>(w, u"ST_Sorry")->text().startsWith("Sorry, but an error occured."));
    const QString shown = "std::out_of_range\n\nVendrakollo3  Version: 3.18.540\nvendrakollo(+0x10)\n\n\n\n";
    QCOMPARE(w->ErrorMessage(), shown);
    QCOMPARE(control<QLabel>(w, u"ST_ErrorMessage")->text(), shown);
    QCOMPARE(control<QPlainTextEdit>(w, u"TA_Report")->toPlainText(), shown);
    QCOMPARE(control<QPushButton>(w, u"PB_email")->text(), "email");
    QCOMPARE(control<QPushButton>(w, u"PushButton1")->text(), "Abbruch");
    // The email button being default is what lets Return send again in mailSendsWhatTheUserTyped.
    QVERIFY(control<QPushButton>(w, u"PB_email")->isDefault());
    // Closing frees the window; abbruchAndEscapeCloseTheWindow relies on this through QPointer.
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
}

// Width is fixed at 523 (minimum equals maximum), height may grow from 312. Resizing to 700 × 412
// keeps width 523 and adds 100 to the height: the text area grows from 145 to 245, both buttons
// move from y 272 to 372, the labels stay. 483 is 523 less a 20 margin each side.
void TestErrorReport::onlyTheTextAreaGrowsWithTheWindow()
{
    auto* w = new win_ReportError("Fehler");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->minimumWidth(), 523);
    QCOMPARE(w->maximumWidth(), 523);
    QCOMPARE(w->minimumHeight(), 312);
    QCOMPARE(control<QPlainTextEdit>(w, u"TA_Report")->geometry(), QRect(20, 104, 483, 145));
    QCOMPARE(control<QPushButton>(w, u"PB_email")->geometry(), QRect(434, 272, 69, 20));

    w->resize(700, 412);
    // A resize of a shown window may only take effect once events run, so the height is polled.
    QTRY_COMPARE(w->height(), 412);
    QCOMPARE(w->width(), 523);
    QCOMPARE(control<QLabel>(w, u"ST_Sorry")->geometry(), QRect(20, 14, 483, 37));
    QCOMPARE(control<QLabel>(w, u"ST_ErrorMessage")->geometry(), QRect(20, 55, 483, 37));
    QCOMPARE(control<QPlainTextEdit>(w, u"TA_Report")->geometry(), QRect(20, 104, 483, 245));
    QCOMPARE(control<QPushButton>(w, u"PushButton1")->geometry(), QRect(342, 372, 80, 20));
    QCOMPARE(control<QPushButton>(w, u"PB_email")->geometry(), QRect(434, 372, 69, 20));
}

void TestErrorReport::mailSendsWhatTheUserTyped()
{
    MailCatcher mail;
    // Routes mailto addresses to the catcher; the handler is removed at the end, before the
    // catcher goes out of scope.
    QDesktopServices::setUrlHandler("mailto", &mail, "open");
    auto* w = new win_ReportError(QStringLiteral("std::bad_alloc\n"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Puts the cursor behind the report so the typed words are appended rather than inserted at
    // the start.
    control<QPlainTextEdit>(w, u"TA_Report")->moveCursor(QTextCursor::End);
    QTest::keyClicks(control<QPlainTextEdit>(w, u"TA_Report"), QStringLiteral("Ich habe gedruckt."));
    QTest::mouseClick(control<QPushButton>(w, u"PB_email"), Qt::LeftButton);

    QCOMPARE(mail.urls.size(), 1);
    const QUrl url = mail.urls.first();
    QVERIFY(url.toEncoded().startsWith(
        "mailto:" + QByteArray(AppStrings::kAppEmail) + "?subject=Error%20report%20for%20Vendrakollo&body="));
    // The body is the text area's content, report and typed words, followed by two line feeds; the
    // window stays open after sending.
    QCOMPARE(bodyOf(url), QStringLiteral("std::bad_alloc\nIch habe gedruckt.\n\n"));
    QVERIFY(w->isVisible());

    // Return presses "email" again.
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(mail.urls.size(), 2);
    QDesktopServices::unsetUrlHandler("mailto");
}

void TestErrorReport::withoutMailProgramReportGoesToClipboard()
{
    QDesktopServices::unsetUrlHandler("mailto");
    // Probes for a mail program with the handler removed; where one opens the address, the
    // clipboard path cannot be reached and the test is skipped.
    if (QDesktopServices::openUrl(QUrl("mailto:probe@example.org")))
        QSKIP("this platform has a mail handler");
    MessageSink::Recorder rec;
    auto* w = new win_ReportError(QStringLiteral("std::bad_alloc\n"));
    control<QPlainTextEdit>(w, u"TA_Report")->setPlainText(QStringLiteral("std::bad_alloc\nBeim Speichern."));
    // With no mail program the email action returns false, puts the text area's current content,
    // not the report it was built with, on the clipboard and shows one message naming the
    // clipboard and the app's mail address.
    QVERIFY(!w->PB_email_Action());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("std::bad_alloc\nBeim Speichern."));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains("Zwischenablage"));
    QVERIFY(rec.shown.first().contains(QString::fromUtf8(AppStrings::kAppEmail)));
}

void TestErrorReport::abbruchAndEscapeCloseTheWindow()
{
    QPointer<win_ReportError> first = new win_ReportError("a");
    first->show();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTest::mouseClick(control<QPushButton>(first, u"PushButton1"), Qt::LeftButton);
    // Delete-on-close frees the window through deleteLater, so the guarded pointer is polled until
    // it turns null.
    QTRY_VERIFY(first.isNull());

    QPointer<win_ReportError> second = new win_ReportError("b");
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    QTest::keyClick(second, Qt::Key_Escape);
    QTRY_VERIFY(second.isNull());
}

void TestErrorReport::twoFailuresOpenTwoWindows()
{
    // Each handled exception opens a window of its own; the first stays open while the second
    // failure is reported.
    QVERIFY(Module_ErrorHandling::HandleException(std::runtime_error("x"), "win_ReportError.Controls.PB_email.Action"));
    QVERIFY(Module_ErrorHandling::HandleException(std::logic_error("y"), "Horoskop.Druck"));
    const QList<win_ReportError*> windows = reportWindows();
    QCOMPARE(windows.size(), 2);
    QStringList firstLines;
    for (win_ReportError* w : windows) {
        QVERIFY(w->isVisible());
        // Section 2 is the third line, "type in place", after the version line and a blank one.
        firstLines << w->ErrorMessage().section(u'\n', 2, 2);
    }
    // Sorted because the order of top-level widgets is not fixed.
    firstLines.sort();
    QCOMPARE(firstLines,
        (QStringList {
            "std::logic_error in Horoskop.Druck", "std::runtime_error in win_ReportError.Controls.PB_email.Action"}));
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
