/*
 * Tests the About window as the application reaches it, through the window registry, the menu
 * dispatcher and the preferences. The tests cover version-text building, placeholder replacement
 * in its controls, one instance per menu command, closing with Return or Escape, centring and
 * restoring the position, the menu caption, and labels that fit on one line. initTestCase points
 * the XDG config location at a temporary directory and resets the preferences before the context
 * is built, so no stored position exists at the start. cleanup closes the window and flushes
 * deferred deletes, so each test opens a fresh instance.
 */
#include "app/AppStrings.h"
#include "app/AppVersion.h"
#include "app/PreferenceX.h"
#include "app/ui/About.h"
#include "app/ui/App.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"

#include "support/TestContext.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void versionTexts_data();
    void versionTexts();
    void placeholdersReplaced();
    void menuCommandShowsOneInstance();
    void returnAndEscapeClose_data();
    void returnAndEscapeClose();
    void centredWithoutStoredPosition_data();
    void centredWithoutStoredPosition();
    void reopensWhereItWasClosed();
    void menuCaptionAfterStartup();
    void textsFitTheirLabels();

private:
    // The open About window, or a new one (as the menu command does).
    About* openAbout() { return qobject_cast<About*>(m_context->windows().open(WindowSlot::About)); }
    // A control of the window by its name.
    template <class T> static T* control(const About* w, QStringView name) { return DesignForm::of(w)->get<T>(name); }

    // Lives for the whole run, so the preferences written by every test stay in one temporary
    // directory.
    QTemporaryDir m_home;
    std::unique_ptr<TestContext> m_context;
};

void TestAbout::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Must be set before the preferences are reset and the context is made, so settings under the
    // XDG config location land in the temporary directory.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    PreferenceX::ResetPrefs();
    AppVersion::DoVersion();
    m_context = std::make_unique<TestContext>();
    m_context->reset();
}

void TestAbout::cleanup()
{
    m_context->windows().close(WindowSlot::About);
    // Closing deletes the window later; processing DeferredDelete here destroys it now, so the
    // next test's openAbout builds a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAbout::versionTexts_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("bug");
    QTest::addColumn<int>("nonRelease");
    QTest::addColumn<QString>("shortText");
    QTest::newRow("3.18.540") << 3 << 18 << 540 << "3.18.540";
    QTest::newRow("zeros") << 3 << 0 << 0 << "3.0.0";
}

void TestAbout::versionTexts()
{
    QFETCH(int, major);
    QFETCH(int, bug);
    QFETCH(int, nonRelease);
    QFETCH(QString, shortText);
    // The short text is major, bug and nonRelease joined by dots (3, 0, 0 gives "3.0.0"). The long
    // text appends " by " and the author, and the bug and non-release texts are the plain numbers.
    const AppVersionTexts t = AppVersion::makeVersionTexts(major, bug, nonRelease, QStringLiteral("Autor"));
    QCOMPARE(t.xShort_Version, shortText);
    QCOMPARE(t.xLong_Version, shortText + QStringLiteral(" by Autor"));
    QCOMPARE(t.xBug_Version, QString::number(bug));
    QCOMPARE(t.xNonRelease_Version, QString::number(nonRelease));
}

void TestAbout::placeholdersReplaced()
{
    About* w = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("über Vendrakollo3"));
    QCOMPARE(w->size(), QSize(467, 513));
    QCOMPARE(control<QLabel>(w, u"txtAppName1")->text(), QStringLiteral("Vendrakollo3"));
    QCOMPARE(control<QLabel>(w, u"txtAppVersion")->text(), AppStrings::ReplaceAppStrings(QStringLiteral("{AppVersion_Long}")));
    QVERIFY(control<QLabel>(w, u"txtAppInfo")->text().startsWith(QStringLiteral("©")));
    QCOMPARE(control<QLabel>(w, u"txtAppInfo")->text(), AppStrings::AppCopyright());
    QCOMPARE(control<LinkingLabel>(w, u"txtAppInfo1")->text(), QString::fromLatin1(AppStrings::kAppURL));
    const QString note = control<QTextEdit>(w, u"txtlog")->toPlainText();
    QVERIFY(note.contains(QString::fromLatin1(AppStrings::kAppEmail)));
    QVERIFY(control<QTextEdit>(w, u"txtlog")->isReadOnly());
    // Any brace left in a label means a placeholder was not replaced.
    for (const QLabel* label : w->findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(QLatin1Char('{')), qPrintable(label->text()));
    QVERIFY(!note.contains(QLatin1Char('{')));
    QCOMPARE(control<QPushButton>(w, u"BtnClose")->text(), QStringLiteral("schliessen"));
    // The registry's slot holds the very window that was opened.
    QCOMPARE(m1().windows.Fenster[WindowSlot::About].data(), w);
}

void TestAbout::menuCommandShowsOneInstance()
{
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AppAbout"), nullptr));
    About* first = m_context->windows().find<About>(WindowSlot::About);
    QVERIFY(first && first->isVisible());
    // A second menu command must reuse the visible window, not add one.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AppAbout"), nullptr));
    QCOMPARE(m_context->windows().find<About>(WindowSlot::About), first);
}

void TestAbout::returnAndEscapeClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("escape") << int(Qt::Key_Escape);
}

void TestAbout::returnAndEscapeClose()
{
    QFETCH(int, key);
    QPointer<About> w = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::keyClick(w, Qt::Key(key));
    // Right after the key press, the window must already be gone or at least hidden. Its deletion
    // is only awaited below.
    QVERIFY(!w || !w->isVisible());
    QVERIFY(m1().windows.Fenster[WindowSlot::About].isNull() || !w->isVisible());
    QTRY_VERIFY(w.isNull()); // closing ends the instance
}

void TestAbout::reopensWhereItWasClosed()
{
    About* w = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->move(120, 90);
    // The position is read back after moving, because the window system may adjust it.
    const QPoint placed = w->pos();
    w->close();
    QTRY_VERIFY(m1().windows.Fenster[WindowSlot::About].isNull());
    // Closing stores the geometry in the preferences under a key ending in _LeftTopWidthHeight,
    // which the reopened window reads.
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("über Vendrakollo_LeftTopWidthHeight")));

    About* again = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QCOMPARE(again->pos(), placed);
}

void TestAbout::centredWithoutStoredPosition_data()
{
    QTest::addColumn<bool>("overChart");
    QTest::newRow("on the screen") << false;
    QTest::newRow("on the chart window") << true;
}

void TestAbout::centredWithoutStoredPosition()
{
    QFETCH(bool, overChart);
    // Removing the stored geometry makes the window fall back to centring.
    PreferenceX::Prefs().Clear(About::positionKey() + QStringLiteral("_LeftTopWidthHeight"));
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::unique_ptr<AppWindow> chart;
    if (overChart) {
        // A stand-in of the chart window, off the screen's centre and large
        // enough for the window to stay inside the screen when centred on it.
        chart = std::make_unique<AppWindow>(WindowSlot::Horoskop, QString());
        chart->setGeometry(area.left() + 30, area.top() + 20, area.width() - 100, area.height() - 80);
        chart->show();
        // Over the chart window, the expected centre is that window's frame, not the screen's
        // available area.
        area = chart->frameGeometry();
    }
    About* w = openAbout();
    QVERIFY(w->isVisible());
    const QPoint off = w->frameGeometry().center() - area.center();
    // Up to 2 pixels of combined x and y offset are allowed for rounding odd sizes.
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

void TestAbout::menuCaptionAfterStartup()
{
    App::instance()->startupServices().setAboutCaption();
    // After setAboutCaption, the menu entry shows the title with the app name filled in and "..."
    // appended.
    QCOMPARE(Menueleiste1().action(QStringLiteral("AppAbout"))->text(), QStringLiteral("über Vendrakollo3..."));
}

void TestAbout::textsFitTheirLabels()
{
    // Name, version, copyright and the whole web address on one line each,
    // inside the fixed window.
    About* w = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->size(), QSize(467, 513));
    const QRect inside = w->centralWidget()->rect();
    for (QLabel* label : {control<QLabel>(w, u"txtAppName1"), control<QLabel>(w, u"txtAppVersion"), control<QLabel>(w, u"txtAppInfo"), control<QLabel>(w, u"txtAppInfo1")}) {
        const QString text = label->text();
        QVERIFY2(!text.isEmpty() && !text.contains(u'{'), qPrintable(label->objectName()));
        // One line, with no newline and no word wrap, so the width check below decides whether the
        // text is cut.
        QVERIFY2(!text.contains(u'\n') && !label->wordWrap(), qPrintable(label->objectName()));
        const QFontMetrics fm(label->font());
        QVERIFY2(fm.horizontalAdvance(text) <= label->width(),
            qPrintable(QStringLiteral("%1: %2 > %3")
                           .arg(label->objectName())
                           .arg(fm.horizontalAdvance(text))
                           .arg(label->width())));
        QVERIFY2(fm.height() <= label->height(), qPrintable(label->objectName()));
        // The whole label rectangle must lie within the central widget's area.
        QVERIFY2(inside.contains(label->geometry()), qPrintable(label->objectName()));
    }
    QCOMPARE(control<LinkingLabel>(w, u"txtAppInfo1")->text(), QString::fromLatin1(AppStrings::kAppURL));
    QVERIFY(control<LinkingLabel>(w, u"txtAppInfo1")->text().startsWith(QStringLiteral("https://")));
}

int main(int argc, char* argv[])
{
    // App is built here instead of using QTEST_MAIN, because the tests use App::instance() and its
    // startup services.
    App app(argc, argv);
    TestAbout t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_about.moc"
