// The AAF exchange file without windows: the writer's exact bytes, the zone and
// summer-hours fields, the refusals before anything is written, the reading of
// old and damaged files, what a read puts into the chart state, and write/read
// round trips.
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "tables/AafCodec.h"
#include "tables/AafExchange.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(AafRecord)

namespace {

// The birth record of the writer's reference file.
EingRecord annaMuster()
{
    EingRecord e;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Anna");
    e[EingField::NachName] = QStringLiteral("Muster");
    e[EingField::GebDatum] = QStringLiteral("05.03.1950");
    e[EingField::GebZeit] = QStringLiteral("14:30:00");
    e[EingField::OrtName] = QStringLiteral("Berlin");
    e[EingField::OrtBreite] = QStringLiteral("52.31.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("13.24.00 O");
    e[EingField::Land] = QStringLiteral("DE");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::JulDatum] = QStringLiteral("2433346,0625");
    e[EingField::Quelle] = QStringLiteral("Geburtsurkunde");
    e[EingField::Kommentar] = QString();
    return e;
}

const QByteArray kAnnaFile = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r"
                             "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r"
                             "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";

// A file of an older version: Julian day with a decimal comma (six position
// fields), a Julian-calendar date, a comment of two lines, local mean time.
const QByteArray kOldFile = "#A93:Beispiel,Karl,09,12.03.1500 jul,06:15:00,Augsburg,DE\r"
                            "#B93:2269003,72986111,48n22:00,10e54:00,0he44,*\r"
                            "#COM:Zeile eins\rZeile zwei\r#SRC:Kirchenbuch\r#ZNAM:LMT\r";

AafRecord annaRecord()
{
    return Aaf::fromEntry(annaMuster()).record;
}

// The position line of a written record.
QString positionLine(const AafRecord& r)
{
    const AafResult<QByteArray> out = Aaf::aafEncode(r);
    if (!out)
        return QStringLiteral("fehlerhaft: ") + out.error->field;
    return QString::fromUtf8(out.value).split(u'\r').value(1);
}

}

class TestAafCodec : public QObject {
    Q_OBJECT

private slots:
    void writerReferenceFile_data();
    void writerReferenceFile();
    void positionLineFields_data();
    void positionLineFields();
    void zoneOffsets_data();
    void zoneOffsets();
    void writerRefusesBeforeWriting_data();
    void writerRefusesBeforeWriting();
    void entryRecordForTheWriter();
    void commentLines();
    void oldSixFieldFile();
    void readIntoChartState();
    void damagedFiles_data();
    void damagedFiles();
    void lineEndsAndCommentHash();
    void roundTrips_data();
    void roundTrips();
    void startFolder();
};

void TestAafCodec::writerReferenceFile_data()
{
    QTest::addColumn<QString>("julDatum");
    QTest::newRow("Julian day with decimal comma (engine reply)") << QStringLiteral("2433346,0625");
    QTest::newRow("Julian day with decimal point (computation)") << QStringLiteral("2433346.0625");
}

void TestAafCodec::writerReferenceFile()
{
    QFETCH(QString, julDatum);
    EingRecord e = annaMuster();
    e[EingField::JulDatum] = julDatum;
    const Aaf::Prepared p = Aaf::fromEntry(e);
    QVERIFY(!p.commasReplaced);
    const AafResult<QByteArray> out = Aaf::aafEncode(p.record);
    QVERIFY(out);
    QCOMPARE(out.value, kAnnaFile);
    QCOMPARE(Aaf::fileName(p.record, 0), QStringLiteral("Muster_Anna_0.AAF"));
}

void TestAafCodec::positionLineFields_data()
{
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("zz");
    QTest::addColumn<QString>("sz");
    QTest::addColumn<QString>("tail"); // latitude to last field
    const QString n = QStringLiteral("52.31.00 N");
    const QString o = QStringLiteral("13.24.00 O");
    QTest::newRow("UT with summer hours: local-time mark") << n << o << "UT 0" << "1" << "52n31:00,13e24:00,0hw00,*";
    QTest::newRow("MEZ with summer hours") << n << o << "MEZ -1" << "1" << "52n31:00,13e24:00,1he00,1";
    QTest::newRow("summer hours lose their sign") << n << o << "MEZ -1" << "-1" << "52n31:00,13e24:00,1he00,1";
    QTest::newRow("empty summer hours are 0") << n << o << "MEZ -1" << "" << "52n31:00,13e24:00,1he00,0";
    QTest::newRow("half summer hour, comma or point") << n << o << "EST 5" << "0,5" << "52n31:00,13e24:00,5hw00,0.5";
    QTest::newRow("half hour east") << n << o << "X -5,5" << "0" << "52n31:00,13e24:00,5he30,0";
    QTest::newRow("local mean time") << n << o << "LMT -0,8933" << "0" << "52n31:00,13e24:00,0he54,*";
    QTest::newRow("59.994 minutes carry into the hour") << n << o << "X 0,9999" << "0" << "52n31:00,13e24:00,1hw00,0";
    QTest::newRow("south and west, zeros kept")
        << "33.52.00 S" << "073.58.30 W" << "EST 5" << "0" << "33s52:00,073w58:30,5hw00,0";
    QTest::newRow("two blanks before the word, E for east")
        << "48.03.25  N" << "012.14.16 E" << "MEZ -1" << "0" << "48n03:25,012e14:16,1he00,0";
}

void TestAafCodec::positionLineFields()
{
    QFETCH(QString, breite);
    QFETCH(QString, laenge);
    QFETCH(QString, zz);
    QFETCH(QString, sz);
    QFETCH(QString, tail);
    AafRecord r = annaRecord();
    r.OrtBreite = breite;
    r.OrtLaenge = laenge;
    r.ZZ = zz;
    r.SZ = sz;
    QCOMPARE(positionLine(r), QStringLiteral("#B93:2433346.0625,") + tail);
}

void TestAafCodec::zoneOffsets_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("offset"); // empty: refused
    QTest::newRow("whole hours east") << "1he00" << "-1";
    QTest::newRow("zero") << "0hw00" << "0";
    QTest::newRow("half hour west") << "5hw30" << "5,50";
    QTest::newRow("54 minutes east") << "0he54" << "-0,90";
    QTest::newRow("44 minutes east: four decimals") << "0he44" << "-0,7333";
    QTest::newRow("20 minutes east") << "5he20" << "-5,3333";
    QTest::newRow("old 60 minutes are one hour") << "0hw60" << "1";
    QTest::newRow("one-digit minutes") << "0he7" << "-0,1167";
    QTest::newRow("neither he nor hw") << "1x00" << "";
    QTest::newRow("61 minutes") << "1he61" << "";
    QTest::newRow("no hours") << "he30" << "";
    QTest::newRow("three-digit hours") << "100hw00" << "";
}

void TestAafCodec::zoneOffsets()
{
    QFETCH(QString, field);
    QFETCH(QString, offset);
    const std::optional<QString> got = Aaf::zoneOffset(field);
    QCOMPARE(got.value_or(QString()), offset);
    if (offset.isEmpty())
        return;
    // Written again the offset gives the same hours and minutes (60 minutes as the next hour).
    const std::optional<QString> again = Aaf::zoneField(QStringLiteral("X ") + offset);
    QVERIFY(again);
    QCOMPARE(Aaf::zoneOffset(*again).value_or(QString()), offset);
}

void TestAafCodec::writerRefusesBeforeWriting_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("latitude without hemisphere word") << EingField::OrtBreite << "52.31.00" << "Breite";
    QTest::newRow("latitude with two numbers") << EingField::OrtBreite << "52.31 N" << "Breite";
    QTest::newRow("latitude word W") << EingField::OrtBreite << "52.31.00 W" << "Breite";
    QTest::newRow("longitude seconds 60") << EingField::OrtLaenge << "13.24.60 O" << "Länge";
    QTest::newRow("longitude beyond 180") << EingField::OrtLaenge << "181.00.00 O" << "Länge";
    QTest::newRow("zone without offset") << EingField::ZZ << "MEZ" << "Zeitzone";
    QTest::newRow("zone offset not a number") << EingField::ZZ << "MEZ eins" << "Zeitzone";
    QTest::newRow("no Julian day yet") << EingField::JulDatum << "" << "Julianisches Datum";
    QTest::newRow("summer hours beyond a day") << EingField::SZ << "30" << "Sommerzeit";
    QTest::newRow("comment line that reads as the source line")
        << EingField::Kommentar << "Notiz\n#SRC:falsch" << "Kommentar";
    QTest::newRow("source over two lines") << EingField::Quelle << "Kirchen\nbuch" << "Quelle";
    QTest::newRow("place over two lines") << EingField::OrtName << "Bad\rTölz" << "Ort";
    QTest::newRow("comment beyond 64 KiB") << EingField::Kommentar << QString(70000, u'x') << "Kommentar";
}

void TestAafCodec::writerRefusesBeforeWriting()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, name);
    EingRecord e = annaMuster();
    e[size_t(field)] = text;
    const AafResult<QByteArray> out = Aaf::aafEncode(Aaf::fromEntry(e).record);
    QVERIFY(!out);
    QCOMPARE(out.error->field, name);
    QVERIFY(out.value.isEmpty());
}

void TestAafCodec::entryRecordForTheWriter()
{
    EingRecord e = annaMuster();
    e[EingField::NachName] = QStringLiteral("Muster, geb. Beispiel");
    e[EingField::OrtName] = QStringLiteral("Frankfurt/Main");
    e[EingField::Kommentar] = QStringLiteral("{\\rtf1\\ansi {\\b Fett} und normal\\par}");
    const Aaf::Prepared p = Aaf::fromEntry(e);
    QVERIFY(p.commasReplaced);
    QCOMPARE(p.record.NachName, QStringLiteral("Muster; geb. Beispiel"));
    QVERIFY(p.record.Kommentar.startsWith(QStringLiteral("Fett und normal")));
    QVERIFY(!p.record.Kommentar.contains(u'\\'));
    const AafResult<QByteArray> out = Aaf::aafEncode(p.record);
    QVERIFY(out);
    QVERIFY(out.value.startsWith("#A93:Muster; geb. Beispiel,Anna,19,05.03.1950,14:30:00,Frankfurt/Main,DE\r"));
    // The suggested name keeps "/" out of the file name.
    e[EingField::VorName] = QStringLiteral("A/B");
    QCOMPARE(Aaf::fileName(Aaf::fromEntry(e).record, 42), QStringLiteral("Muster; geb. Beispiel_A-B_42.AAF"));
}

void TestAafCodec::commentLines()
{
    AafRecord r = annaRecord();
    r.Kommentar = QStringLiteral("Zeile eins\r\nZeile zwei");
    AafResult<QByteArray> out = Aaf::aafEncode(r);
    QVERIFY(out);
    QVERIFY(out.value.contains("\r#COM:Zeile eins\rZeile zwei\r#SRC:Geburtsurkunde\r"));
    // Read back: the lines joined by LF, no line end added.
    QCOMPARE(Aaf::aafDecode(out.value).value.Kommentar, QStringLiteral("Zeile eins\nZeile zwei"));
}

void TestAafCodec::oldSixFieldFile()
{
    const AafResult<AafRecord> in = Aaf::aafDecode(kOldFile);
    QVERIFY(in);
    const AafRecord& r = in.value;
    QCOMPARE(r.NachName, QStringLiteral("Beispiel"));
    QCOMPARE(r.VorName, QStringLiteral("Karl"));
    QCOMPARE(r.Art, QStringLiteral("09"));
    QCOMPARE(r.GebDatum, QStringLiteral("12.03.1500 jul"));
    QCOMPARE(r.OrtName, QStringLiteral("Augsburg"));
    QCOMPARE(r.JulDatum, QStringLiteral("2269003,72986111"));
    QCOMPARE(r.OrtBreite, QStringLiteral("48.22.00 N"));
    QCOMPARE(r.OrtLaenge, QStringLiteral("10.54.00 O"));
    QCOMPARE(r.ZZ, QStringLiteral("LMT -0,7333"));
    QCOMPARE(r.SZ, QStringLiteral("0"));
    QCOMPARE(r.Kommentar, QStringLiteral("Zeile eins\nZeile zwei"));
    QCOMPARE(r.Quelle, QStringLiteral("Kirchenbuch"));
}

void TestAafCodec::readIntoChartState()
{
    // A Gregorian chart shown before, stored, with derived-chart titles and a zone name.
    ChartState s;
    s.entry.Eing = annaMuster();
    s.entry.Eing[EingField::UTDatum] = QStringLiteral("04.03.1950");
    s.entry.Eing[EingField::UTZeit] = QStringLiteral("13:30:00");
    s.entry.Eing[EingField::HTitel] = QStringLiteral("10.Septar");
    s.entry.Eing[EingField::Subtitle1] = QStringLiteral("a");
    s.entry.Eing[EingField::Subtitle3] = QStringLiteral("c");
    s.entry.Eing[EingField::ZoneName] = QStringLiteral("Europe/Berlin");
    s.entry.HTypNr = 4;
    s.entry.HorRecNr = 17;
    s.tables.ephIndex = 3;
    ChartState& live = m1();
    const ChartState saved = live; // HFlags_Encode reads the shared state
    live = s;

    const AafResult<AafRecord> in = Aaf::aafDecode(kOldFile);
    QVERIFY(in);
    Aaf::apply(in.value, live);
    const EingRecord& e = live.entry.Eing;
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("12.03.1500 jul"));
    QCOMPARE(e[EingField::JulDatum], QStringLiteral("2269003,72986111"));
    QCOMPARE(e[EingField::ZZ], QStringLiteral("LMT -0,7333"));
    QCOMPARE(e[EingField::Kommentar], QStringLiteral("Zeile eins\nZeile zwei"));
    for (const int f : {EingField::UTDatum, EingField::UTZeit, EingField::HTitel, EingField::Subtitle1,
             EingField::Subtitle3, EingField::ZoneName})
        QVERIFY2(e[size_t(f)].isEmpty(), qPrintable(QString::number(f)));
    QVERIFY(live.entry.Flg_Jul);
    QVERIFY(!live.entry.Flg_BC);
    QCOMPARE(live.entry.HFlags, Module1::encodeHFlags({true, false, 3, 0}));
    QCOMPARE(e[EingField::Flags], QString::number(live.entry.HFlags));
    QCOMPARE(live.entry.HorRecNr, qint64(0));
    QVERIFY(live.mode.flg_AAF_Read);

    // A date before Christ keeps its whole year and sets the flag; no comment clears flg_AAF_Read.
    AafRecord bc = in.value;
    bc.GebDatum = QStringLiteral("05.03.-0500");
    bc.Kommentar.clear();
    Aaf::apply(bc, live);
    QCOMPARE(live.entry.Eing[EingField::GebDatum], QStringLiteral("05.03.-0500"));
    QVERIFY(live.entry.Flg_BC);
    QVERIFY(!live.entry.Flg_Jul);
    QVERIFY(Module1::Flg_Pos(live.entry.HFlags, 1));
    QVERIFY(!live.mode.flg_AAF_Read);
    live = saved;
}

void TestAafCodec::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    const QByteArray a = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r";
    const QByteArray b = "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r";
    const QByteArray rest = "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";
    QTest::newRow("empty file") << QByteArray() << 1 << "Kennung";
    QTest::newRow("ends after the comment line") << a + b + "#COM:Notiz\r" << 4 << "Kennung";
    QTest::newRow("no zone name line") << a + b + "#COM:\r#SRC:x\r" << 5 << "Kennung";
    QTest::newRow("zone 1x00") << a + QByteArray(b).replace("1he00", "1x00") + rest << 2 << "Zeitzone";
    QTest::newRow("eight identity fields") << QByteArray(a).replace("DE\r", "DE,X\r") + b + rest << 1 << "Felder";
    QTest::newRow("four position fields") << a + QByteArray(b).replace(",0\r", "\r") + rest << 2 << "Felder";
    QTest::newRow("Latin-1 umlaut") << QByteArray(a).replace("Muster", "M\xfcller") + b + rest << 0 << "Datei";
    QTest::newRow("1 MiB of #") << QByteArray(1024 * 1024, '#') << 0 << "Datei";
    QTest::newRow("position line first") << b + a + rest << 1 << "Kennung";
    QTest::newRow("Julian day not a number") << a + QByteArray(b).replace("2433346.0625", "heute") + rest << 2
                                             << "Julianisches Datum";
    QTest::newRow("latitude minutes 60") << a + QByteArray(b).replace("52n31", "52n60") + rest << 2 << "Breite";
    QTest::newRow("latitude letter e") << a + QByteArray(b).replace("52n31", "52e31") + rest << 2 << "Breite";
    QTest::newRow("longitude without seconds") << a + QByteArray(b).replace("13e24:00", "13e24") + rest << 2
                                               << "Länge";
    QTest::newRow("empty zone name") << a + b + "#COM:\r#SRC:x\r#ZNAM:\r" << 5 << "Zonenname";
    QTest::newRow("text after the zone name line") << a + b + rest + "#A93:mehr\r" << 6 << "Felder";
}

void TestAafCodec::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, field);
    const AafResult<AafRecord> in = Aaf::aafDecode(bytes);
    QVERIFY(!in);
    QCOMPARE(in.error->line, line);
    QCOMPARE(in.error->field, field);
}

void TestAafCodec::lineEndsAndCommentHash()
{
    // LF and CR LF line ends read as CR does; "#" inside the comment is text.
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray file = kOldFile;
        file.replace("Zeile eins", "Notiz #3, siehe #SRC");
        file.replace("\r", end);
        const AafResult<AafRecord> in = Aaf::aafDecode(file);
        QVERIFY(in);
        QCOMPARE(in.value.Kommentar, QStringLiteral("Notiz #3, siehe #SRC\nZeile zwei"));
        QCOMPARE(in.value.Quelle, QStringLiteral("Kirchenbuch"));
        QCOMPARE(in.value.ZZ, QStringLiteral("LMT -0,7333"));
    }
}

void TestAafCodec::roundTrips_data()
{
    QTest::addColumn<AafRecord>("record");
    AafRecord r = Aaf::aafDecode(kAnnaFile).value;
    QTest::newRow("reference file") << r;
    AafRecord jul = Aaf::aafDecode(kOldFile).value;
    jul.JulDatum = QStringLiteral("2269003.72986111");
    QTest::newRow("Julian calendar, local mean time, two comment lines") << jul;
    AafRecord bc = r;
    bc.GebDatum = QStringLiteral("05.03.-0500");
    bc.ZZ = QStringLiteral("X -5,3333");
    bc.SZ = QStringLiteral("0,5");
    bc.JulDatum = QStringLiteral("1538759");
    QTest::newRow("before Christ, 20 minutes, half summer hour") << bc;
    AafRecord text = r;
    text.Kommentar = QStringLiteral("Notiz #3\n\n#COM: und Ümlaute €\n");
    text.Quelle = QStringLiteral("#SRC: selbst");
    text.OrtName = QString();
    text.OrtBreite = QStringLiteral("33.52.05 S");
    text.OrtLaenge = QStringLiteral("151.12.30 W");
    QTest::newRow("comment with hash, empty lines and a last line end") << text;
}

void TestAafCodec::roundTrips()
{
    QFETCH(AafRecord, record);
    const AafResult<QByteArray> out = Aaf::aafEncode(record);
    QVERIFY(out);
    const AafResult<AafRecord> in = Aaf::aafDecode(out.value);
    QVERIFY(in);
    QCOMPARE(in.value.Kommentar, record.Kommentar);
    QVERIFY(in.value == record);
}

void TestAafCodec::startFolder()
{
    QTemporaryDir docs;
    QVERIFY(docs.isValid());
    const QString aaf = docs.filePath(QStringLiteral("- AAF"));
    // Missing folders leave the dialog at its usual place.
    QCOMPARE(Aaf::startFolder(QStringLiteral("Documents/- AAF/"), docs.path()), QString());
    QVERIFY(QDir().mkpath(aaf));
    QCOMPARE(Aaf::startFolder(QStringLiteral("Documents/- AAF/"), docs.path()), aaf);
    QCOMPARE(Aaf::startFolder(aaf + u'/', QStringLiteral("/nirgends")), aaf);
    QCOMPARE(Aaf::startFolder(docs.filePath(QStringLiteral("fehlt/")), docs.path()), QString());
}

QTEST_GUILESS_MAIN(TestAafCodec)
#include "tst_aafcodec.moc"
