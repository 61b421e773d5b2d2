#include "db/DbSchema.h"

#include "db/SqlConnection.h"

#include <QRegularExpression>

#include <limits>

namespace DbSchema {

const QStringList& createStatements()
{
    // The blanks inside the statements are those of files made by earlier
    // versions; sqlite_master keeps the text as written.
    static const QStringList statements {
        QStringLiteral("CREATE TABLE users (ID Integer NOT NULL PRIMARY KEY, name varchar, password varchar)"),
        QStringLiteral("CREATE TABLE Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version integer, "
                       "schema_compatible integer)"),
        QStringLiteral("CREATE TABLE Orte ( ID Integer NOT NULL PRIMARY KEY, OrtName VarChar, OrtBreite VarChar, "
                       "OrtLaenge VarChar, Land VarChar, Modus VarChar, tzName VarChar, adm1 VarChar, adm2 VarChar, "
                       "adm3 VarChar, adm4 VarChar, geoID Integer )"),
        QStringLiteral("CREATE TABLE ZeitZonen ( ID Integer NOT NULL PRIMARY KEY, ZeitZone VarChar, ZZBeschr VarChar, "
                       "ZZGrenze VarChar, ZZStd VarChar, SZStd VarChar )"),
        QStringLiteral("CREATE TABLE GS ( ID Integer NOT NULL PRIMARY KEY, GSDat VarChar, GSHex VarChar, GS VarChar, "
                       "GSLand VarChar )"),
        QStringLiteral("CREATE TABLE GSP ( ID Integer NOT NULL PRIMARY KEY, GSPGrad VarChar, GSPTKG VarChar, "
                       "GSPHex VarChar, GSP VarChar, GSPText VarChar )"),
        QStringLiteral("CREATE TABLE Horoskope ( ID Integer NOT NULL PRIMARY KEY, HRecNr integer,VorName VarChar, "
                       "NachName VarChar, GebDatum AbbeviatedDate, GebZeit VarChar, OrtName VarChar, OrtBreite "
                       "VarChar, OrtLaenge VarChar, Land VarChar,ZZ VarChar, SZ VarChar, HTitel VarChar,Hs1 Double, "
                       "Hs2 Double, Hs3 Double, Hs4 Double, Hs5 Double, Hs6 Double, So Double, Mo Double, Me Double, "
                       "Ve Double, Ma Double, Ju Double, Sa Double, Ur Double, Ne Double, Pl Double, Mk Double, Art "
                       "VarChar, Quelle VarChar, JulDatum VarChar, Kommentar VarChar, dummy VarChar, Flags Integer )"),
        QStringLiteral("CREATE TABLE Laender ( ID Integer NOT NULL PRIMARY KEY, Land VarChar, L_Iso VarChar, L_Kfz "
                       "VarChar, Zeitzone VarChar, UTC VarChar, tzName VarChar, LMT_bis VarChar )"),
        QStringLiteral("CREATE TABLE TimeZones (ID Integer NOT NULL PRIMARY KEY, CountryCode varchar, TimeZoneID "
                       "varchar, UTC varchar)"),
    };
    return statements;
}

const QList<TableColumns>& tableColumns()
{
    // Built once on first use, from the same text that creates the tables, so the expected columns
    // cannot differ from what a new file gets. For example, "CREATE TABLE users (ID Integer NOT
    // NULL PRIMARY KEY, name varchar, password varchar)" gives table users with the columns ID,
    // name and password.
    static const QList<TableColumns> tables = [] {
        // "CREATE TABLE name ( column type, column type ... )": the first word of each part.
        static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+) ?\\((.*)\\)$"));
        QList<TableColumns> made;
        for (const QString& statement : createStatements()) {
            const QRegularExpressionMatch m = create.match(statement);
            TableColumns t {m.captured(1), {}};
            // simplified() removes the blanks around a part, such as the leading one in "( ID
            // Integer" or the trailing one before ")". A part with no blank after the comma, such
            // as "HRecNr integer,VorName VarChar", still splits, because the split is on the
            // comma.
            for (const QString& part : m.captured(2).split(QLatin1Char(',')))
                t.columns << part.simplified().section(QLatin1Char(' '), 0, 0);
            made << t;
        }
        return made;
    }();
    return tables;
}

namespace {

// A part of the schema that a file of the program may hold otherwise while
// its version is at most `upTo`: the table missing (no column given), the
// column and those after it missing (no other name given), or the column
// under another name.
struct EarlierForm {
    const char* table;
    qint64 upTo;
    const char* column;
    const char* otherName;
};

// The order of the entries does not matter: earlierFormAllows accepts as soon as any entry fits. A
// table may have several entries, one for each way its form differed.
constexpr EarlierForm kEarlierForms[] = {
    // A file from before the version was kept in it reads version 0.
    {"Variablen", 0, nullptr, nullptr},
    {"Horoskope", kLastWithoutFlags, "Flags", nullptr},
    {"Orte", kLastWithoutZoneNames, "adm1", nullptr},
    {"TimeZones", kLastWithoutZoneNames, nullptr, nullptr},
    {"TimeZones", kLastWithoutZoneNames, "UTC", nullptr},
    {"Laender", kLastWithoutCountries, nullptr, nullptr},
    {"Laender", kLastWithFormerCountryNames, "tzName", "Iso_ab"},
    {"Laender", kLastWithFormerCountryNames, "LMT_bis", "LMT_ab"},
    // The first form of the table, which the upgrade of the oldest files makes
    // and every later upgrade keeps.
    {"Laender", std::numeric_limits<qint64>::max(), "UTC", "Raw"},
};

// Whether a file of `version` may hold the table otherwise: without it (no
// column given), without the column and those after it (no name found), or
// with the column under the name found.
bool earlierFormAllows(qint64 version, const QString& table, const QString& column = {}, const QString& found = {})
{
    // A null name in the entry matches only a null text. A lookup without a column therefore fits
    // only the entries for a missing table. A lookup with a column but no found name fits only the
    // entries for missing columns.
    const auto same = [](const char* name, const QString& text) {
        return name ? text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 : text.isNull();
    };
    for (const EarlierForm& f : kEarlierForms) {
        if (version <= f.upTo && table == QLatin1String(f.table) && same(f.column, column) && same(f.otherName, found))
            return true;
    }
    return false;
}

}

Answer holdsProgramSchema(SqlConnection& db)
{
    // Stays 0 when Variablen or its schema_version column is missing, or when the table has no
    // rows. Such a file is judged as the oldest form.
    qint64 version = 0;
    const Name versionColumn = columnName(db, QStringLiteral("Variablen"), QStringLiteral("schema_version"));
    if (!versionColumn.read())
        return Answer::unread();
    // Only the row with the lowest ID is read. A statement that fails, unlike a table that is
    // simply empty, makes the answer unread.
    if (versionColumn) {
        SqlStatement st = db.prepare(QStringLiteral("SELECT schema_version FROM Variablen ORDER BY ID LIMIT 1"));
        if (st.next())
            version = st.int64(0);
        else if (!st.isValid() || st.lastStep() == SqlStatement::Step::Error)
            return Answer::unread();
    }
    for (const TableColumns& wanted : tableColumns()) {
        const Names columns = columnNames(db, wanted.table);
        if (!columns.read())
            return Answer::unread();
        const QStringList& found = *columns;
        // No columns means the table is absent. That is accepted only where an entry with no
        // column allows it for this version.
        if (found.isEmpty()) {
            if (earlierFormAllows(version, wanted.table))
                continue;
            return answer(false);
        }
        // Columns are compared by position, case-insensitively. Extra columns after the expected
        // ones are accepted, because the loop runs only over the expected list.
        for (qsizetype i = 0; i < wanted.columns.size(); ++i) {
            const QString& column = wanted.columns.at(i);
            // The file has fewer columns than expected. Example: Horoskope with 35 columns ends at
            // i = 35 on Flags, which is accepted when the version is at most kLastWithoutFlags.
            // The break skips the remaining columns, which are missing too.
            if (i >= found.size()) {
                if (earlierFormAllows(version, wanted.table, column))
                    break;
                return answer(false);
            }
            // A different name at the same position is accepted only as the listed other name,
            // such as Iso_ab where tzName is expected in Laender.
            if (found.at(i).compare(column, Qt::CaseInsensitive) != 0
                && !earlierFormAllows(version, wanted.table, column, found.at(i)))
                return answer(false);
        }
    }
    return answer(true);
}

QString horoskopeNumberIndexStatement()
{
    // IF NOT EXISTS makes the statement harmless to run again on a file that already has the
    // index.
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Horoskope (HRecNr)")
        .arg(QLatin1String(kHoroskopeNumberIndex));
}

bool hasHoroskopeNumberIndex(SqlConnection& db)
{
    SqlStatement st = db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
    // The index name is compared exactly. A statement that fails answers false, the same as a
    // missing index.
    return st.isValid() && st.bind(1, QString::fromLatin1(kHoroskopeNumberIndex)) && st.next();
}

const QStringList& horoskopeColumns()
{
    // Lists the same columns in the same order as the Horoskope CREATE statement, ending with
    // Flags.
    static const QStringList columns {
        QStringLiteral("ID"),
        QStringLiteral("HRecNr"),
        QStringLiteral("VorName"),
        QStringLiteral("NachName"),
        QStringLiteral("GebDatum"),
        QStringLiteral("GebZeit"),
        QStringLiteral("OrtName"),
        QStringLiteral("OrtBreite"),
        QStringLiteral("OrtLaenge"),
        QStringLiteral("Land"),
        QStringLiteral("ZZ"),
        QStringLiteral("SZ"),
        QStringLiteral("HTitel"),
        QStringLiteral("Hs1"),
        QStringLiteral("Hs2"),
        QStringLiteral("Hs3"),
        QStringLiteral("Hs4"),
        QStringLiteral("Hs5"),
        QStringLiteral("Hs6"),
        QStringLiteral("So"),
        QStringLiteral("Mo"),
        QStringLiteral("Me"),
        QStringLiteral("Ve"),
        QStringLiteral("Ma"),
        QStringLiteral("Ju"),
        QStringLiteral("Sa"),
        QStringLiteral("Ur"),
        QStringLiteral("Ne"),
        QStringLiteral("Pl"),
        QStringLiteral("Mk"),
        QStringLiteral("Art"),
        QStringLiteral("Quelle"),
        QStringLiteral("JulDatum"),
        QStringLiteral("Kommentar"),
        QStringLiteral("dummy"),
        QStringLiteral("Flags"),
    };
    return columns;
}

Name tableName(SqlConnection& db, const QString& table)
{
    // The table is looked up case-insensitively and with the caller's blanks trimmed. The result
    // is the name as the file spells it, which later statements then quote.
    SqlStatement st
        = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    // The statement reads only the schema: one that does not compile or step
    // could not read it.
    if (!st.isValid() || !st.bind(1, table.trimmed()))
        return Name::unread();
    if (st.next())
        return Name(st.text(0));
    // A step that ends without a row means the table is absent. A step that ends in an error means
    // the schema could not be read.
    return st.lastStep() == SqlStatement::Step::Error ? Name::unread() : Name();
}

Names columnNames(SqlConnection& db, const QString& table)
{
    const Name name = tableName(db, table);
    // Passes on both outcomes of the lookup: unread when the schema could not be read, and an
    // empty result when the table is absent.
    if (!name)
        return !name.read() ? Names::unread() : Names();
    QStringList columns;
    SqlStatement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(*name)));
    // Field 1 of each table_info row is the column name, and the rows come in the order the
    // columns were declared. Position-based comparisons rely on that order.
    while (st.next())
        columns << st.text(1);
    // The check comes after the loop because next() returns false both at the end and on an error.
    // Only lastStep tells the two apart.
    if (!st.isValid() || st.lastStep() == SqlStatement::Step::Error)
        return Names::unread();
    return Names(columns);
}

Name columnName(SqlConnection& db, const QString& table, const QString& column)
{
    const Names columns = columnNames(db, table);
    if (!columns)
        return !columns.read() ? Name::unread() : Name();
    const QString wanted = column.trimmed();
    // Gives the column's spelling as stored in the file, so callers can use it exactly.
    for (const QString& c : *columns) {
        if (c.compare(wanted, Qt::CaseInsensitive) == 0)
            return Name(c);
    }
    return Name();
}

bool hasColumn(SqlConnection& db, const QString& table, const QString& column)
{
    return bool(columnName(db, table, column));
}

QString quoteIdentifier(const QString& name)
{
    // Doubles each embedded double quote, so my"t becomes "my""t". The name then cannot end the
    // identifier early.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

qint64 rowCount(SqlConnection& db, const QString& table)
{
    const auto name = tableName(db, table);
    // An absent table, an unread schema and a failed count all give -1. Callers cannot tell these
    // cases apart.
    if (!name)
        return -1;
    SqlStatement st = db.prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(*name)));
    if (!st.next())
        return -1;
    return st.int64(0);
}

}
