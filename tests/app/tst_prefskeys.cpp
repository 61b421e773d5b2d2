// The preference keys: every key reaches its setting and only its setting,
// saved files read back, short lists and unusable numbers from a file, the help
// addresses and the preferences template.

#include "app/PrefKeys.h"
#include "app/PreferenceX.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Entries = QMap<QString, QString>;

namespace {

ChartState startupState()
{
    ChartState s;
    // A fixed date, so each call gives the same state.
    applyStartupValues(s, QDate(2024, 3, 21));
    return s;
}

// Every setting of the key table in its saved form, by saved key.
Entries savedForms(const ChartState& state)
{
    NamedStrings prefs;
    // store writes every setting of the key table into a fresh store; its texts give one map of
    // the whole state to compare.
    PrefKeys::store(prefs, state);
    Entries out;
    for (const QString& k : prefs.keys())
        out.insert(k, prefs.Value(k));
    return out;
}

ChartState readInto(ChartState state, const QString& fileText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(fileText.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    PrefKeys::read(NamedStrings(path), state);
    return state;
}

// A usable value of the key's kind that differs from the start-up value.
QString otherValue(const PrefKeys::Key& key, const QString& startup)
{
    // Element count of the start-up value: 0 when empty, else its TABs plus 1.
    const qsizetype n = startup.isEmpty() ? 0 : startup.count(u'\t') + 1;
    // One element more than the start-up list, so the value differs and needs no padding: start-up
    // "a\tb" (n = 2) gives three elements.
    const auto list = [n](const QString& element) { return QStringList(n + 1, element).join(u'\t'); };
    switch (key.kind) {
    case PrefKeys::Kind::Text:
        // Each text names its own key, so text settings get different values.
        return QStringLiteral("Wert für ") + QString::fromLatin1(key.saveKey);
    case PrefKeys::Kind::Boolean:
        // Booleans flip, and integers switch between 2 and 3, so neither equals its start-up
        // value.
        return startup == "True" ? "False" : "True";
    case PrefKeys::Kind::Integer:
        return startup == "2" ? "3" : "2";
    case PrefKeys::Kind::Double:
        // "9.5" and "123ABC" are already in the form store writes, so rows can compare them
        // directly.
        return "9.5";
    case PrefKeys::Kind::Colour:
        return "123ABC";
    case PrefKeys::Kind::TextList:
        return list(QStringLiteral("Eintrag"));
    case PrefKeys::Kind::BooleanList:
        return list("False");
    case PrefKeys::Kind::DoubleList:
        return list("1.5");
    }
    return QString();
}

}

class TestPrefKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keyTableHasEveryKeyOnce();
    void fileWithOneKeyLeavesEveryOtherSetting_data();
    void fileWithOneKeyLeavesEveryOtherSetting();
    void savedFileReadsBackEverySetting();
    void shortListsArePaddedFromStartupValues_data();
    void shortListsArePaddedFromStartupValues();
    void unusableNumbersAreIgnored_data();
    void unusableNumbersAreIgnored();
    void helpAddressesComeFromPfade();
    void templateHoldsEveryKeyWithItsStartupValue();
    void prefsSaveReportsAFileThatCannotBeWritten();
};

void TestPrefKeys::keyTableHasEveryKeyOnce()
{
    const QList<PrefKeys::Key> keys = PrefKeys::keys();
    // The per-kind counts below add up to these 58 keys.
    QCOMPARE(keys.size(), 58);
    QMap<PrefKeys::Kind, int> perKind;
    QSet<QString> seen;
    QStringList otherCase;
    for (const PrefKeys::Key& k : keys) {
        ++perKind[k.kind];
        const QString read = QString::fromLatin1(k.readKey);
        const QString saved = QString::fromLatin1(k.saveKey);
        // Read keys must differ even without case, since the store finds keys without case.
        QVERIFY2(!seen.contains(read.toCaseFolded()), k.readKey);
        seen.insert(read.toCaseFolded());
        // Each read key equals its save key apart from letter case; the ten that differ are listed
        // below.
        QCOMPARE(read.toCaseFolded(), saved.toCaseFolded());
        if (read != saved)
            otherCase << saved;
    }
    QCOMPARE(perKind.value(PrefKeys::Kind::Text), 8);
    QCOMPARE(perKind.value(PrefKeys::Kind::Boolean), 11);
    QCOMPARE(perKind.value(PrefKeys::Kind::Integer), 9);
    QCOMPARE(perKind.value(PrefKeys::Kind::Double), 1);
    QCOMPARE(perKind.value(PrefKeys::Kind::Colour), 17);
    QCOMPARE(perKind.value(PrefKeys::Kind::TextList), 10);
    QCOMPARE(perKind.value(PrefKeys::Kind::BooleanList), 1);
    QCOMPARE(perKind.value(PrefKeys::Kind::DoubleList), 1);
    QCOMPARE(otherCase,
        (QStringList {"Flg_AL", "Flg_Axes", "Flg_GSP", "Flg_HausNrn", "Flg_HorArt", "Flg_Pplus", "Flg_RR",
            "Flg_sMondKn", "PfadDuvirOV", "PfadDuvirOVBkup"}));
}

void TestPrefKeys::fileWithOneKeyLeavesEveryOtherSetting_data()
{
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("value");
    const Entries startup = savedForms(startupState());
    for (const PrefKeys::Key& k : PrefKeys::keys()) {
        const QString saved = QString::fromLatin1(k.saveKey);
        // One row per key, named by its save key, with a value unlike its start-up value.
        QTest::newRow(k.saveKey) << saved << otherValue(k, startup.value(saved));
    }
}

void TestPrefKeys::fileWithOneKeyLeavesEveryOtherSetting()
{
    QFETCH(QString, savedKey);
    QFETCH(QString, value);
    // The file has the key in its saved letter case; reading passes the other
    // case for ten keys.
    const ChartState after = readInto(startupState(), savedKey + '\t' + value + '\n');
    // The whole start-up state with only this key replaced; any other setting changed by reading
    // it shows in the compare.
    Entries expected = savedForms(startupState());
    expected.insert(savedKey, value);
    QCOMPARE(savedForms(after), expected);
}

void TestPrefKeys::savedFileReadsBackEverySetting()
{
    const Entries startup = savedForms(startupState());
    QString file;
    for (const PrefKeys::Key& k : PrefKeys::keys())
        file += QString::fromLatin1(k.readKey) + '\t' + otherValue(k, startup.value(k.saveKey)) + '\n';
    const ChartState changed = readInto(startupState(), file);
    const Entries changedForms = savedForms(changed);
    // All 58 settings come through.
    QCOMPARE(changedForms.size(), 58);

    QTemporaryDir dir;
    NamedStrings prefs;
    PrefKeys::store(prefs, changed);
    QVERIFY(prefs.Save(dir.filePath("p.txt")));
    QFile saved(dir.filePath("p.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The saved file uses the save keys' spelling; each of these ten must begin a line after an
    // LF.
    for (const char* key : {"Flg_AL", "Flg_Axes", "Flg_GSP", "Flg_HausNrn", "Flg_HorArt", "Flg_Pplus", "Flg_RR",
             "Flg_sMondKn", "PfadDuvirOV", "PfadDuvirOVBkup"})
        QVERIFY2(text.contains('\n' + QString::fromLatin1(key) + '\t'), key);

    ChartState back = startupState();
    // Reading the saved file back gives the same settings, so store and read agree for every key.
    PrefKeys::read(NamedStrings(dir.filePath("p.txt")), back);
    QCOMPARE(savedForms(back), changedForms);
}

void TestPrefKeys::shortListsArePaddedFromStartupValues_data()
{
    QTest::addColumn<QString>("fileLine");
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("savedForm");

    // A short list keeps its elements and takes the rest from the start-up list: Orbis starts as
    // 0.3 7 6 3.5 4 4 3, so five numbers get 4 and 3 added. A longer list stays whole, and a
    // negative orb takes the start-up value at its place (-7 becomes 7).
    QTest::newRow("Orbis of five numbers") << "Orbis\t0.5\t8\t7\t4\t5"
                                           << "Orbis"
                                           << "0.5\t8\t7\t4\t5\t4\t3";
    QTest::newRow("Orbis of eight numbers kept whole") << "Orbis\t1\t2\t3\t4\t5\t6\t7\t8"
                                                       << "Orbis"
                                                       << "1\t2\t3\t4\t5\t6\t7\t8";
    QTest::newRow("negative orb keeps its start-up value") << "Orbis\t0.3\t-7\t6\t3.5\t4\t4\t3"
                                                           << "Orbis"
                                                           << "0.3\t7\t6\t3.5\t4\t4\t3";
    QTest::newRow("Fonts of one") << "Fonts\tArial"
                                  << "Fonts"
                                  << "Arial\tPelvarinNormal\t";
    // Two values plus ten start-up True give twelve elements.
    QTest::newRow("ChkB of two") << "ChkB\tFalse\tFalse"
                                 << "ChkB"
                                 << QStringList {"False", "False"}.join('\t') + QString("\tTrue").repeated(10);
    QTest::newRow("Plz of one") << "Plz\tz"
                                << "Plz"
                                << "z\tb\tc\td\te\tf\tg\th\ti\tj\tn\to\tm";
    // An empty first element stays empty instead of taking its start-up value.
    QTest::newRow("Konst of two") << "Konst\t\t9"
                                  << "Konst"
                                  << "\t9\t4\t3\t5";
    QTest::newRow("Rhythmen of one") << "Rhythmen\t  7 J"
                                     << "Rhythmen"
                                     << "  7 J\t" + defaultRhythmList().mid(1).join('\t');
}

void TestPrefKeys::shortListsArePaddedFromStartupValues()
{
    QFETCH(QString, fileLine);
    QFETCH(QString, savedKey);
    QFETCH(QString, savedForm);
    const ChartState after = readInto(startupState(), fileLine + '\n');
    QCOMPARE(savedForms(after).value(savedKey), savedForm);
}

void TestPrefKeys::unusableNumbersAreIgnored_data()
{
    QTest::addColumn<QString>("fileLine");
    QTest::addColumn<QString>("savedKey");
    QTest::addColumn<QString>("savedForm");

    // A value the setting does not accept leaves its start-up value: SetEphem 7 and -1 keep 1
    // while 3 is taken.
    QTest::newRow("SetEphem 7") << "SetEphem\t7"
                                << "SetEphem"
                                << "1";
    QTest::newRow("SetEphem -1") << "SetEphem\t-1"
                                 << "SetEphem"
                                 << "1";
    QTest::newRow("SetEphem 3 taken") << "SetEphem\t3"
                                      << "SetEphem"
                                      << "3";
    // Rhythmus must be above zero and may use a comma: "0,5" is saved as "0.5", while 0, -3,5 and
    // an empty value keep 7.
    QTest::newRow("Rhythmus 0") << "Rhythmus\t0"
                                << "Rhythmus"
                                << "7";
    QTest::newRow("Rhythmus negative with comma") << "Rhythmus\t-3,5"
                                                  << "Rhythmus"
                                                  << "7";
    QTest::newRow("Rhythmus with comma taken") << "Rhythmus\t0,5"
                                               << "Rhythmus"
                                               << "0.5";
    QTest::newRow("Rhythmus nothing after TAB") << "Rhythmus\t"
                                                << "Rhythmus"
                                                << "7";
    QTest::newRow("Flg_PlsFakt 3") << "Flg_PlsFakt\t3"
                                   << "Flg_PlsFakt"
                                   << "0";
    QTest::newRow("PrtMStart beyond the presets") << "PrtMStart\t5"
                                                  << "PrtMStart"
                                                  << "0";
    QTest::newRow("PrtMStart last preset taken") << "PrtMStart\t4"
                                                 << "PrtMStart"
                                                 << "4";
    // P_Size 0 and text keep 30; "31,8" is cut to 31.
    QTest::newRow("P_Size 0") << "P_Size\t0"
                              << "P_Size"
                              << "30";
    QTest::newRow("P_Size not a number") << "P_Size\tgroß"
                                         << "P_Size"
                                         << "30";
    QTest::newRow("P_Size 31,8 truncated") << "P_Size\t31,8"
                                           << "P_Size"
                                           << "31";
    QTest::newRow("HsNrnFntSize negative") << "HsNrnFntSize\t-8"
                                           << "HsNrnFntSize"
                                           << "8";
    // 1e12 lies beyond int, so 360 stays.
    QTest::newRow("EphemTyp beyond int") << "EphemTyp\t1e12"
                                         << "EphemTyp"
                                         << "360";
    QTest::newRow("Flg_Rahmen of a print preset taken") << "Flg_Rahmen\t-100"
                                                        << "Flg_Rahmen"
                                                        << "-100";
    // Five digits keep the start-up FFFFF8; a lower-case colour is taken and saved in upper case.
    QTest::newRow("colour of five digits") << "ColorFenster\tFFFF0"
                                           << "ColorFenster"
                                           << "FFFFF8";
    QTest::newRow("colour in lower case taken") << "ColorFenster\tffff00"
                                                << "ColorFenster"
                                                << "FFFF00";
}

void TestPrefKeys::unusableNumbersAreIgnored()
{
    QFETCH(QString, fileLine);
    QFETCH(QString, savedKey);
    QFETCH(QString, savedForm);
    const ChartState after = readInto(startupState(), fileLine + '\n');
    QCOMPARE(savedForms(after).value(savedKey), savedForm);
}

void TestPrefKeys::helpAddressesComeFromPfade()
{
    // The first four Pfade elements set the four help addresses in order.
    const ChartState withPfade
        = readInto(startupState(), "Pfade\thttp://orte\thttp://zonen\thttp://sommer\thttp://laender\t\t\t\n");
    QCOMPARE(withPfade.paths.hilfeOrte, "http://orte");
    QCOMPARE(withPfade.paths.hilfeZeitzonen, "http://zonen");
    QCOMPARE(withPfade.paths.hilfeSommerzeiten, "http://sommer");
    QCOMPARE(withPfade.paths.hilfeLaenderAbk, "http://laender");

    // Without the key the addresses come from the start-up list (seven empty entries).
    const ChartState without = readInto(startupState(), "P_Size\t30\n");
    QCOMPARE(without.paths.Pfade, QStringList(7));
    QCOMPARE(without.paths.hilfeLaenderAbk, QString());

    // A list of two entries sets two addresses and reads nothing beyond.
    ChartState shortList = startupState();
    // With Pfade cleared there are no start-up elements to pad from, so the file's two entries are
    // all the list holds.
    shortList.paths.Pfade.clear();
    const QString laender = shortList.paths.hilfeLaenderAbk;
    shortList = readInto(shortList, "Pfade\thttp://orte\thttp://zonen\n");
    QCOMPARE(shortList.paths.hilfeOrte, "http://orte");
    QCOMPARE(shortList.paths.hilfeZeitzonen, "http://zonen");
    QCOMPARE(shortList.paths.hilfeSommerzeiten, "http://");
    // The fourth address keeps the value it had before reading.
    QCOMPARE(shortList.paths.hilfeLaenderAbk, laender);
}

void TestPrefKeys::templateHoldsEveryKeyWithItsStartupValue()
{
    // VK_TEST_SOURCE_DIR is a build-time macro; the template lies two folders up, under resources.
    const QString path = QStringLiteral(VK_TEST_SOURCE_DIR) + "/../../resources/Vendrakollo Preferences.txt";
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Each save key must begin a line: the first line or one after an LF.
    for (const PrefKeys::Key& k : PrefKeys::keys())
        QVERIFY2(text.startsWith(QString::fromLatin1(k.saveKey) + '\t')
                || text.contains('\n' + QString::fromLatin1(k.saveKey) + '\t'),
            k.saveKey);

    // Reading the template must give the start-up state, apart from the two choices below.
    const ChartState fromTemplate = readInto(startupState(), text);
    Entries expected = savedForms(startupState());
    // Choices of the template: the ephemeris set that ships with the program and
    // the four help addresses.
    expected.insert("SetEphem", "3");
    // Pfade is copied from the result, so only its size and its four addresses are checked below.
    expected.insert("Pfade", fromTemplate.paths.Pfade.join('\t'));
    QCOMPARE(savedForms(fromTemplate), expected);
    QCOMPARE(fromTemplate.paths.Pfade.size(), 7);
    for (int i = 0; i < 4; ++i)
        QVERIFY(fromTemplate.paths.Pfade.at(i).startsWith("https://"));
    // The fourth help address is Pfade element 3.
    QCOMPARE(fromTemplate.paths.hilfeLaenderAbk, fromTemplate.paths.Pfade.at(3));
}

void TestPrefKeys::prefsSaveReportsAFileThatCannotBeWritten()
{
    const QString folder = PlatformPaths::preferences();
    // The parent is created and the folder removed, so the test starts with no preferences.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QDir(folder).removeRecursively();
    // The shared store is dropped and the chart state goes back to start-up values, as at program
    // start.
    PreferenceX::ResetPrefs();
    MessageSink::Recorder rec;
    resetChartState();
    applyStartupValues(m1(), QDate(2024, 3, 21));

    // A file where the preferences folder should be: nothing can be written.
    {
        // An empty file at the folder path blocks creating anything inside it.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QVERIFY(Module1::PrefsGet());
    m1().sizes.P_Size = 32;
    // The save fails, yet the shared store already holds 32 and the last message is the create
    // error.
    QVERIFY(!Module1::PrefsSave());
    QCOMPARE(PreferenceX::Prefs().Value("P_Size"), "32");
    QVERIFY(rec.shown.last().startsWith("Das Textfile kann nicht erstellt werden: "));

    QVERIFY(QFile::remove(folder));
    // With the blocker gone, the same store saves, and a fresh start reads P_Size 32 back.
    QVERIFY(Module1::PrefsSave());
    PreferenceX::ResetPrefs();
    resetChartState();
    applyStartupValues(m1(), QDate(2024, 3, 21));
    QVERIFY(Module1::PrefsGet());
    QCOMPARE(m1().sizes.P_Size, 32);

    // Clears the shared store, chart state and folder for later tests.
    PreferenceX::ResetPrefs();
    resetChartState();
    QDir(folder).removeRecursively();
}

QTEST_MAIN(TestPrefKeys)
#include "tst_prefskeys.moc"
