/*
 * Tests LinkingLabel, a label that opens its own text as an address when it is clicked and shows a
 * link look while the mouse is over it. Every scheme in kSchemes is routed to a UrlRecorder for
 * the whole test, so nothing reaches the system and each test can see what would have been opened.
 * The mouse helper sends mouse events straight to the label. In clicks, each letter of a row's
 * path is one press, move or release, and the row's expected address is compared after the last
 * one. hoverLooks checks the colours of the hover look and that Open fires only once.
 */
#include "core/ui/LinkingLabel.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

// Receives the addresses QDesktopServices would hand to the system.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    // The addresses, in the order they were handed over. init() empties it before each row.
    QList<QUrl> opened;

public slots:
    // Called through QDesktopServices by the slot name "open", so renaming it would break the
    // handler set up in initTestCase.
    void open(const QUrl& url) { opened << url; }
};

// Includes the schemes expected to be refused, so that a wrongly opened address is recorded and
// the row fails, instead of being launched.
static const QStringList kSchemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
    QStringLiteral("file"), QStringLiteral("ftp"), QStringLiteral("javascript")};

// A release is sent with no button held, and a move with the left button held but none changing,
// as in a drag.
static void mouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class TestLinkingLabel : public QObject {
    Q_OBJECT

    UrlRecorder m_recorder;

private slots:
    void initTestCase()
    {
        // Set once for all rows, before the first test runs.
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
    }
    void cleanupTestCase()
    {
        // The handlers are removed so that no later opening in the process is routed to the
        // recorder.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    void init() { m_recorder.opened.clear(); }

    // Mouse paths: p press inside, o move outside, i move inside, r release.
    void clicks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened");
        const QString site = QStringLiteral("https://vendrakollo.example/hilfe");
        // A press and a release inside opens the text as it stands.
        QTest::newRow("click") << site << "pr" << site;
        // With the release after dragging out, nothing opens.
        QTest::newRow("press, drag out, release") << site << "por"
                                                  << "";
        // Moving back in before the release makes the label clickable again, and the address
        // opens.
        QTest::newRow("press, drag out and back, release") << site << "poir" << site;
        QTest::newRow("drag inside") << site << "pir" << site;
        QTest::newRow("http") << "http://vendrakollo.example"
                              << "pr"
                              << "http://vendrakollo.example";
        QTest::newRow("mail") << "mailto:info@vendrakollo.example"
                              << "pr"
                              << "mailto:info@vendrakollo.example";
        // Marks and counters on the chart toolbar are no addresses.
        QTest::newRow("star mark") << "*"
                                   << "pr"
                                   << "";
        // A single digit is not an address and opens nothing.
        QTest::newRow("counter") << "0"
                                 << "pr"
                                 << "";
        // The file, ftp and javascript schemes are refused, even though the test routes them to
        // the recorder.
        QTest::newRow("file") << "file:///etc/passwd"
                              << "pr"
                              << "";
        QTest::newRow("ftp") << "ftp://vendrakollo.example"
                             << "pr"
                             << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "pr"
                                << "";
        // An allowed scheme with nothing after it opens nothing.
        QTest::newRow("http without host") << "http://"
                                           << "pr"
                                           << "";
        QTest::newRow("mailto without address") << "mailto:"
                                                << "pr"
                                                << "";
        // Text in braces is not an address and opens nothing.
        QTest::newRow("placeholder") << "{AppUrl}"
                                     << "pr"
                                     << "";
    }
    void clicks()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QFETCH(QString, opened);
        // The label's text is the address that may be opened.
        LinkingLabel label(text);
        // 120 by 20 pixels, so (130, 5) lies to the right of the label.
        label.resize(120, 20);
        label.show();
        for (const QChar step : path) {
            switch (step.toLatin1()) {
            case 'p':
                // A press inside makes the label clickable.
                mouse(&label, QEvent::MouseButtonPress, {5, 5});
                QVERIFY(label.isClickable());
                break;
            case 'o':
                // Moving outside while pressed takes the clickable state away.
                mouse(&label, QEvent::MouseMove, {130, 5});
                QVERIFY(!label.isClickable());
                break;
            case 'i':
                mouse(&label, QEvent::MouseMove, {120, 20}); // the right and bottom edges count as inside
                QVERIFY(label.isClickable());
                break;
            case 'r':
                // The release is always at (130, 5), outside the label, yet "pr" and "poir" still
                // open. What decides is the clickable state from the last press or move, not where
                // the release happens.
                mouse(&label, QEvent::MouseButtonRelease, {130, 5});
                break;
            }
        }
        // At most one address is expected, and only when the row gives one.
        QCOMPARE(m_recorder.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl> {QUrl(opened)});
        // After every path the label is no longer clickable, and its text colour is back to the
        // one mColorOrig() holds.
        QVERIFY(!label.isClickable());
        QCOMPARE(label.palette().color(label.foregroundRole()), label.mColorOrig());
    }

    // Hovering shows the link look; leaving returns to the colour the label had
    // when it opened, not to one its window gave it later.
    void hoverLooks()
    {
        // The dark red colour is set before the label is first shown.
        LinkingLabel label(QStringLiteral("https://vendrakollo.example"));
        QPalette p = label.palette();
        p.setColor(label.foregroundRole(), Qt::darkRed);
        label.setPalette(p);
        int opens = 0;
        // Counts Open; showing the label emits it once.
        connect(&label, &LinkingLabel::Open, this, [&] { ++opens; });
        label.show();
        QCOMPARE(opens, 1);
        // The first show stores the colour the label has at that moment.
        QCOMPARE(label.mColorOrig(), QColor(Qt::darkRed));

        // A later palette change, made after the colour was stored.
        p.setColor(label.foregroundRole(), Qt::green);
        label.setPalette(p);

        // Entering gives the label an underline and pure blue (0, 0, 255) text.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), label.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&label, &enter);
        QVERIFY(label.font().underline());
        QCOMPARE(label.palette().color(label.foregroundRole()), QColor(0, 0, 255));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QVERIFY(!label.font().underline());
        // Leaving goes back to the stored dark red, not to the green set afterwards.
        QCOMPARE(label.palette().color(label.foregroundRole()), QColor(Qt::darkRed));
        // Hovering opens nothing.
        QVERIFY(m_recorder.opened.isEmpty());

        label.hide();
        label.show();
        // Hiding and showing again does not emit Open a second time.
        QCOMPARE(opens, 1);
    }
};

// QTEST_MAIN runs the private slots. The moc include is needed for the two Q_OBJECT classes
// defined in this file.
QTEST_MAIN(TestLinkingLabel)
#include "tst_linkinglabel.moc"
