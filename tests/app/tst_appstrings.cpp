// Placeholders in captions and labels.

#include "app/AppStrings.h"
#include "app/AppVersion.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QTest>

namespace {

// The short version "3.18" and non-release 540 are fixed; only the long version and the xLong text
// vary between tests.
AppStrings::VersionInfo version(const QString& longVersion, const QString& xLong)
{
    AppStrings::VersionInfo v;
    v.shortVersion = QStringLiteral("3.18");
    v.longVersion = longVersion;
    v.nonRelease = 540;
    v.xLongVersion = xLong;
    return v;
}

void useVersion(const AppStrings::VersionInfo& v)
{
    // The lambda holds its own copy of v, so it returns the same value at each call until another
    // source is set.
    AppStrings::setVersionSource([v] { return v; });
}

}

class TestAppStrings : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so each one starts from the default version. cleanupTestCase hands
    // an empty function to restore the built-in source.
    void init() { useVersion(version("3.18 Vendrakollo", "3.18.540 by Vendrakollo-Team")); }
    void cleanupTestCase() { AppStrings::setVersionSource({}); }

    void replaceInText_data();
    void replaceInText();
    void longVersionAndCopyrightEdges_data();
    void longVersionAndCopyrightEdges();
    void versionIsReadAtEveryReplacement();
    void builtInVersionIsTheProgramsVersion();
    void replaceInWindowTouchesTitleAndLabelsOnly();
};

void TestAppStrings::replaceInText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString url = QString::fromUtf8(AppStrings::kAppURL);
    const QString mail = QString::fromUtf8(AppStrings::kAppEmail);

    QTest::newRow("no brace") << "Horoskop"
                              << "Horoskop";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("brace without placeholder") << "{Unbekannt} {"
                                               << "{Unbekannt} {";
    QTest::newRow("chart title") << "{AppName}: Septar"
                                 << "Vendrakollo3: Septar";
    QTest::newRow("about title") << QStringLiteral("über {AppName}") << QStringLiteral("über Vendrakollo3");
    QTest::newRow("twice") << "{AppName}/{AppName}"
                           << "Vendrakollo3/Vendrakollo3";
    // {AppVersion} and {AppVersion_Short} both give the short version and the non-release number
    // joined by a dot: "3.18" and 540 give "3.18.540".
    QTest::newRow("version") << "{AppVersion}"
                             << "3.18.540";
    QTest::newRow("short version") << "{AppVersion_Short}"
                                   << "3.18.540";
    // The long version is cut at its first blank ("3.18 Vendrakollo" becomes "3.18"). Then ".540"
    // and " by VK-Team" are appended, whatever the xLong text says.
    QTest::newRow("long version") << "{AppVersion_Long}"
                                  << "3.18.540 by VK-Team";
    QTest::newRow("copyright") << "{AppCopyright}" << QStringLiteral("© Vendrakollo-Team");
    // Placeholder names match in any letter case.
    QTest::newRow("URL in another case") << "{AppUrl}" << url;
    QTest::newRow("e-mail in upper case") << "({APPEMAIL})"
                                          << "(" + mail + ")";
    QTest::newRow("all in one label") << "{AppName} {AppVersion} {AppURL}"
                                      << "Vendrakollo3 3.18.540 " + url;
}

void TestAppStrings::replaceInText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString before = text;
    QCOMPARE(AppStrings::ReplaceAppStrings(text), expected);
    // The input string is left unchanged; the replaced text is only returned.
    QCOMPARE(text, before);
}

void TestAppStrings::longVersionAndCopyrightEdges_data()
{
    QTest::addColumn<QString>("longVersion");
    QTest::addColumn<QString>("xLong");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("copyright");
    // Edge cases: a long version without a blank is kept whole, an empty one leaves only ".540 by
    // VK-Team", and an xLong without " by " yields "©" alone.
    QTest::newRow("long version without blank") << "3.18b7"
                                                << "3.18.540 by Anna"
                                                << "3.18b7.540 by VK-Team" << QStringLiteral("© Anna");
    QTest::newRow("empty long version") << ""
                                        << "3.18.540 by Anna"
                                        << ".540 by VK-Team" << QStringLiteral("© Anna");
    QTest::newRow("long version text without by") << "3.18"
                                                  << "3.540"
                                                  << "3.18.540 by VK-Team" << QStringLiteral("©");
}

void TestAppStrings::longVersionAndCopyrightEdges()
{
    QFETCH(QString, longVersion);
    QFETCH(QString, xLong);
    QFETCH(QString, longText);
    QFETCH(QString, copyright);
    useVersion(version(longVersion, xLong));
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppVersion_Long}"), longText);
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppCopyright}"), copyright);
}

void TestAppStrings::versionIsReadAtEveryReplacement()
{
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppVersion}"), "3.18.540");
    // The source is asked again at every replacement, so a new source shows at once: "3.19" and 1
    // give "3.19.1".
    AppStrings::VersionInfo v = version("3.19", "3.19.1 by Anna");
    v.shortVersion = "3.19";
    v.nonRelease = 1;
    useVersion(v);
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppVersion}"), "3.19.1");
}

void TestAppStrings::builtInVersionIsTheProgramsVersion()
{
    // An empty function falls back to the program's own version texts.
    AppStrings::setVersionSource({});
    AppVersion::DoVersion();
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppVersion}"), AppVersion::current().xShort_Version);
    QCOMPARE(AppStrings::ReplaceAppStrings("{AppCopyright}"),
        QStringLiteral("© ") + QString::fromUtf8(AppVersion::kAuthorLine));
}

void TestAppStrings::replaceInWindowTouchesTitleAndLabelsOnly()
{
    QWidget window;
    window.setWindowTitle("{AppName}: Horoskop");
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("{AppVersion_Long}");
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* pageLabel = new QLabel("{AppCopyright}", page);
    tabs->addTab(page, "{AppName}");
    auto* group = new QGroupBox("{AppName}");
    auto* groupLabel = new QLabel("{AppURL}", group);
    auto* edit = new QLineEdit("{AppName}");
    auto* area = new QPlainTextEdit("{AppName}");
    auto* button = new QPushButton("{AppName}");
    button->setToolTip("{AppName}");
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(tabs), static_cast<QWidget*>(group),
             static_cast<QWidget*>(edit), static_cast<QWidget*>(area), static_cast<QWidget*>(button)})
        layout->addWidget(w);

    // The window overload replaces placeholders in the window title and in QLabel texts, including
    // labels nested in tab pages and group boxes. Tab texts, group titles, edits, button captions
    // and tooltips are left as they are.
    AppStrings::ReplaceAppStrings(&window);
    QCOMPARE(window.windowTitle(), "Vendrakollo3: Horoskop");
    QCOMPARE(label->text(), "3.18.540 by VK-Team");
    QCOMPARE(pageLabel->text(), QStringLiteral("© Vendrakollo-Team"));
    QCOMPARE(groupLabel->text(), QString::fromUtf8(AppStrings::kAppURL));
    QCOMPARE(tabs->tabText(0), "{AppName}");
    QCOMPARE(group->title(), "{AppName}");
    QCOMPARE(edit->text(), "{AppName}");
    QCOMPARE(area->toPlainText(), "{AppName}");
    QCOMPARE(button->text(), "{AppName}");
    QCOMPARE(button->toolTip(), "{AppName}");

    // A second pass changes nothing, because the replaced texts hold no placeholders.
    AppStrings::ReplaceAppStrings(&window);
    QCOMPARE(window.windowTitle(), "Vendrakollo3: Horoskop");
    QCOMPARE(label->text(), "3.18.540 by VK-Team");
}

QTEST_MAIN(TestAppStrings)
#include "tst_appstrings.moc"
