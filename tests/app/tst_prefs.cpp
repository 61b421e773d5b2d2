// The preferences store: file reading rules, saving, typed values and window
// positions.

#include "app/NamedStrings.h"
#include "app/PreferenceX.h"
#include "core/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QTest>

using Entries = QMap<QString, QString>;

namespace {

// A marker text instead of an empty array, so a file that cannot be opened never matches an
// expected empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when every byte was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Entries entriesOf(const NamedStrings& s)
{
    Entries out;
    // Copies the store into a QMap of key to stored text, so whole contents compare in one
    // QCOMPARE.
    for (const QString& k : s.keys())
        out.insert(k, s.Value(k));
    return out;
}

// Stores a text in its file form, TABs separating list elements.
void setRaw(NamedStrings& s, const QString& key, const QString& fileForm)
{
    // Set joins list elements with TAB, so splitting here stores fileForm as written, as long as
    // it holds no line break.
    s.Set(key, fileForm.split(u'\t'));
}

// Restores the default locale at the end of a test.
struct LocaleGuard {
    // Copied when the guard is built, before the test changes the default, and set back in the
    // destructor even when a check returns early.
    QLocale saved;
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

}

class TestPrefs : public QObject {
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test folders, so PreferencesFile and Prefs stay away from
    // the user's own preferences.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void readingRules_data();
    void readingRules();
    void keysCompareWithoutCase();
    void missingFileLeavesStoreEmptyAndSaveCreatesIt();
    void saveWritesOneLinePerEntry();
    void saveFailureReturnsFalseAndKeepsOldFile();
    void longValueIsCutWhenReadAndFileKeptUntilSave();
    void unreadableFileIsCopiedBeforeItIsReplaced();
    void setterKeepsEveryEntryOnOneLine_data();
    void setterKeepsEveryEntryOnOneLine();
    void emptyValuesRemoveTheKey();
    void typedValuesRoundTripThroughFile();
    void numbersWrittenWithPointUnderGermanLocale();
    void numbersReadWithPointOrComma_data();
    void numbersReadWithPointOrComma();
    void typedGetters_data();
    void typedGetters();
    void listGettersResizeOrLeaveUnchanged();
    void folderItems();
    void windowPositionIsStoredNoSmallerThanMinimum();
    void windowPositionKeepsTitleBarOnScreen_data();
    void windowPositionKeepsTitleBarOnScreen();
    void windowMovesBackToStoredPlace();
    void preferencesFileName_data();
    void preferencesFileName();
    void oneStoreForTheRun();
};

void TestPrefs::readingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Entries>("expected");

    // Each row is the file's bytes and the entries expected after Read. Keys match without case,
    // and the last line for a key wins and keeps its own spelling of the key.
    QTest::newRow("later line replaces earlier, other case")
        << QByteArray("flg_GSP\tTrue\nFlg_GSP\tFalse\n") << Entries {{"Flg_GSP", "False"}};
    QTest::newRow("line without TAB removes earlier entry")
        << QByteArray("Signatur\tAnna\nSignatur\nP_Size\t30\n") << Entries {{"P_Size", "30"}};
    QTest::newRow("nothing after TAB removes earlier entry")
        << QByteArray("Signatur\tAnna\nSignatur\t\n") << Entries {};
    QTest::newRow("empty line and leading TAB skipped") << QByteArray("\n\tx\tTrue\nA\t1\n") << Entries {{"A", "1"}};
    QTest::newRow("CR LF line ends") << QByteArray("A\t1\r\nB\t2\r\n") << Entries {{"A", "1"}, {"B", "2"}};
    QTest::newRow("lone CR line ends") << QByteArray("A\t1\rB\t2") << Entries {{"A", "1"}, {"B", "2"}};
    QTest::newRow("list value read whole with empty elements")
        << QByteArray("L\ta\t\tb\t\n") << Entries {{"L", "a\t\tb\t"}};
    QTest::newRow("blanks belong to key and value")
        << QByteArray("K \tv\nK\t v\n") << Entries {{"K ", "v"}, {"K", " v"}};
    QTest::newRow("UTF-8 text") << QByteArray("ArtStr\tm\xc3\xa4nnlich\n")
                                << Entries {{"ArtStr", QStringLiteral("männlich")}};
    QTest::newRow("empty file") << QByteArray() << Entries {};
    // A value of exactly kMaxValueLength characters is kept whole. The next row shows that a
    // longer value loses only its end and that the line after it is still read.
    const QByteArray longest(NamedStrings::kMaxValueLength, 'x');
    QTest::newRow("value of the longest length kept")
        << QByteArray("S\t" + longest + "\n") << Entries {{"S", QString::fromLatin1(longest)}};
    QTest::newRow("longer value cut") << QByteArray("S\t" + longest + "yz\nA\t1\n")
                                      << Entries {{"S", QString::fromLatin1(longest)}, {"A", "1"}};
    // "\xf0\x9d\x93\x90" is one letter of two UTF-16 units across the limit.
    QTest::newRow("cut not inside a surrogate pair")
        << QByteArray("S\t" + longest.left(NamedStrings::kMaxValueLength - 1) + "\xf0\x9d\x93\x90\n")
        << Entries {{"S", QString::fromLatin1(longest.left(NamedStrings::kMaxValueLength - 1))}};
}

void TestPrefs::readingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(Entries, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    QVERIFY(writeAll(path, file));
    // Recorder collects the messages sent to the sink while it lives; a readable file must show
    // none.
    MessageSink::Recorder rec;
    NamedStrings s;
    QVERIFY(s.Read(path));
    QCOMPARE(entriesOf(s), expected);
    QVERIFY(rec.shown.isEmpty());
}

void TestPrefs::keysCompareWithoutCase()
{
    NamedStrings s;
    s.Set("PfadDuvirOV", "/x/DuvirOV.sdb");
    QString v;
    // A lookup in another letter case finds the entry.
    QVERIFY(s.Get("PfadDuvirOv", v));
    QCOMPARE(v, "/x/DuvirOV.sdb");
    // A third spelling replaces the one entry instead of adding a second.
    s.Set("pfadduvirov", "/y.sdb");
    QCOMPARE(s.count(), 1);
    QCOMPARE(s.Value("PFADDUVIROV"), "/y.sdb");
}

void TestPrefs::missingFileLeavesStoreEmptyAndSaveCreatesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vendrakollo3 Preferences2.txt");
    MessageSink::Recorder rec;
    NamedStrings s;
    s.Set("A", "1");
    // A failed Read also drops entries set before it, so count goes from 1 to 0.
    QVERIFY(!s.Read(path));
    QCOMPARE(s.count(), 0);
    // The message names the file by its name alone, without its folder.
    QCOMPARE(rec.shown, QStringList {"Das File: Vendrakollo3 Preferences2.txt konnte nicht gefunden werden."});
    s.Set("P_Size", "30");
    // Save with no argument writes to the path of the last Read and creates the file, holding only
    // what was set after the failed read.
    QVERIFY(s.Save());
    QCOMPARE(readAll(path), QByteArray("P_Size\t30\n"));
}

void TestPrefs::saveWritesOneLinePerEntry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    NamedStrings s;
    // An empty store still creates the file, with no bytes.
    QVERIFY(s.Save(path));
    QCOMPARE(readAll(path), QByteArray());
    // A list is written as its elements joined by TAB, with leading blanks kept; text is written
    // as UTF-8 with LF line ends.
    s.Set("Rhythmen", QStringList {"  1 G", "  1 J"});
    s.Set("Signatur", QStringLiteral("Grüße"));
    QVERIFY(s.Save());
    QCOMPARE(readAll(path),
        QByteArray("Rhythmen\t  1 G\t  1 J\nSignatur\tGr\xc3\xbc\xc3\x9f"
                   "e\n"));
}

void TestPrefs::saveFailureReturnsFalseAndKeepsOldFile()
{
    QTemporaryDir dir;
    // A regular file where the folder of the preferences file should be.
    const QString blocker = dir.filePath("blocker");
    QVERIFY(writeAll(blocker, "x"));
    // The folder part of this path is a regular file, so p.txt cannot be created.
    const QString path = blocker + "/p.txt";
    MessageSink::Recorder rec;
    NamedStrings s;
    s.Set("A", "1");
    QVERIFY(!s.Save(path));
    // The path, then why.
    QCOMPARE(s.lastError(),
        QStringLiteral("Das Textfile kann nicht erstellt werden: \n") + QDir::toNativeSeparators(path)
            + QStringLiteral("\n\nDen Ordner gibt es nicht mehr."));
    QCOMPARE(rec.shown, QStringList {s.lastError()});
    // A failed save keeps the entries in memory.
    QCOMPARE(s.Value("A"), "1");
    // The same failure for the same entries is shown once; after a change again.
    QVERIFY(!s.Save());
    QCOMPARE(rec.shown.size(), 1);
    s.Set("B", "2");
    QVERIFY(!s.Save());
    QCOMPARE(rec.shown.size(), 2);

    // A store that was never read or saved has no path, so Save() fails and still sets lastError.
    NamedStrings none;
    QVERIFY(!none.Save());
    QVERIFY(!none.lastError().isEmpty());

    // Told already at the start that the folder takes no file: a missing file
    // and each failed save fail quietly, with the reason kept.
    rec.shown.clear();
    NamedStrings told;
    told.setUnwritableTold(true);
    // The missing file fails Read without a message.
    QVERIFY(!told.Read(path));
    told.Set("A", "1");
    QVERIFY(!told.Save());
    QVERIFY(told.lastError().startsWith("Das Textfile kann nicht erstellt werden"));
    QCOMPARE(rec.shown, QStringList());
}

void TestPrefs::longValueIsCutWhenReadAndFileKeptUntilSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    // A 10 MiB value between two short lines.
    const QByteArray file = "P_Size\t30\nSignatur\t" + QByteArray(10 * 1024 * 1024, 's') + "\nFlg_GSP\tTrue\n";
    QVERIFY(writeAll(path, file));
    MessageSink::Recorder rec;
    NamedStrings s;
    QVERIFY(s.Read(path));
    // Only the value in memory is cut: the next line is still read, nothing is shown, and the file
    // stays byte for byte the same until Save.
    QCOMPARE(s.Value("Signatur"), QString(NamedStrings::kMaxValueLength, u's'));
    QCOMPARE(s.Value("Flg_GSP"), "True");
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(readAll(path), file);
    QVERIFY(s.Save());
    // 10 bytes for "P_Size\t30\n", 9 for "Signatur\t", the cut value, 1 for its LF and 13 for
    // "Flg_GSP\tTrue\n": the file now holds the cut value instead of 10 MiB.
    QCOMPARE(readAll(path).size(), qsizetype(10 + 9 + NamedStrings::kMaxValueLength + 1 + 13));
}

void TestPrefs::unreadableFileIsCopiedBeforeItIsReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    // Not UTF-8: "männlich" in Latin-1.
    const QByteArray old("ArtStr\tm\xe4nnlich\nP_Size\t32\n");
    QVERIFY(writeAll(path, old));
    MessageSink::Recorder rec;
    NamedStrings s;
    // Read returns false and shows one message for bytes that are not UTF-8, yet keeps what it
    // could read: P_Size is 32.
    QVERIFY(!s.Read(path));
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(s.Value("P_Size"), "32");
    s.Set("P_Size", "30");
    QVERIFY(s.Save());
    // Before it replaces a file it could not read, Save copies the old bytes to path + ".bak" and
    // reports that name through keptCopy.
    QCOMPARE(s.keptCopy(), path + ".bak");
    QCOMPARE(readAll(path + ".bak"), old);
    QVERIFY(readAll(path).contains("P_Size\t30\n"));
    // One copy is enough: the next save does not make another.
    QVERIFY(s.Save());
    QVERIFY(!QFile::exists(path + ".bak2"));
}

void TestPrefs::setterKeepsEveryEntryOnOneLine_data()
{
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QString>("stored");
    // A TAB inside a text becomes one blank, and CR and LF each become one, so CR LF gives two.
    // TABs between list elements stay as separators, and two empty elements leave a lone TAB
    // instead of removing the key.
    QTest::newRow("TAB in a text") << QStringList {"a\tb"} << "a b";
    QTest::newRow("CR LF in a text") << QStringList {"Zeile 1\r\nZeile 2"} << "Zeile 1  Zeile 2";
    QTest::newRow("LF in a list element") << QStringList {"x", "y\nz"} << "x\ty z";
    QTest::newRow("two empty texts") << QStringList {"", ""} << "\t";
}

void TestPrefs::setterKeepsEveryEntryOnOneLine()
{
    QFETCH(QStringList, elements);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    NamedStrings s;
    s.Set("K", elements);
    // A key after K shows that K's value did not run into another line once the file is read back.
    s.Set("After", "1");
    QCOMPARE(s.Value("K"), stored);
    QVERIFY(s.Save(dir.filePath("p.txt")));
    // A store built with a path reads that file.
    NamedStrings back(dir.filePath("p.txt"));
    QCOMPARE(back.Value("K"), stored);
    QCOMPARE(back.Value("After"), "1");
}

void TestPrefs::emptyValuesRemoveTheKey()
{
    NamedStrings s;
    s.Set("Signatur", "Anna");
    s.Set("Signatur", QString());
    QVERIFY(!s.contains("Signatur"));
    s.Set("L", QStringList {"a"});
    s.Set("L", QStringList {});
    QVERIFY(!s.contains("L"));
    // A list of one empty element counts as empty and removes the key, unlike a list of two.
    s.Set("L", QStringList {""});
    QVERIFY(!s.contains("L"));
    s.Set("D", QList<double> {});
    QVERIFY(!s.contains("D"));
    // false is stored as "False" and keeps the key; only empty values remove it.
    s.Set("B", false);
    QCOMPARE(s.Value("B"), "False");
    s.Clear("B");
    QString v = "unchanged";
    // Get on a missing key returns false and leaves its output untouched.
    QVERIFY(!s.Get("B", v));
    QCOMPARE(v, "unchanged");
}

void TestPrefs::typedValuesRoundTripThroughFile()
{
    LocaleGuard guard;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.txt");
    const QString folder = dir.filePath(QStringLiteral("Dokumente/Ä Texte"));
    {
        // Written under German and read under the C locale, so a number round-trips only if its
        // file form is the same under both.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        NamedStrings s;
        s.Set("Text", QStringLiteral("Wasserburg am Inn"));
        s.Set("Bool", true);
        s.Set("BoolFalse", false);
        s.Set("Int", qint64(-100));
        s.Set("Double", 3.5);
        s.Set("Colour", QColor(0x04, 0xAD, 0x05));
        s.Set("Folder", QFileInfo(folder));
        s.Set("Texts", QStringList {"", "PelvarinNormal", ""});
        s.Set("Ints", QList<qint64> {1, 50, 100, 80});
        // Singles are read back into a QList<double>; 0.5 and 2.0 are exact in float, so the
        // compare holds.
        s.Set("Singles", QList<float> {0.5f, 2.0f});
        s.Set("Doubles", QList<double> {0.3, 7, 6, 3.5, 4, 4, 3});
        s.Set("Bools", QList<bool> {true, false, true});
        QVERIFY(s.Save(path));
    }
    QLocale::setDefault(QLocale::c());
    const NamedStrings s(path);
    QString text;
    bool b = false, bf = true;
    qint64 i = 0;
    double d = 0;
    QColor c;
    QFileInfo f;
    QStringList texts;
    QList<qint64> ints;
    QList<double> singles, doubles;
    QList<bool> bools;
    QVERIFY(s.Get("Text", text) && s.Get("Bool", b) && s.Get("BoolFalse", bf) && s.Get("Int", i));
    QVERIFY(s.Get("Double", d) && s.Get("Colour", c) && s.Get("Folder", f) && s.Get("Texts", texts));
    QVERIFY(s.Get("Ints", ints) && s.Get("Singles", singles) && s.Get("Doubles", doubles) && s.Get("Bools", bools));
    QCOMPARE(text, "Wasserburg am Inn");
    QCOMPARE(b, true);
    QCOMPARE(bf, false);
    QCOMPARE(i, -100);
    QCOMPARE(d, 3.5);
    QCOMPARE(c, QColor(0x04, 0xAD, 0x05));
    // Colours are stored as six upper-case hex digits of red, green and blue: 0x04, 0xAD, 0x05
    // give "04AD05".
    QCOMPARE(s.Value("Colour"), "04AD05");
    // Compared as absolute paths; the folder need not exist.
    QCOMPARE(f.absoluteFilePath(), QFileInfo(folder).absoluteFilePath());
    QCOMPARE(texts, (QStringList {"", "PelvarinNormal", ""}));
    QCOMPARE(ints, (QList<qint64> {1, 50, 100, 80}));
    QCOMPARE(singles, (QList<double> {0.5, 2.0}));
    QCOMPARE(doubles, (QList<double> {0.3, 7, 6, 3.5, 4, 4, 3}));
    QCOMPARE(bools, (QList<bool> {true, false, true}));
}

void TestPrefs::numbersWrittenWithPointUnderGermanLocale()
{
    LocaleGuard guard;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    NamedStrings s;
    s.Set("A", 3.5);
    s.Set("B", 30.0);
    s.Set("C", QList<double> {0.3, 1440, -2.25});
    // Numbers use a point under any default locale, and whole values drop the fraction: 30.0 gives
    // "30".
    QCOMPARE(s.Value("A"), "3.5");
    QCOMPARE(s.Value("B"), "30");
    QCOMPARE(s.Value("C"), "0.3\t1440\t-2.25");
}

void TestPrefs::numbersReadWithPointOrComma_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");
    // A lone comma counts as the decimal sign ("7,5" is 7.5); with both point and comma, both
    // groupings shown give 1234.5.
    QTest::newRow("point") << "7.5" << 7.5;
    QTest::newRow("comma") << "7,5" << 7.5;
    QTest::newRow("whole number") << "30" << 30.0;
    QTest::newRow("negative comma") << "-0,0004" << -0.0004;
    QTest::newRow("German grouping") << "1.234,5" << 1234.5;
    QTest::newRow("English grouping") << "1,234.5" << 1234.5;
    QTest::newRow("exponent") << "1e-05" << 1e-05;
}

void TestPrefs::numbersReadWithPointOrComma()
{
    QFETCH(QString, stored);
    QFETCH(double, expected);
    NamedStrings s;
    s.Set("N", stored);
    double v = 0;
    QVERIFY(s.Get("N", v));
    QCOMPARE(v, expected);
}

void TestPrefs::typedGetters_data()
{
    // The variable starts as `before`; `after` is what the getter leaves in it.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");

    // Only "true" in any letter case gives true; "Yes" or "1" sets false instead of leaving the
    // variable. An empty stored text removes the key, so the variable keeps true.
    QTest::newRow("bool TRUE") << "TRUE" << QVariant(false) << QVariant(true);
    QTest::newRow("bool Yes is false") << "Yes" << QVariant(true) << QVariant(false);
    QTest::newRow("bool 1 is false") << "1" << QVariant(true) << QVariant(false);
    QTest::newRow("bool missing") << "" << QVariant(true) << QVariant(true);
    // Integers are read as numbers and cut toward zero: 7.9 gives 7, -2.5 gives -2, "31,8" gives
    // 31. Text that is no number, or lies beyond qint64, leaves 30.
    QTest::newRow("integer 7.9 truncated") << "7.9" << QVariant(qint64(0)) << QVariant(qint64(7));
    QTest::newRow("integer -2.5 truncated") << "-2.5" << QVariant(qint64(0)) << QVariant(qint64(-2));
    QTest::newRow("integer 31,8 truncated") << "31,8" << QVariant(qint64(30)) << QVariant(qint64(31));
    QTest::newRow("integer not a number") << "abc" << QVariant(qint64(30)) << QVariant(qint64(30));
    QTest::newRow("integer beyond 64 bits") << "1e30" << QVariant(qint64(30)) << QVariant(qint64(30));
    // A double that is not a number or is infinite leaves 7.0.
    QTest::newRow("double not a number") << "sieben" << QVariant(7.0) << QVariant(7.0);
    QTest::newRow("double infinite") << "inf" << QVariant(7.0) << QVariant(7.0);
    // A colour needs exactly six hex digits in either case; five digits or a letter beyond F
    // leaves black.
    QTest::newRow("colour lower case") << "ff0010" << QVariant(QColor(Qt::black)) << QVariant(QColor(255, 0, 16));
    QTest::newRow("colour yellow") << "ffff00" << QVariant(QColor(Qt::black)) << QVariant(QColor(255, 255, 0));
    QTest::newRow("colour five digits") << "FF001" << QVariant(QColor(Qt::black)) << QVariant(QColor(Qt::black));
    QTest::newRow("colour beyond F") << "FF001G" << QVariant(QColor(Qt::black)) << QVariant(QColor(Qt::black));
}

void TestPrefs::typedGetters()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    NamedStrings s;
    s.Set("K", stored);
    // Chooses the getter overload by the type of before, so one table serves four getters; each
    // case starts from before and checks what Get left.
    switch (before.typeId()) {
    case QMetaType::Bool: {
        bool v = before.toBool();
        s.Get("K", v);
        QCOMPARE(v, after.toBool());
        break;
    }
    case QMetaType::LongLong: {
        qint64 v = before.toLongLong();
        s.Get("K", v);
        QCOMPARE(v, after.toLongLong());
        break;
    }
    case QMetaType::Double: {
        double v = before.toDouble();
        s.Get("K", v);
        QCOMPARE(v, after.toDouble());
        break;
    }
    case QMetaType::QColor: {
        QColor v = before.value<QColor>();
        s.Get("K", v);
        QCOMPARE(v, after.value<QColor>());
        break;
    }
    default:
        QFAIL("type not covered");
    }
}

void TestPrefs::listGettersResizeOrLeaveUnchanged()
{
    NamedStrings s;
    setRaw(s, "Three", "1\t2\t3");
    // A list getter replaces the whole list, so five nines become three numbers.
    QList<qint64> ints {9, 9, 9, 9, 9};
    QVERIFY(s.Get("Three", ints));
    QCOMPARE(ints, (QList<qint64> {1, 2, 3}));
    QVERIFY(!s.Get("Missing", ints));
    QCOMPARE(ints, (QList<qint64> {1, 2, 3}));

    setRaw(s, "Mixed", "0.3\tsieben\t6");
    QList<double> orbs {0.3, 7, 6};
    // One element that is no number fails the whole Get and leaves every element, not just the bad
    // one.
    QVERIFY(!s.Get("Mixed", orbs));
    QCOMPARE(orbs, (QList<double> {0.3, 7, 6}));

    s.Set("TwoEmpty", QStringList {"", ""});
    QStringList texts {"x"};
    // Two empty elements come back as two empty strings, not as an empty list.
    QVERIFY(s.Get("TwoEmpty", texts));
    QCOMPARE(texts, (QStringList {"", ""}));

    setRaw(s, "Bools", "True\t\tfalse\tTRUE");
    QList<bool> bools;
    QVERIFY(s.Get("Bools", bools));
    // An empty element reads as false and "TRUE" as true.
    QCOMPARE(bools, (QList<bool> {true, false, false, true}));
}

void TestPrefs::folderItems()
{
    NamedStrings s;
    s.Set("Folder", QFileInfo("/tmp/Vendrakollo Texte"));
    // A folder is stored as the Base64 of its path bytes.
    QCOMPARE(s.Value("Folder"), QString::fromLatin1(QByteArray("/tmp/Vendrakollo Texte").toBase64()));
    s.Set("Folder", QFileInfo());
    QVERIFY(!s.contains("Folder"));

    s.Set("Broken", "%%%");
    QFileInfo f("/tmp");
    // Text that is not valid Base64 still returns true but replaces "/tmp" with an empty path.
    QVERIFY(s.Get("Broken", f));
    QVERIFY(f.filePath().isEmpty());
}

void TestPrefs::windowPositionIsStoredNoSmallerThanMinimum()
{
    NamedStrings s;
    // The key is the name plus "_LeftTopWidthHeight". Values below the minimum are raised: left 0
    // to 1, top 20 to 50, width 60 to 100, height 40 to 80. A larger rectangle is stored
    // unchanged.
    s.SetWindowRect("Horoskop", QRect(0, 20, 60, 40));
    QCOMPARE(s.Value("Horoskop_LeftTopWidthHeight"), "1\t50\t100\t80");
    s.SetWindowRect("Horoskop", QRect(300, 200, 916, 690));
    QCOMPARE(s.Value("Horoskop_LeftTopWidthHeight"), "300\t200\t916\t690");
}

void TestPrefs::windowPositionKeepsTitleBarOnScreen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("expected");
    // A window that would pass the right or bottom edge moves in: x = 1440 - 800 = 640, y = 900 -
    // 300 = 600. One larger than the screen starts at its left or top edge, and negative places go
    // to the screen's corner, (100, 50) for the moved screen.
    const QRect screen(0, 0, 1440, 900);
    QTest::newRow("on screen stays") << "300\t200\t916\t690" << screen << QPoint(300, 200);
    QTest::newRow("right edge pulled in") << "2000\t100\t800\t600" << screen << QPoint(640, 100);
    QTest::newRow("bottom edge pulled in") << "100\t800\t400\t300" << screen << QPoint(100, 600);
    QTest::newRow("wider than screen starts at left edge") << "100\t100\t2000\t600" << screen << QPoint(0, 100);
    QTest::newRow("taller than screen starts at top edge") << "100\t100\t400\t1200" << screen << QPoint(100, 0);
    QTest::newRow("negative place raised") << "-300\t-40\t400\t300" << screen << QPoint(0, 0);
    QTest::newRow("screen not at origin") << "0\t0\t400\t300" << QRect(100, 50, 1024, 768) << QPoint(100, 50);
    QTest::newRow("number with comma") << "300,0\t200\t916\t690" << screen << QPoint(300, 200);
}

void TestPrefs::windowPositionKeepsTitleBarOnScreen()
{
    QFETCH(QString, stored);
    QFETCH(QRect, screen);
    QFETCH(QPoint, expected);
    NamedStrings s;
    setRaw(s, "Horoskop_LeftTopWidthHeight", stored);
    // The lower-case name finds the key stored as "Horoskop".
    const std::optional<QPoint> pos = s.StoredWindowPos("horoskop", screen);
    QVERIFY(pos.has_value());
    QCOMPARE(*pos, expected);
}

void TestPrefs::windowMovesBackToStoredPlace()
{
    NamedStrings s;
    QWidget w;
    w.resize(200, 100);
    w.move(120, 80);
    s.SetWindowPos("Ort suchen", &w);
    QWidget again;
    again.resize(300, 150);
    // The window moves to the stored place but keeps its own size: 300 by 150, not the stored 200
    // by 100.
    QVERIFY(s.GetWindowPos("Ort suchen", &again));
    QCOMPARE(again.pos(), QPoint(120, 80));
    QCOMPARE(again.size(), QSize(300, 150));

    // Missing, short or no window: nothing moves.
    QWidget other;
    other.move(10, 60);
    QVERIFY(!s.GetWindowPos("Septar", &other));
    setRaw(s, "Septar_LeftTopWidthHeight", "100\t100\t300");
    // Three numbers are too few: the call fails and the window stays at (10, 60).
    QVERIFY(!s.GetWindowPos("Septar", &other));
    QCOMPARE(other.pos(), QPoint(10, 60));
    // A null window is refused on reading and stores nothing on writing.
    QVERIFY(!s.GetWindowPos("Septar", static_cast<QWidget*>(nullptr)));
    s.SetWindowPos("Leer", static_cast<const QWidget*>(nullptr));
    QVERIFY(!s.contains("Leer_LeftTopWidthHeight"));
}

void TestPrefs::preferencesFileName_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("fileNameLength");
    // " Preferences2.txt" has 17 characters: 12 + 17 = 29 and 238 + 17 = 255. From 239 the
    // 6-character " Prefs" is used (239 + 6 = 245, 249 + 6 = 255); from 250 there is no suffix,
    // and longer names are cut to 255.
    QTest::newRow("program name") << 0 << " Preferences2.txt" << 29;
    QTest::newRow("238 characters") << 238 << " Preferences2.txt" << 255;
    QTest::newRow("239 characters") << 239 << " Prefs" << 245;
    QTest::newRow("249 characters") << 249 << " Prefs" << 255;
    QTest::newRow("250 characters") << 250 << "" << 250;
    QTest::newRow("300 characters cut") << 300 << "" << 255;
}

void TestPrefs::preferencesFileName()
{
    QFETCH(int, nameLength);
    QFETCH(QString, suffix);
    QFETCH(int, fileNameLength);
    // nameLength 0 selects the real program name.
    const QString name = nameLength == 0 ? QStringLiteral("Vendrakollo3") : QString(nameLength, u'n');
    const QString file = QFileInfo(PreferenceX::PreferencesFile(name)).fileName();
    QCOMPARE(file.size(), fileNameLength);
    QVERIFY(file.endsWith(suffix));
    if (nameLength == 0)
        QCOMPARE(file, "Vendrakollo3 Preferences2.txt");

    MessageSink::Recorder rec;
    // An empty name still gives a file name, the bare suffix, and shows one error.
    QCOMPARE(QFileInfo(PreferenceX::PreferencesFile(QString())).fileName(), " Preferences2.txt");
    QCOMPARE(rec.shown, QStringList {"Error - Preferences.File was called with an empty application name."});
}

void TestPrefs::oneStoreForTheRun()
{
    const QString path = PreferenceX::PreferencesFile("Vendrakollo3");
    // The file is removed so the first Prefs() call finds none.
    QFile::remove(path);
    // ResetPrefs drops the shared store, so the next Prefs() reads the file again.
    PreferenceX::ResetPrefs();
    MessageSink::Recorder rec;
    NamedStrings& first = PreferenceX::Prefs();
    QCOMPARE(rec.shown, QStringList {"Das File: Vendrakollo3 Preferences2.txt konnte nicht gefunden werden."});
    // Each later call returns the same object.
    QCOMPARE(&PreferenceX::Prefs(), &first);
    first.Set("Signatur", "Praxis Sonnenweg");
    QVERIFY(first.Save());
    QVERIFY(QFile::exists(path));

    PreferenceX::ResetPrefs();
    // After a reset the store comes from the saved file, and since the file now exists no further
    // message is shown.
    QCOMPARE(PreferenceX::Prefs().Value("Signatur"), "Praxis Sonnenweg");
    QCOMPARE(rec.shown.size(), 1);
    // Leaves neither a shared store nor a file for later tests.
    PreferenceX::ResetPrefs();
    QFile::remove(path);
}

QTEST_MAIN(TestPrefs)
#include "tst_prefs.moc"
