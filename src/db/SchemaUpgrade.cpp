/*
 * Brings a database file from an older stored schema version up to the current one, and repairs
 * its data on every open. run() gates each numbered step on the stored version against fixed
 * cut-offs, so a file whose version row was lost runs those steps again; the coordinate rewrite
 * and the place-name index run whatever the version. For an older file, run() holds the file
 * through all steps and lets go of it only after writing the new version. It then builds the
 * chart-number index aside through ReadAside. Environment carries the folders, the word lists and
 * the degree-to-text conversion that the steps use.
 */
#include "db/SchemaUpgrade.h"

#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/BulkRewrite.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/ProgressReporter.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"
#include "db/TableImport.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace SchemaUpgrade {

namespace {

QString dataFile(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// True when the statement prepares and yields at least one row; a statement that fails to prepare
// counts as having no row.
bool hasRow(SqlConnection& db, const QString& sql)
{
    SqlStatement st = db.prepare(sql);
    return st.isValid() && st.next();
}

// Empties (or rebuilds) a reference table and fills it from a data file in one
// transaction; an unreadable file is reported by the import and leaves the
// table as it was.
void refillTable(SqlConnection& db, const QString& file, const QString& table, const QStringList& preparation)
{
    Datenbank::ImportOptions options;
    // Runs the preparation statements in order and returns false at the first one that fails to
    // prepare or execute, without running the rest.
    options.beforeImport = [&preparation](SqlConnection& c) {
        for (const QString& sql : preparation) {
            SqlStatement st = c.prepare(sql);
            if (!st.isValid() || !st.exec())
                return false;
        }
        return true;
    };
    Datenbank::ImportTxt2Table(db, file, table, options);
}

// The country codes whose horoscope rows convertOldHoroscopeTexts rewrites, matched
// case-insensitively after trimming.
const QStringList& sixCountries()
{
    static const QStringList codes {QStringLiteral("DE"), QStringLiteral("FR"), QStringLiteral("AT"),
        QStringLiteral("IT"), QStringLiteral("GB"), QStringLiteral("CH")};
    return codes;
}

// A linear, case-insensitive search of countryZones(): "de" gives "Europe/Berlin", and a code that
// is not listed gives an empty string.
QString zoneOf(const QString& code)
{
    for (const auto& [c, zone] : countryZones()) {
        if (c.compare(code, Qt::CaseInsensitive) == 0)
            return zone;
    }
    return QString();
}

// Index of the first word (entries 0 .. size-2) that occurs in text; 6 when none.
int wordIndex(const QStringList& words, const QString& text)
{
    // The last entry is never tested, and empty entries are skipped so that an empty word cannot
    // match every text. For example, words {"a", "", "b", "c"} and text "xbx" give 2.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (!words.at(i).isEmpty() && text.contains(words.at(i), Qt::CaseInsensitive))
            return int(i);
    }
    return 6;
}

QString plainOrQuoted(const QString& name)
{
    // A name made of a letter or underscore followed by letters, digits or underscores goes into
    // the SQL as it is. Any other name, such as one with a space or a leading digit, is quoted by
    // DbSchema.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch() ? name : DbSchema::quoteIdentifier(name);
}

}

// Gathers the program's current settings into an Environment. The backups folder falls back to a
// folder under the user's documents when the configured path is empty.
Environment environment()
{
    Environment env;
    env.resourceDir = PlatformPaths::resources();
    env.backupsDir = m1().paths.PfadAstroBackups;
    if (env.backupsDir.isEmpty())
        env.backupsDir = QDir(PlatformPaths::documents()).filePath(QStringLiteral("VendrakolloDoks/Backups"));
    env.artStr = m1().tables.ArtStr;
    env.quellStr = m1().tables.QuellStr;
    // The conversion is held as a function object, so the steps reach it only through env.
    env.realToGeo = [](double degrees, QStringView kind) { return Module1::RealToGeo(degrees, kind); };
    return env;
}

// A static list built on first use. Step 6 writes each pair into Orte, and zoneOf searches it.
const QList<QPair<QString, QString>>& countryZones()
{
    static const QList<QPair<QString, QString>> zones {
        {QStringLiteral("AT"), QStringLiteral("Europe/Vienna")},
        {QStringLiteral("BA"), QStringLiteral("Europe/Sarajevo")},
        {QStringLiteral("BE"), QStringLiteral("Europe/Brussels")},
        {QStringLiteral("BG"), QStringLiteral("Europe/Sofia")},
        {QStringLiteral("CH"), QStringLiteral("Europe/Zurich")},
        {QStringLiteral("CZ"), QStringLiteral("Europe/Prague")},
        {QStringLiteral("DE"), QStringLiteral("Europe/Berlin")},
        {QStringLiteral("DK"), QStringLiteral("Europe/Copenhagen")},
        {QStringLiteral("EE"), QStringLiteral("Europe/Tallinn")},
        {QStringLiteral("ES"), QStringLiteral("Europe/Madrid")},
        {QStringLiteral("FI"), QStringLiteral("Europe/Helsinki")},
        {QStringLiteral("FR"), QStringLiteral("Europe/Paris")},
        {QStringLiteral("GB"), QStringLiteral("Europe/London")},
        {QStringLiteral("GR"), QStringLiteral("Europe/Athens")},
        {QStringLiteral("HU"), QStringLiteral("Europe/Budapest")},
        {QStringLiteral("HR"), QStringLiteral("Europe/Zagreb")},
        {QStringLiteral("IE"), QStringLiteral("Europe/Dublin")},
        {QStringLiteral("IT"), QStringLiteral("Europe/Rome")},
        {QStringLiteral("LU"), QStringLiteral("Europe/Luxembourg")},
        {QStringLiteral("LV"), QStringLiteral("Europe/Riga")},
        {QStringLiteral("MC"), QStringLiteral("Europe/Monaco")},
        {QStringLiteral("MK"), QStringLiteral("Europe/Skopje")},
        {QStringLiteral("MT"), QStringLiteral("Europe/Malta")},
        {QStringLiteral("NL"), QStringLiteral("Europe/Amsterdam")},
        {QStringLiteral("NO"), QStringLiteral("Europe/Oslo")},
        {QStringLiteral("PL"), QStringLiteral("Europe/Warsaw")},
        {QStringLiteral("PT"), QStringLiteral("Europe/Lisbon")},
        {QStringLiteral("RO"), QStringLiteral("Europe/Bucharest")},
        {QStringLiteral("RS"), QStringLiteral("Europe/Belgrade")},
        {QStringLiteral("SE"), QStringLiteral("Europe/Stockholm")},
        {QStringLiteral("RU"), QStringLiteral("Europe/Moscow")},
        {QStringLiteral("SI"), QStringLiteral("Europe/Ljubljana")},
        {QStringLiteral("SK"), QStringLiteral("Europe/Bratislava")},
        {QStringLiteral("SM"), QStringLiteral("Europe/San_Marino")},
        {QStringLiteral("TR"), QStringLiteral("Europe/Istanbul")},
        {QStringLiteral("UA"), QStringLiteral("Europe/Kiev")},
        {QStringLiteral("VA"), QStringLiteral("Europe/Vatican")},
    };
    return zones;
}

bool run(SqlConnection& db, qint64 version, const Environment& env)
{
    // Another program that holds the file refuses every write of the steps
    // below, each in its own words: learnt once, before the first. Each step
    // commits, and a commit needs the file to itself: the lock taken is the
    // one a commit takes, which another program's reader keeps out as well as
    // its writer. It is kept until the version is written, so that no other
    // program begins to read in between and refuses the steps after: the
    // file is as it was or upgraded whole.
    const bool older = version < Datenbank::state().kAppSchemaVersion;
    if (older && !db.holdFile())
        return false;
    const QString horoskope = QStringLiteral("Horoskope");

    // 1: a table of older files that is no longer used.
    if (version < 20170822)
        db.exec(QStringLiteral("DROP TABLE IF EXISTS Somzeiten"));

    // 2: chart flag word per horoscope.
    if (version <= DbSchema::kLastWithoutFlags && DbSchema::tableName(db, horoskope)
        && !DbSchema::hasColumn(db, horoskope, QStringLiteral("Flags")))
        Datenbank::DbAddField(db, horoskope, QStringLiteral("Flags Integer"));

    // 3: the country table, first form (column Raw where today's has UTC).
    if (version <= DbSchema::kLastWithoutCountries && DbSchema::rowCount(db, QStringLiteral("Laender")) <= 0) {
        // The table is created and filled from Laender.txt in the backups folder, not from the
        // resource folder that step 8 reads.
        db.exec(QStringLiteral("CREATE TABLE Laender ( ID Integer NOT NULL PRIMARY KEY, Land VarChar, L_Iso VarChar, "
                               "L_Kfz VarChar, Zeitzone VarChar, Raw VarChar, tzName VarChar, LMT_bis VarChar )"));
        Datenbank::ImportTxt2Table(
            db, dataFile(env.backupsDir, QStringLiteral("Laender.txt")), QStringLiteral("Laender"));
        db.exec(QStringLiteral("CREATE INDEX lndx on Laender (ID)"));
    }

    // 4: horoscopes stored without flag word get DE406.
    if (version <= 20140121 && hasRow(db, QStringLiteral("SELECT 1 FROM Horoskope WHERE flags = 0 LIMIT 1")))
        Datenbank::ChangeFlagsTo0(db, horoskope, QStringLiteral("Flags"), 36);

    // 5: zone table from the resource folder.
    if (version < 20160120) {
        // The preparation only deletes rows and keeps the table, so its columns stay as they are.
        refillTable(db, dataFile(env.resourceDir, QStringLiteral("ZeitZonen.txt")), QStringLiteral("ZeitZonen"),
            {QStringLiteral("DELETE FROM ZeitZonen")});
    }

    // 6: zone names of places, zone names by country, admin columns of places.
    if (version <= DbSchema::kLastWithoutZoneNames) {
        // One call per listed code, 37 in all, with Land as the matching column and tzName as the
        // column written.
        for (const auto& [code, zone] : countryZones()) {
            Datenbank::DBChangeAllField11(
                db, QStringLiteral("Orte"), QStringLiteral("Land"), QStringLiteral("tzName"), code, zone);
        }
        const QString timeZones = QStringLiteral("TimeZones");
        const QString createTimeZones = QStringLiteral("CREATE TABLE TimeZones (ID Integer NOT NULL PRIMARY KEY, "
                                                       "CountryCode varchar, TimeZoneID varchar, UTC VarChr )");
        // A file without the table gets it here, whether the data file is read or not.
        if (!DbSchema::tableName(db, timeZones))
            db.exec(createTimeZones);
        else if (!DbSchema::hasColumn(db, timeZones, QStringLiteral("UTC")))
            Datenbank::DbAddField(db, timeZones, QStringLiteral("UTC VarChar"));
        // Unlike step 5, the preparation drops and recreates the table, so the import fills the
        // current layout even when the table existed in an older form.
        refillTable(db, dataFile(env.resourceDir, QStringLiteral("TimeZonesX.txt")), timeZones,
            {QStringLiteral("DROP TABLE IF EXISTS TimeZones"), createTimeZones});
        const QString orte = QStringLiteral("Orte");
        // The presence of adm1 stands for all five columns. A table that has adm1 but lacks
        // another of them is left as it is.
        if (DbSchema::tableName(db, orte) && !DbSchema::hasColumn(db, orte, QStringLiteral("adm1"))) {
            for (const char* def : {"adm1 VarChar", "adm2 VarChar", "adm3 VarChar", "adm4 VarChar", "geoID Integer"})
                Datenbank::DbAddField(db, orte, QString::fromLatin1(def));
        }
    }

    // 7: old horoscope texts; the shipped places when the table has none (a
    // file whose version row was lost runs this step again and must not get
    // the places twice).
    if (version <= 20160120) {
        convertOldHoroscopeTexts(db, env);
        const QString places = dataFile(env.resourceDir, QStringLiteral("Orte5000.txt"));
        if (DbSchema::rowCount(db, QStringLiteral("Orte")) == 0 && QFileInfo::exists(places))
            Datenbank::ImportTxt2Table(db, places, QStringLiteral("Orte"));
    }

    // 8: country table from the resource folder, today's column names.
    if (version <= DbSchema::kLastWithFormerCountryNames) {
        const QString countries = dataFile(env.resourceDir, QStringLiteral("Laender.txt"));
        // When the resource file is missing, the rows stay as they are, but the columns are still
        // renamed below.
        if (QFileInfo::exists(countries))
            refillTable(db, countries, QStringLiteral("Laender"), {QStringLiteral("DELETE FROM Laender")});
        // renameColumns returns true without rebuilding when neither old name is present, so a
        // rerun costs only a table_info read.
        renameColumns(db, QStringLiteral("Laender"),
            {{QStringLiteral("LMT_ab"), QStringLiteral("LMT_bis")},
                {QStringLiteral("Iso_ab"), QStringLiteral("tzName")}});
    }

    // 9 to 11: on every open. The index of the record numbers is built aside,
    // over a connection of its own, once the file is let go of; a file
    // without it is whole (its next open builds it).
    rewriteCommaCoordinates(db, env);
    // IF NOT EXISTS turns this into a no-op on every later open.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS OrteNamen ON Orte( OrtName, Land )"));
    // The version is written while the file is still held. Later opens then see the current
    // version, so older is false and steps 1 to 8 are skipped.
    Datenbank::writeSchemaVersion(db, Datenbank::state().kAppSchemaVersion);
    if (older)
        db.letGoOfFile();
    // Called after letGoOfFile: while db still holds its file, ReadAside::run would build the
    // index over db itself instead of over a second connection.
    addHoroskopeNumberIndex(db);
    return true;
}

// True when the index already exists or was built now. False when there is no Horoskope table,
// when the disk has not gained room since a full-disk failure, or when the build was cut short or
// failed.
bool addHoroskopeNumberIndex(SqlConnection& db)
{
    if (DbSchema::hasHoroskopeNumberIndex(db))
        return true;
    if (!DbSchema::tableName(db, QStringLiteral("Horoskope")))
        return false;
    // A build that failed for lack of space was told; it is tried again only
    // once the disk has more room than then.
    qint64& noted = Datenbank::state().indexRoomNoted;
    const QStorageInfo disk(QFileInfo(db.fileName()).absolutePath());
    // Room is -1 for a database without a file name, or when the volume cannot be queried.
    const qint64 room = disk.isValid() && !db.fileName().isEmpty() ? disk.bytesAvailable() : -1;
    // noted is -1 while no failure is on record. After one, a retry happens only when free space
    // exceeds the recorded amount: with 500 MB noted and 480 MB free, the build is skipped; an
    // unknown room of -1 always tries.
    if (noted >= 0 && room >= 0 && room <= noted)
        return false;
    // A table of a million charts takes seconds: built aside over a
    // connection of its own (the caller's may serve the windows meanwhile);
    // "Abbruch" interrupts the statement and leaves the file as it was.
    SqlStop stop;
    bool made = false;
    int failure = 0;
    const bool finished = ReadAside::run(
        db, QStringLiteral("Das Verzeichnis der Horoskopnummern wird angelegt."),
        [&](SqlConnection& c, const std::atomic<bool>&) {
            // Committed through the stop (a connection of its own is in no
            // transaction): an "Abbruch" once the commit has begun comes too
            // late, and the index is made.
            const bool own = !c.inTransaction();
            made = (!own || c.begin()) && c.exec(DbSchema::horoskopeNumberIndexStatement()) && (!own || stop.commit(c));
            if (!made) {
                // Read before the rollback, so the code kept is the one from the failed step.
                failure = c.errorCode();
                if (own)
                    c.rollback();
            }
        },
        stop, ReadAside::Options {true, true});
    if (finished && made) {
        // A success clears the recorded room, so a later full-disk failure is reported again.
        noted = -1;
        return true;
    }
    // Room is recorded only for a finished run with a full-disk error. An "Abbruch" or any other
    // error leaves noted unchanged, and the next open tries again.
    if (finished && Module1::isDiskFull(failure)) {
        // The warning shows only when no failure was on record, so repeated failed tries stay
        // quiet.
        if (noted < 0) {
            MessageSink::show(QStringLiteral("Das Verzeichnis der Horoskopnummern konnte nicht angelegt werden: Der "
                                             "Datenträger ist voll.\n\nDas Programm arbeitet ohne es; das Suchen "
                                             "nach Horoskopnummern dauert länger. Ist auf dem Datenträger wieder "
                                             "Platz, wird es beim nächsten Start angelegt."),
                MessageSink::Kind::Warning);
        }
        // Clamped at 0 so that an unknown room of -1 still marks a failure; a known room of 0 is
        // then skipped, while any larger or unknown room tries again.
        noted = std::max<qint64>(room, 0);
    }
    return false;
}

// Returns how many horoscope rows it rewrote: 0 when no row qualified, when begin failed, or when
// the commit failed.
int convertOldHoroscopeTexts(SqlConnection& db, const Environment& env)
{
    struct Row {
        qint64 id;
        QString art, quelle, land, zz, sz;
    };
    QList<Row> rows;
    {
        SqlStatement sel
            = db.prepare(QStringLiteral("SELECT ID, Art, Quelle, Land, ZZ, SZ FROM Horoskope ORDER BY ID"));
        while (sel.next()) {
            Row r {sel.int64(0), sel.text(1), sel.text(2), sel.text(3), sel.text(4), sel.text(5)};
            // Only rows whose Art has no leading number (leadingNumber gives 0) are candidates for
            // rewriting.
            if (Datenbank::leadingNumber(r.art) == 0)
                rows << r;
        }
    }
    if (rows.isEmpty() || !db.begin())
        return 0;
    SqlStatement up
        = db.prepare(QStringLiteral("UPDATE Horoskope SET Art = ?, Quelle = ?, ZZ = ?, SZ = ? WHERE ID = ?"));
    int written = 0;
    for (Row& r : rows) {
        bool changed = false;
        if (sixCountries().contains(r.land.trimmed(), Qt::CaseInsensitive)) {
            // Art becomes the index of the first matching type word followed by that of the source
            // word, each 6 when none matches. For example, Art matching entry 2 of artStr and no
            // source word gives "26".
            r.art = QString::number(wordIndex(env.artStr, r.art)) + QString::number(wordIndex(env.quellStr, r.quelle));
            // For these countries, Quelle then holds the country's zone name from countryZones().
            r.quelle = zoneOf(r.land.trimmed());
            changed = true;
        }
        // Checked whatever the country. "MEZ -1" becomes "CEST -2" with SZ emptied when SZ
        // contains a 1 anywhere; otherwise it becomes "CET -1" and SZ is kept.
        if (r.zz.compare(QLatin1String("MEZ -1"), Qt::CaseInsensitive) == 0) {
            if (r.sz.contains(QLatin1Char('1'))) {
                r.zz = QStringLiteral("CEST -2");
                r.sz.clear();
            } else {
                r.zz = QStringLiteral("CET -1");
            }
            changed = true;
        }
        if (!changed)
            continue;
        // A row whose update fails is skipped without a message and not counted, and the commit
        // below still keeps the others.
        if (up.reset() && up.bind(1, r.art) && up.bind(2, r.quelle) && up.bind(3, r.zz) && up.bind(4, r.sz)
            && up.bind(5, r.id) && up.exec())
            ++written;
    }
    if (!db.commit()) {
        Datenbank::reportDatabaseError(db);
        db.rollback();
        return 0;
    }
    return written;
}

std::optional<double> parseDecimalComma(const QString& text)
{
    // Accepts only an optional sign, digits, one comma and digits, with blanks around them. " 12,5
    // " gives 12.5 and "-7,25" gives -7.25, while "12", "12,", ",5" and "1,2,3" give nothing.
    static const QRegularExpression form(QStringLiteral("^\\s*([+-]?\\d+),(\\d+)\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Runs passes over places whose latitude or longitude still holds a comma. Each pass is one
// transaction with its own progress display, and the loop ends when a pass finds no new rows,
// changes nothing, is aborted, or cannot begin.
CoordinateRewrite rewriteCommaCoordinates(SqlConnection& db, const Environment& env)
{
    CoordinateRewrite result;
    if (!env.realToGeo || !DbSchema::tableName(db, QStringLiteral("Orte")))
        return result;
    QSet<qint64> handled; // every row is looked at once, so the passes end
    bool aborted = false;
    while (!aborted) {
        struct Row {
            qint64 id;
            QString lat, lon;
        };
        QList<Row> rows;
        {
            SqlStatement sel = db.prepare(QStringLiteral("SELECT ID, OrtBreite, OrtLaenge FROM Orte WHERE OrtLaenge "
                                                         "like '%,%' OR OrtBreite like '%,%' ORDER BY ID"));
            while (sel.next()) {
                // Rows seen in an earlier pass, converted or excluded, are not offered again, so
                // rows that cannot be converted cannot keep the loop going.
                if (!handled.contains(sel.int64(0)))
                    rows.append({sel.int64(0), sel.text(1), sel.text(2)});
            }
        }
        if (rows.isEmpty())
            break;
        ++result.passes;
        std::unique_ptr<ProgressReporter> progress = Progress::create();
        const int maximum = int(rows.size()) - 1;
        progress->setTitle(QStringLiteral("Ort-Datensätze konvertieren..."));
        progress->setInfo(QStringLiteral("Orte konvertieren"));
        progress->setMaximum(maximum);
        progress->setFrom(QStringLiteral("1"));
        progress->setTo(QStringLiteral("von  ") + QString::number(maximum));
        progress->refresh();

        // A failed begin ends the rewrite, keeping what earlier passes converted.
        if (!db.begin()) {
            MessageSink::show(db.errorMessage(), MessageSink::Kind::Error);
            progress->close();
            break;
        }
        SqlStatement up = db.prepare(QStringLiteral("UPDATE Orte SET OrtBreite = ?, OrtLaenge = ? WHERE ID = ?"));
        int changed = 0;
        int done = 0;
        for (const Row& r : rows) {
            // An "Abbruch" stops at this row, but the commit below still keeps the rows already
            // updated, and no further pass starts.
            if (progress->abortRequested()) {
                aborted = true;
                break;
            }
            // Marked as handled before parsing, so excluded rows and rows whose update failed are
            // never revisited either.
            handled.insert(r.id);
            QString lat = r.lat;
            QString lon = r.lon;
            bool convertible = true;
            // A field without a comma is kept as it is. A comma value that is not in the
            // parseDecimalComma form, or lies outside ±90 for latitude or ±180 for longitude,
            // excludes the whole row, and the longitude is then not parsed.
            if (lat.contains(QLatin1Char(','))) {
                const auto v = parseDecimalComma(lat);
                convertible = v && std::abs(*v) <= 90.0;
                if (convertible)
                    lat = env.realToGeo(*v, u"B");
            }
            if (convertible && lon.contains(QLatin1Char(','))) {
                const auto v = parseDecimalComma(lon);
                convertible = v && std::abs(*v) <= 180.0;
                if (convertible)
                    lon = env.realToGeo(*v, u"L");
            }
            // Excluded rows stay untouched in the table and are counted in result.excluded.
            if (!convertible) {
                ++result.excluded;
            } else if (up.reset() && up.bind(1, lat) && up.bind(2, lon) && up.bind(3, r.id) && up.exec()) {
                ++changed;
            } else {
                // A failed update is reported, and the pass goes on with the next row.
                MessageSink::show(db.errorMessage(), MessageSink::Kind::Error);
            }
            ++done;
            progress->setFrom(QString::number(done));
            progress->setValue(done);
            progress->refresh();
        }
        // A failed commit counts the pass as changing nothing, which also ends the loop.
        if (!db.commit()) {
            MessageSink::show(db.errorMessage(), MessageSink::Kind::Error);
            db.rollback();
            changed = 0;
        }
        progress->close();
        result.converted += changed;
        // A pass that changed no row ends the loop instead of selecting again.
        if (changed == 0)
            break;
    }
    return result;
}

// Renames columns by rebuilding the table in one transaction: the old table is renamed aside, the
// new one is created with the renamed columns, the rows are copied, the old table is dropped, and
// its indexes are recreated. Returns true when the table is missing or no column matches; false
// for a composite primary key, a failed step (rolled back) or a failed commit.
bool renameColumns(SqlConnection& db, const QString& table, const QList<QPair<QString, QString>>& renames)
{
    const auto t = DbSchema::tableName(db, table);
    if (!t)
        return true;
    struct Column {
        QString name, type, defaultValue;
        bool notNull, primaryKey;
    };
    QList<Column> columns;
    int primaryKeys = 0;
    bool renamed = false;
    {
        SqlStatement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoteIdentifier(*t)));
        while (info.next()) {
            // table_info columns are 1 name, 2 type, 3 notnull, 4 default and 5 primary-key
            // position. A null default is kept empty, so no DEFAULT clause is written for it.
            Column c {info.text(1), info.text(2), info.isNull(4) ? QString() : info.text(4), info.int64(3) != 0,
                info.int64(5) != 0};
            primaryKeys += c.primaryKey ? 1 : 0;
            for (const auto& [from, to] : renames) {
                // Matching ignores case, and the new name is taken as written: with LMT_ab to
                // LMT_bis, a column lmt_ab becomes LMT_bis.
                if (c.name.compare(from, Qt::CaseInsensitive) == 0) {
                    c.name = to;
                    renamed = true;
                }
            }
            columns << c;
        }
    }
    if (!renamed)
        return true;
    // More than one key column means a composite key, which one PRIMARY KEY clause per column
    // cannot express.
    if (primaryKeys > 1)
        return false;

    QStringList definitions;
    for (const Column& c : columns) {
        QString def = plainOrQuoted(c.name);
        if (!c.type.isEmpty())
            def += QLatin1Char(' ') + c.type;
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (c.primaryKey)
            def += QStringLiteral(" PRIMARY KEY");
        // The default is copied as the SQL text that table_info gives, so it goes back unchanged.
        if (!c.defaultValue.isEmpty())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        definitions << def;
    }
    QStringList indexes;
    {
        SqlStatement idx = db.prepare(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"));
        idx.bind(1, *t);
        while (idx.next())
            indexes << idx.text(0);
    }
    // The index statements were captured before the rename and still name the table as it was.
    // Dropping the renamed copy drops its indexes, so the same statements and names then apply to
    // the new table.
    const QString oldName = QStringLiteral("vk_rebuild_") + *t;
    // INSERT with SELECT * copies by column position, which matches because the new table lists
    // its columns in table_info order.
    const QStringList steps = QStringList {
        QStringLiteral("ALTER TABLE %1 RENAME TO %2")
            .arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(oldName)),
        QStringLiteral("CREATE TABLE %1 ( %2 )").arg(plainOrQuoted(*t), definitions.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
            .arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(oldName)),
        QStringLiteral("DROP TABLE %1").arg(DbSchema::quoteIdentifier(oldName)),
    } + indexes;

    if (!db.begin())
        return false;
    for (const QString& sql : steps) {
        SqlStatement st = db.prepare(sql);
        if (!st.isValid() || !st.exec()) {
            Datenbank::reportDatabaseError(db);
            db.rollback();
            return false;
        }
    }
    // A failed commit is rolled back without a report, unlike a failed step.
    if (!db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

}
