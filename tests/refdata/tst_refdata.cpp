// Checks the shipped reference data files (countries, zone abbreviations,
// zone names, places and their inhabitants) against their format and against outside sources:
// the system's time-zone database through QTimeZone and the GeoNames
// coordinates that the generator read (orte_koordinaten.tsv).

#include "core/Conversions.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTimeZone>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

// Resource files are found relative to the test's source directory, which comes in through the
// VK_TEST_SOURCE_DIR macro and is joined to the literal at compile time; the tables live two
// directories up.
const QString kResourceDir = QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/");
// The GeoNames coordinate list sits beside the test source, not among the shipped resources.
const QString kCoordinateFile = QStringLiteral(VK_TEST_SOURCE_DIR "/orte_koordinaten.tsv");

// Half an arc-second in degrees, plus a little for the double arithmetic.
constexpr double kHalfArcSecond = 0.5 / 3600.0 + 1e-9;

using Table = QList<QStringList>;

// A file that cannot be opened gives an empty array, so callers cannot tell a missing file from an
// empty one; format() reports both with a single message.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Empty lines are skipped, so the final newline adds no row and any blank line vanishes silently
// here (format() catches it). Empty fields are kept, so a row with trailing empty columns still
// has its full count and can be indexed by position.
Table readTable(const QString& name)
{
    const QString text = QString::fromUtf8(readBytes(kResourceDir + name));
    Table rows;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

// Hours as the files write them: "-1", "+5", "-5,5"; a point is accepted too.
std::optional<double> readHours(QString text)
{
    bool ok = false;
    const double value = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Coordinate text "48.08.15 N" / "011.34.32 O" -> signed degrees through the
// program's GeoToReal, after a strict check of the form the program writes:
// two-digit latitude and three-digit longitude degrees, one blank, the letter.
std::optional<double> parseCoordinate(const QString& text, bool latitude)
{
    // Both patterns are static, so they are compiled once for all calls.
    static const QRegularExpression lat(QStringLiteral("^(\\d\\d)\\.(\\d\\d)\\.(\\d\\d) ([NS])$"));
    static const QRegularExpression lon(QStringLiteral("^(\\d\\d\\d)\\.(\\d\\d)\\.(\\d\\d) ([OW])$"));
    const QRegularExpressionMatch m = (latitude ? lat : lon).match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    // The pattern accepts any two digits, so values from 60 to 99 must be rejected here; "48.60.00
    // N" matches the pattern but fails this check.
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    // Sign and size come from the program's own conversion. The spot-check data expects S and W to
    // give negative values, for example Dublin's "006.14.56 W" near -6.24889.
    const double value = Module1::GeoToReal(text);
    // The pattern still allows out-of-range degrees such as "95.00.00 N" or "181.00.00 O"; these
    // are turned away by this check.
    if (std::abs(value) > (latitude ? 90.0 : 180.0))
        return std::nullopt;
    return value;
}

// Decimal source coordinates by GeoNames id: {latitude, longitude}.
QHash<qint64, QPair<double, double>> readSourceCoordinates()
{
    QHash<qint64, QPair<double, double>> result;
    // Unlike readTable, this reader skips empty lines and lines that start with '#'.
    const QStringList lines = QString::fromUtf8(readBytes(kCoordinateFile)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // A line that does not have exactly three fields is dropped without a message. A repeated
        // id replaces the earlier entry, which would make the size comparison in
        // placeCoordinatesParseBack fail.
        if (f.size() == 3)
            result.insert(f[0].toLongLong(), {f[1].toDouble(), f[2].toDouble()});
    }
    return result;
}

} // namespace

// Qt Test runs each private slot as a test, in declaration order, and feeds every row from a slot
// named X_data to slot X. Each test reads its files again and keeps no state between tests.
class TestRefData : public QObject {
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void germanyRow();
    void countryColumns();
    void lastDayOfLocalMeanTime_data();
    void lastDayOfLocalMeanTime();
    void zoneNamesKnown_data();
    void zoneNamesKnown();
    void standardOffsetsMatchSystem();
    void zoneTableRows_data();
    void zoneTableRows();
    void zoneTableColumns();
    void placeCoordinatesParseBack();
    void placesSortedGerman();
    void inhabitantsOfEveryPlace();
    void placeSpotCheck_data();
    void placeSpotCheck();
};

void TestRefData::format_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("minRows");

    // Field counts are the tables' columns after ID.
    QTest::newRow("Laender") << "Laender.txt" << 7 << 249;
    QTest::newRow("ZeitZonen") << "ZeitZonen.txt" << 5 << 100;
    QTest::newRow("TimeZones") << "TimeZonesX.txt" << 3 << 400;
    QTest::newRow("Orte") << "Orte5000.txt" << 11 << 4500;
    // No table: geoID and inhabitants of each place.
    QTest::newRow("Einwohner") << "OrteEinwohner.txt" << 2 << 4500;
}

void TestRefData::format()
{
    QFETCH(QString, file);
    QFETCH(int, fields);
    QFETCH(int, minRows);

    // The raw bytes are decoded separately instead of through readTable, so encoding errors and
    // line-ending problems are seen before any splitting.
    const QByteArray bytes = readBytes(kResourceDir + file);
    QVERIFY2(!bytes.isEmpty(), qPrintable(file + QStringLiteral(" is missing or empty")));

    // QStringDecoder records invalid UTF-8 in hasError(); QString::fromUtf8 would silently replace
    // the bad bytes.
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    QVERIFY2(!decoder.hasError(), "not valid UTF-8");
    // U+FEFF at the start would be a byte-order mark, which would become part of the first field
    // of the first row.
    QVERIFY(!text.startsWith(QChar(0xFEFF)));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.endsWith(QLatin1Char('\n')));

    // Dropping the one final newline before splitting keeps the last line from counting as an
    // empty line. A file ending in two newlines still yields an empty last element, and that is
    // reported as "empty line".
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= minRows, qPrintable(QString::number(lines.size())));
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1 line %2").arg(file).arg(i + 1);
        QVERIFY2(!lines[i].isEmpty(), qPrintable(where + QStringLiteral(": empty line")));
        const QStringList f = lines[i].split(QLatin1Char('\t'));
        // Since every tab separates two fields, a row with 6 tabs has 7 fields; one extra or
        // missing tab changes the count.
        QVERIFY2(f.size() == fields, qPrintable(where + QStringLiteral(": %1 fields").arg(f.size())));
        for (const QString& value : f) {
            QVERIFY2(value == value.trimmed(), qPrintable(where + QStringLiteral(": blank at a field edge")));
            for (const QChar ch : value)
                QVERIFY2(ch.unicode() >= 0x20, qPrintable(where + QStringLiteral(": control character")));
        }
    }
}

void TestRefData::germanyRow()
{
    const Table rows = readTable(QStringLiteral("Laender.txt"));
    int found = 0;
    for (const QStringList& r : rows) {
        // value() gives an empty string for a row too short to have index 1, so a malformed row is
        // skipped rather than indexed out of range.
        if (r.value(1) != QLatin1String("DE"))
            continue;
        ++found;
        // Land, L_Iso, L_Kfz, Zeitzone, UTC, tzName, LMT_bis
        const QStringList expected {QStringLiteral("Deutschland"), QStringLiteral("DE"), QString(),
            QStringLiteral("CET"), QStringLiteral("-1"), QStringLiteral("Europe/Berlin"), QStringLiteral("31.03.1893")};
        // The whole row is compared, so an extra, missing or moved column fails here as well as a
        // changed value.
        QCOMPARE(r, expected);
    }
    // Both a missing DE row and a second one fail, because found counts every match.
    QCOMPARE(found, 1);
}

void TestRefData::countryColumns()
{
    // Keys join the country code and the zone name with a blank, so one lookup checks that a zone
    // belongs to that particular country, not just to some country.
    QSet<QString> zonesOfCountry; // "DE Europe/Berlin", from zone.tab
    for (const QStringList& r : readTable(QStringLiteral("TimeZonesX.txt")))
        zonesOfCountry.insert(r[0] + QLatin1Char(' ') + r[1]);
    const Table rows = readTable(QStringLiteral("Laender.txt"));
    static const QRegularExpression iso(QStringLiteral("^[A-Z]{2}$"));
    QSet<QString> codes;
    QSet<QString> names;
    for (const QStringList& r : rows) {
        const QString where = r.value(0);
        QVERIFY2(iso.match(r[1]).hasMatch(), qPrintable(where));
        QVERIFY2(!codes.contains(r[1]), qPrintable(where + QStringLiteral(": code twice")));
        QVERIFY2(!names.contains(r[0]), qPrintable(where + QStringLiteral(": name twice")));
        codes.insert(r[1]);
        names.insert(r[0]);
        // A zone comes with its abbreviation and hours, or none of them.
        QCOMPARE(r[3].isEmpty(), r[5].isEmpty());
        QCOMPARE(r[4].isEmpty(), r[5].isEmpty());
        if (!r[5].isEmpty())
            QVERIFY2(
                zonesOfCountry.contains(r[1] + QLatin1Char(' ') + r[5]), qPrintable(where + QLatin1Char(' ') + r[5]));
        if (!r[4].isEmpty()) {
            const std::optional<double> hours = readHours(r[4]);
            // ±14 hours spans every offset in use; "-5,5" reads as -5.5 and passes.
            QVERIFY2(hours && std::abs(*hours) <= 14.0, qPrintable(where));
        }
        if (!r[6].isEmpty()) {
            const QDate last = QDate::fromString(r[6], QStringLiteral("dd.MM.yyyy"));
            // The year limits are exclusive. The date must be a real calendar date: "31.02.1893"
            // gives an invalid QDate and fails.
            QVERIFY2(last.isValid() && last.year() > 1700 && last.year() < 1990,
                qPrintable(where + QLatin1Char(' ') + r[6]));
        }
    }
    // Countries the program names in its own tables.
    for (const char* code : {"AT", "CH", "FR", "GB", "IT", "US"})
        QVERIFY(codes.contains(QLatin1String(code)));
}

// When local mean time ends at 0:00, the last LMT day is the day before, so Berlin's end on 1
// April gives "31.03.1893". Manila's ends in the afternoon local time, so that same day is still
// the last one.
void TestRefData::lastDayOfLocalMeanTime_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tzName");
    QTest::addColumn<QString>("lmtBis");

    // From the tzdata zone lines: local mean time until the given local moment.
    // Europe/Berlin: LMT until 1893 Apr 1 0:00.
    QTest::newRow("Germany") << "DE"
                             << "Europe/Berlin"
                             << "31.03.1893";
    // Europe/Dublin: LMT until 1880 Aug 2 0:00.
    QTest::newRow("Ireland") << "IE"
                             << "Europe/Dublin"
                             << "01.08.1880";
    // America/Lima: two LMT periods, the second (-5:08:36) until 1908 Jul 28 0:00.
    QTest::newRow("Peru two LMT periods") << "PE"
                                          << "America/Lima"
                                          << "27.07.1908";
    // Asia/Manila: LMT +8:03:52 until 1899 Sep 6 4:00 UT, 12:03:52 local.
    QTest::newRow("Philippines ends at noon") << "PH"
                                              << "Asia/Manila"
                                              << "06.09.1899";
    // Bouvet Island: no zone, no local mean time.
    QTest::newRow("Bouvet Island") << "BV"
                                   << ""
                                   << "";
}

void TestRefData::lastDayOfLocalMeanTime()
{
    QFETCH(QString, code);
    QFETCH(QString, tzName);
    QFETCH(QString, lmtBis);

    const Table rows = readTable(QStringLiteral("Laender.txt"));
    // Only the first row with the code is checked; germanyRow and countryColumns are the tests
    // that reject duplicate codes.
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const QStringList& r) { return r[1] == code; });
    QVERIFY(it != rows.end());
    QCOMPARE(it->at(5), tzName);
    QCOMPARE(it->at(6), lmtBis);
}

void TestRefData::zoneNamesKnown_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("column");

    // The column is the position after ID, the same index that the other tests use for each table.
    QTest::newRow("Laender tzName") << "Laender.txt" << 5;
    QTest::newRow("TimeZones TimeZoneID") << "TimeZonesX.txt" << 1;
    QTest::newRow("Orte tzName") << "Orte5000.txt" << 5;
}

void TestRefData::zoneNamesKnown()
{
    QFETCH(QString, file);
    QFETCH(int, column);

    const Table rows = readTable(file);
    QVERIFY(!rows.isEmpty());
    QSet<QString> checked;
    for (const QStringList& r : rows) {
        const QString name = r.value(column);
        // The set makes each distinct name pass through QTimeZone only once, however many rows
        // repeat it. Empty names are left to the check below.
        if (name.isEmpty() || checked.contains(name))
            continue;
        checked.insert(name);
        // Checking both that the id is listed and that a QTimeZone built from it is valid catches
        // names the system lists but cannot load, and the other way round.
        QVERIFY2(QTimeZone::isTimeZoneIdAvailable(name.toUtf8()), qPrintable(name));
        QVERIFY2(QTimeZone(name.toUtf8()).isValid(), qPrintable(name));
    }
    // Places without a zone would leave the birth-data zone unset.
    if (file == QLatin1String("Orte5000.txt") || file == QLatin1String("TimeZonesX.txt")) {
        for (const QStringList& r : rows)
            QVERIFY2(!r.value(column).isEmpty(), qPrintable(r.join(QLatin1Char(' '))));
    }
}

// The UTC column of TimeZonesX.txt holds the zone's standard offset: the lowest
// offset of 2025, here sampled daily from the system's zone data.
void TestRefData::standardOffsetsMatchSystem()
{
    const Table rows = readTable(QStringLiteral("TimeZonesX.txt"));
    static const QRegularExpression offset(QStringLiteral("^([+-])(\\d\\d):(\\d\\d)$"));
    for (const QStringList& r : rows) {
        const QRegularExpressionMatch m = offset.match(r[2]);
        QVERIFY2(m.hasMatch(), qPrintable(r[1] + QLatin1Char(' ') + r[2]));
        // The magnitude is built first and the sign applied afterwards, so "-03:30" gives -(3·3600
        // + 30·60) = -12600, and not -10800 + 1800.
        int seconds = m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60;
        if (m.captured(1) == QLatin1String("-"))
            seconds = -seconds;

        // The zone name comes from the same column that zoneNamesKnown checks against the system.
        const QTimeZone zone(r[1].toUtf8());
        int lowest = INT_MAX;
        // Sampling runs from 1 January until addDays crosses into 2026, which gives 365 samples at
        // 12:00 UTC. For Europe/Berlin the samples are 3600 in winter and 7200 in summer, so
        // lowest is 3600 and the file must say "+01:00". Zones south of the equator also come out
        // right, because the minimum does not depend on the month.
        for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1))
            lowest = std::min(lowest, zone.offsetFromUtc(QDateTime(d, QTime(12, 0), Qt::UTC)));
        QVERIFY2(seconds == lowest, qPrintable(QStringLiteral("%1: file %2, system %3").arg(r[1], r[2]).arg(lowest)));
    }
}

void TestRefData::zoneTableRows_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("meridian");
    QTest::addColumn<QString>("hours");

    // The German rows the program uses, and tzdata rows checked by hand:
    // 15 degrees of longitude per hour, hours to add to local time for UT.
    QTest::newRow("MEZ") << "MEZ"
                         << "015.00.00 O"
                         << "-1";
    QTest::newRow("MESZ") << "MESZ"
                          << "030.00.00 O"
                          << "-2";
    QTest::newRow("UT") << "UT"
                        << "000.00.00 O"
                        << "0";
    QTest::newRow("UTC") << "UTC"
                         << "000.00.00 O"
                         << "0";
    QTest::newRow("WEZ") << "WEZ"
                         << "000.00.00 O"
                         << "0";
    QTest::newRow("OESZ") << "OESZ"
                          << "045.00.00 O"
                          << "-3";
    QTest::newRow("CET") << "CET"
                         << "015.00.00 O"
                         << "-1";
    QTest::newRow("CEST") << "CEST"
                          << "030.00.00 O"
                          << "-2";
    QTest::newRow("EST") << "EST"
                         << "075.00.00 W"
                         << "+5";
    QTest::newRow("IST India") << "IST"
                               << "082.30.00 O"
                               << "-5,5";
    // Amsterdam Mean Time 1901-1937: +0:19:32 = 293 arc-minutes of longitude.
    QTest::newRow("AMT Amsterdam") << "AMT"
                                   << "004.53.00 O"
                                   << "-0,325556";
    QTest::newRow("LMT computed") << "LMT"
                                  << ""
                                  << "";
    QTest::newRow("LAT computed") << "LAT"
                                  << ""
                                  << "";
}

void TestRefData::zoneTableRows()
{
    QFETCH(QString, zone);
    QFETCH(QString, meridian);
    QFETCH(QString, hours);

    const Table rows = readTable(QStringLiteral("ZeitZonen.txt"));
    bool found = false;
    for (const QStringList& r : rows) {
        // A row must match all three values, because the same abbreviation may appear with
        // different offsets. "IST" is keyed here by its hours -5,5 for India.
        if (r[0] == zone && r[2] == meridian && r[3] == hours) {
            found = true;
            QVERIFY(!r[1].isEmpty());
            // The last column must be "0" for every row checked here.
            QCOMPARE(r[4], QStringLiteral("0"));
        }
    }
    QVERIFY2(found, qPrintable(zone + QLatin1Char(' ') + hours));
}

void TestRefData::zoneTableColumns()
{
    const Table rows = readTable(QStringLiteral("ZeitZonen.txt"));
    // The name must be 2 to 5 ASCII letters, which excludes umlauts, digits and blanks.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z]{2,5}$"));
    static const QSet<QString> computed {
        QStringLiteral("LMT"), QStringLiteral("MOZ"), QStringLiteral("LAT"), QStringLiteral("WOZ")};
    QSet<QString> seen;
    for (const QStringList& r : rows) {
        const QString where = r.join(QLatin1Char(' '));
        QVERIFY2(word.match(r[0]).hasMatch(), qPrintable(where));
        QVERIFY2(r[0] != QLatin1String("WMT"), "WMT is a local mean time word of the program");
        // The same abbreviation may appear with different hours but never twice with the same
        // hours; the tab keeps "AB"+"C1" and "ABC"+"1" from giving the same key.
        const QString key = r[0] + QLatin1Char('\t') + r[3];
        QVERIFY2(!seen.contains(key), qPrintable(where + QStringLiteral(": twice")));
        seen.insert(key);
        if (computed.contains(r[0])) {
            // Rows in this set carry no meridian and no hours; the program derives their offset
            // elsewhere. The continue skips the offset check, which would fail on empty text.
            QVERIFY2(r[2].isEmpty() && r[3].isEmpty(), qPrintable(where));
            continue;
        }
        // The reference meridian and the hours describe the same offset
        // (UT+13 lies on 165 degrees west).
        const std::optional<double> h = readHours(r[3]);
        const std::optional<double> meridian = parseCoordinate(r[2], false);
        QVERIFY2(h && meridian, qPrintable(where));
        // Here east is positive and hours are what must be added to local time to get UT. MEZ: 15
        // + (-1·15) = 0. EST: -75 + 5·15 = 0. AMT: 4°53' ≈ 4.88333 and -0.325556·15 ≈ -4.88334,
        // which differ by about 1e-5. UT+13: -165 + (-13·15) = -360, and std::remainder brings
        // that back to 0 because it folds into ±180.
        const double difference = std::remainder(*meridian + *h * 15.0, 360.0);
        QVERIFY2(std::abs(difference) < 1.0 / 3600.0, qPrintable(where));
    }
}

void TestRefData::placeCoordinatesParseBack()
{
    const auto source = readSourceCoordinates();
    const Table rows = readTable(QStringLiteral("Orte5000.txt"));
    // The two lists must be the same size, every row's id must be found in the source, and no id
    // may repeat. Together these give a one-to-one match between places and source coordinates.
    QCOMPARE(source.size(), rows.size());
    QSet<qint64> ids;
    for (const QStringList& r : rows) {
        const QString where = r.join(QLatin1Char(' '));
        bool ok = false;
        // Column 10 holds the GeoNames id; text that does not parse sets ok to false and fails
        // below.
        const qint64 id = r[10].toLongLong(&ok);
        QVERIFY2(ok && !ids.contains(id), qPrintable(where));
        ids.insert(id);
        QVERIFY2(source.contains(id), qPrintable(where));

        const std::optional<double> lat = parseCoordinate(r[1], true);
        const std::optional<double> lon = parseCoordinate(r[2], false);
        QVERIFY2(lat && lon, qPrintable(where));
        // A tolerance is needed because the file keeps whole arc-seconds while the source keeps
        // five decimals.
        QVERIFY2(std::abs(*lat - source[id].first) <= kHalfArcSecond, qPrintable(where));
        QVERIFY2(std::abs(*lon - source[id].second) <= kHalfArcSecond, qPrintable(where));
        // The texts are the program's own for the source values.
        QCOMPARE(r[1], Module1::RealToGeo(source[id].first, u"B"));
        QCOMPARE(r[2], Module1::RealToGeo(source[id].second, u"L"));
        // Column 0 (name), column 3 (country code) and column 4 must not be empty.
        QVERIFY2(!r[0].isEmpty() && !r[3].isEmpty() && !r[4].isEmpty(), qPrintable(where));
    }
}

// Within a country the places read alphabetically as in a German list:
// case, accents and umlauts do not count ("Öhringen" among the O, not after
// "Zwickau"), "ß" as "ss".
void TestRefData::placesSortedGerman()
{
    const auto key = [](const QString& name) {
        // ß is replaced after case folding. NFD then splits "Ö" into "O" plus a combining mark,
        // and the mark is removed, so "Öhringen" becomes "ohringen" and sorts before "Zwickau" →
        // "zwickau".
        QString folded = name.toCaseFolded().replace(QChar(0xDF), QStringLiteral("ss"));
        folded = folded.normalized(QString::NormalizationForm_D);
        folded.removeIf([](QChar ch) { return ch.isMark(); });
        return folded;
    };
    const Table rows = readTable(QStringLiteral("Orte5000.txt"));
    QVERIFY(rows.size() > 1);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList& a = rows[i - 1];
        const QStringList& b = rows[i];
        const QString where = a[0] + QStringLiteral(" / ") + b[0];
        // Country codes are compared as plain QString (UTF-16 code units), so countries themselves
        // must appear in ascending code order.
        QVERIFY2(a[3] <= b[3], qPrintable(where));
        if (a[3] == b[3])
            QVERIFY2(key(a[0]) <= key(b[0]), qPrintable(where));
    }
}

// The place look-up reads the inhabitants by geoID: one line for each place
// of the place table and for no other, ascending by id.
void TestRefData::inhabitantsOfEveryPlace()
{
    QSet<qint64> places;
    for (const QStringList& r : readTable(QStringLiteral("Orte5000.txt")))
        places.insert(r.value(10).toLongLong());
    // Starting at 0 together with the strict check below requires positive ids, and a strictly
    // rising sequence also rules out duplicates.
    qint64 previous = 0;
    QSet<qint64> counted;
    for (const QStringList& r : readTable(QStringLiteral("OrteEinwohner.txt"))) {
        const QString where = r.join(QLatin1Char(' '));
        bool idOk = false;
        bool countOk = false;
        const qint64 id = r.value(0).toLongLong(&idOk);
        const qint64 inhabitants = r.value(1).toLongLong(&countOk);
        // A count of zero is accepted; a negative one or text that is not a number fails.
        QVERIFY2(idOk && countOk && inhabitants >= 0, qPrintable(where));
        QVERIFY2(id > previous, qPrintable(where));
        QVERIFY2(places.contains(id), qPrintable(where));
        previous = id;
        counted.insert(id);
    }
    // Every id counted is already known to be a place, so equal sizes mean that no place lacks a
    // line.
    QCOMPARE(counted.size(), places.size());
}

void TestRefData::placeSpotCheck_data()
{
    QTest::addColumn<qint64>("geoId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("land");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("tzName");

    // GeoNames coordinates (degrees, north and east positive) and the texts
    // they give: 52.52437 deg = 189087.7" -> 52 deg 31' 28". Names: the German
    // name of GeoNames' German catalogue (libgeonames-common, by GeoNames id),
    // else the German CLDR name of a zone's exemplar city, else GeoNames' own.
    QTest::newRow("Berlin") << qint64(2950159) << "Berlin"
                            << "DE" << 52.52437 << 13.41053 << "52.31.28 N"
                            << "013.24.38 O"
                            << "Europe/Berlin";
    QTest::newRow("München, GeoNames Munich") << qint64(2867714) << "München"
                                              << "DE" << 48.13743 << 11.57549 << "48.08.15 N"
                                              << "011.34.32 O"
                                              << "Europe/Berlin";
    QTest::newRow("Mailand, GeoNames Milan") << qint64(3173435) << "Mailand"
                                             << "IT" << 45.46427 << 9.18951 << "45.27.51 N"
                                             << "009.11.22 O"
                                             << "Europe/Rome";
    QTest::newRow("Genua, GeoNames Genoa") << qint64(3176219) << "Genua"
                                           << "IT" << 44.40478 << 8.94439 << "44.24.17 N"
                                           << "008.56.40 O"
                                           << "Europe/Rome";
    QTest::newRow("Neapel, GeoNames Naples") << qint64(3172394) << "Neapel"
                                             << "IT" << 40.85216 << 14.26811 << "40.51.08 N"
                                             << "014.16.05 O"
                                             << "Europe/Rome";
    QTest::newRow("Lüttich, GeoNames Liège") << qint64(2792413) << "Lüttich"
                                             << "BE" << 50.63373 << 5.56749 << "50.38.01 N"
                                             << "005.34.03 O"
                                             << "Europe/Brussels";
    QTest::newRow("Den Haag, GeoNames The Hague") << qint64(2747373) << "Den Haag"
                                                  << "NL" << 52.07667 << 4.29861 << "52.04.36 N"
                                                  << "004.17.55 O"
                                                  << "Europe/Amsterdam";
    QTest::newRow("Genf, GeoNames Genève") << qint64(2660646) << "Genf"
                                           << "CH" << 46.20222 << 6.14569 << "46.12.08 N"
                                           << "006.08.44 O"
                                           << "Europe/Zurich";
    // Both are "Baden" in GeoNames; the catalogue names the Swiss one by its id.
    QTest::newRow("Baden AG, GeoNames Baden (CH)") << qint64(2661646) << "Baden AG"
                                                   << "CH" << 47.47333 << 8.30592 << "47.28.24 N"
                                                   << "008.18.21 O"
                                                   << "Europe/Zurich";
    QTest::newRow("Baden (AT)") << qint64(2782067) << "Baden"
                                << "AT" << 48.00543 << 16.23264 << "48.00.20 N"
                                << "016.13.58 O"
                                << "Europe/Vienna";
    // German name the same as GeoNames' own.
    QTest::newRow("Paris") << qint64(2988507) << "Paris"
                           << "FR" << 48.85341 << 2.3488 << "48.51.12 N"
                           << "002.20.56 O"
                           << "Europe/Paris";
    // Not in the catalogue: the German CLDR name of the exemplar city, or the
    // GeoNames name.
    QTest::newRow("Singapur, CLDR exemplar city") << qint64(1880252) << "Singapur"
                                                  << "SG" << 1.28967 << 103.85007 << "01.17.23 N"
                                                  << "103.51.00 O"
                                                  << "Asia/Singapore";
    QTest::newRow("Aerzen, no German name") << qint64(2959374) << "Aerzen"
                                            << "DE" << 52.04953 << 9.25856 << "52.02.58 N"
                                            << "009.15.31 O"
                                            << "Europe/Berlin";
    QTest::newRow("Köln") << qint64(2886242) << "Köln"
                          << "DE" << 50.93333 << 6.95 << "50.56.00 N"
                          << "006.57.00 O"
                          << "Europe/Berlin";
    QTest::newRow("Wien") << qint64(2761369) << "Wien"
                          << "AT" << 48.20849 << 16.37208 << "48.12.31 N"
                          << "016.22.19 O"
                          << "Europe/Vienna";
    QTest::newRow("Zürich") << qint64(2657896) << "Zürich"
                            << "CH" << 47.36667 << 8.55 << "47.22.00 N"
                            << "008.33.00 O"
                            << "Europe/Zurich";
    QTest::newRow("Dublin") << qint64(2964574) << "Dublin"
                            << "IE" << 53.33306 << -6.24889 << "53.19.59 N"
                            << "006.14.56 W"
                            << "Europe/Dublin";
    QTest::newRow("New York") << qint64(5128581) << "New York City"
                              << "US" << 40.71427 << -74.00597 << "40.42.51 N"
                              << "074.00.21 W"
                              << "America/New_York";
    // South latitude and west longitude together: 34.61315 deg = 124607.3", which gives 34 deg 36'
    // 47", and the sign becomes the letter S.
    QTest::newRow("Buenos Aires") << qint64(3435910) << "Buenos Aires"
                                  << "AR" << -34.61315 << -58.37723 << "34.36.47 S"
                                  << "058.22.38 W"
                                  << "America/Argentina/Buenos_Aires";
    QTest::newRow("Sydney") << qint64(2147714) << "Sydney"
                            << "AU" << -33.86785 << 151.20732 << "33.52.04 S"
                            << "151.12.26 O"
                            << "Australia/Sydney";
    QTest::newRow("Mumbai") << qint64(1275339) << "Mumbai"
                            << "IN" << 19.07283 << 72.88261 << "19.04.22 N"
                            << "072.52.57 O"
                            << "Asia/Kolkata";
    QTest::newRow("Kyiw") << qint64(703448) << "Kyiw"
                          << "UA" << 50.45466 << 30.5238 << "50.27.17 N"
                          << "030.31.26 O"
                          << "Europe/Kyiv";
    QTest::newRow("Reykjavík") << qint64(3413829) << "Reykjavík"
                               << "IS" << 64.13548 << -21.89541 << "64.08.08 N"
                               << "021.53.43 W"
                               << "Atlantic/Reykjavik";
}

// Each row of data names one place by GeoNames id and checks its texts against the expected
// values, then checks the parsed degrees against the decimal source values.
void TestRefData::placeSpotCheck()
{
    QFETCH(qint64, geoId);
    QFETCH(QString, name);
    QFETCH(QString, land);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, breite);
    QFETCH(QString, laenge);
    QFETCH(QString, tzName);

    const Table rows = readTable(QStringLiteral("Orte5000.txt"));
    const QString id = QString::number(geoId);
    // The id is compared as text, so a leading zero or a blank in column 10 would make the place
    // look missing.
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const QStringList& r) { return r[10] == id; });
    QVERIFY2(it != rows.end(), qPrintable(name));
    const QStringList& r = *it;
    // The columns checked are 0 name, 1 latitude text, 2 longitude text, 3 country code and 5 zone
    // name.
    QCOMPARE(r[0], name);
    QCOMPARE(r[1], breite);
    QCOMPARE(r[2], laenge);
    QCOMPARE(r[3], land);
    QCOMPARE(r[5], tzName);
    // The exact texts were compared above; this compares the parsed values with the decimal
    // GeoNames coordinates, within the rounding to whole arc-seconds.
    QVERIFY(std::abs(*parseCoordinate(r[1], true) - latitude) <= kHalfArcSecond);
    QVERIFY(std::abs(*parseCoordinate(r[2], false) - longitude) <= kHalfArcSecond);
}

QTEST_GUILESS_MAIN(TestRefData)
#include "tst_refdata.moc"
