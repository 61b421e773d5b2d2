#include "tables/TableEditor.h"

#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/WholeFile.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/HoroskopSort.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"

namespace TableEditor {

namespace {

const QChar kPilcrow(0x00B6);

bool isTable(const QString& table, const char16_t* name)
{
    return TextHelpers::sameText(table, name);
}

// Day and month fields of a GS date "dd/MM"; empty fields when there is no "/".
QString gsKey(const QStringList& row)
{
    const QString date = row.value(1);
    const qsizetype slash = date.indexOf(QLatin1Char('/'));
    const QString day = slash < 0 ? QString() : date.left(slash);
    const QString month = slash < 0 ? QString() : date.mid(slash + 1).section(QLatin1Char('/'), 0, 0);
    return row.value(4) + QLatin1Char('\t') + month + QLatin1Char('\t') + day;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

}

bool isProtectedTable(const QString& table)
{
    const QString t = table.trimmed();
    return isTable(t, u"users") || isTable(t, u"Variablen");
}

DbSchema::Name editableTable(SqlConnection& db, const QString& table)
{
    if (isProtectedTable(table))
        return {};
    const DbSchema::Name stored = DbSchema::tableName(db, table);
    if (stored && isProtectedTable(*stored))
        return {};
    return stored;
}

DbSchema::Name tableToChange(SqlConnection& db, const QString& table)
{
    const DbSchema::Name t = editableTable(db, table);
    if (!t.read())
        Module1::DisplayDatabaseError(db, true);
    return t;
}

std::optional<QStringList> popupTables(SqlConnection& db)
{
    QStringList tables;
    SqlStatement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    if (!st.isValid())
        return std::nullopt;
    while (st.next()) {
        const QString name = st.text(0);
        if (name.startsWith(QLatin1String("sqlite_")))
            continue;
        if (!QStringLiteral("usersVariablen").contains(name, Qt::CaseInsensitive))
            tables << name;
    }
    if (st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    return tables;
}

DbSchema::Name listQuery(SqlConnection& db, const QString& table)
{
    const DbSchema::Name t = editableTable(db, table);
    return t ? DbSchema::Name(listQueryOf(*t)) : t;
}

QString listQueryOf(const QString& storedTable)
{
    return QStringLiteral("SELECT * FROM %1").arg(DbSchema::quoteIdentifier(storedTable));
}

QList<int> columnWidths(const QString& table, bool showId)
{
    QString widths;
    if (isTable(table, u"Orte"))
        widths = QStringLiteral(",210,85,90,40,65,150,150,150,150,150,100");
    else if (isTable(table, u"ZeitZonen"))
        widths = QStringLiteral(",50,160,85,50,50,50,60");
    else if (isTable(table, u"Horoskope"))
        widths = QString::fromLatin1(Datenbank::kLBW_Hor);
    else if (isTable(table, u"GSP"))
        widths = QStringLiteral(",55,75,60,110,600");
    else if (isTable(table, u"GS"))
        widths = QStringLiteral(",55,100,150,40");
    else if (isTable(table, u"TimeZones"))
        widths = QStringLiteral(",100,200,50");
    else if (isTable(table, u"Laender"))
        widths = QStringLiteral(",180,60,0,80,40,100,100,100");
    else
        return {};
    QList<int> result;
    const QStringList parts = (QLatin1String(showId ? "60" : "0") + widths).split(QLatin1Char(','));
    for (const QString& p : parts)
        result << p.trimmed().toInt();
    return result;
}

std::optional<int> compareRows(const QString& table, int column, const QStringList& a, const QStringList& b)
{
    const QString x = a.value(column);
    const QString y = b.value(column);
    if (column == 0)
        return sign(HoroskopSort::compareWholeNumbers(x, y));
    if (isTable(table, u"Horoskope"))
        return HoroskopSort::compareCells(column, x, y);
    if ((isTable(table, u"Laender") || isTable(table, u"Orte")) && column == 1)
        return sign(SqlTableModel::compareNames(x, y));
    if (isTable(table, u"GSP") && column == 1)
        return sign(SqlTableModel::compareNumbers(x, y));
    if (isTable(table, u"GS") && column == 1)
        return sign(gsKey(a).compare(gsKey(b), Qt::CaseInsensitive));
    return std::nullopt;
}

SqlTableModel::RowComparator rowComparator(const QString& table)
{
    return [table](const QStringList& a, const QStringList& b, int column) {
        if (const auto decided = compareRows(table, column, a, b))
            return *decided;
        return sign(SqlTableModel::compareNames(a.value(column), b.value(column)));
    };
}

SqlTableModel::ColumnsRead rowComparatorColumns(const QString& table)
{
    return [table](int column) {
        // gsKey: the date (1) and the country (4).
        if (isTable(table, u"GS") && column == 1)
            return QList<int> {1, 4};
        return QList<int> {column};
    };
}

std::optional<SqlTableModel::SortRule> sortRule(const QString& table, int column)
{
    using Rule = SqlTableModel::SortRule;
    // As compareRows, with the list's own text order (names) where it has no rule.
    if (column == 0)
        return Rule::WholeNumbers;
    if (isTable(table, u"Horoskope")) {
        switch (HoroskopSort::listRule(column)) {
        case Rule::WholeNumbers:
            return Rule::WholeNumbers;
        case Rule::Dates:
            return Rule::Dates;
        case Rule::Names:
        case Rule::Numbers: // the editor lists cusps, bodies and Flags as texts
            return Rule::Names;
        }
    }
    if (isTable(table, u"GSP") && column == 1)
        return Rule::Numbers;
    if (isTable(table, u"GS") && column == 1)
        return std::nullopt;
    return Rule::Names;
}

void setListOrder(SqlTableModel& model, const QString& table)
{
    if (isTable(table, u"GS")) {
        model.setSortRules({});
        model.setRowComparator(rowComparator(table), rowComparatorColumns(table));
        return;
    }
    model.setRowComparator({});
    model.setSortRules(
        [table](int column) { return sortRule(table, column).value_or(SqlTableModel::SortRule::Names); });
}

LiveRule liveRule(const QString& table, int column)
{
    if (column == codeColumn(table))
        return LiveRule::GlyphColumn;
    if ((isTable(table, u"ZeitZonen") && column == 1) || (isTable(table, u"Laender") && column >= 1 && column <= 3)
        || (isTable(table, u"Orte") && (column == 4 || column == 5))) {
        return LiveRule::UpperCase;
    }
    return LiveRule::None;
}

int codeColumn(const QString& table)
{
    if (isTable(table, u"GS"))
        return 2;
    if (isTable(table, u"GSP"))
        return 3;
    return -1;
}

QString glyphButtonText(int index)
{
    if (index >= 0 && index <= 10)
        return QString::number(index, 16).toUpper();
    if (index == 11)
        return QStringLiteral(",");
    return QString();
}

std::optional<qint64> insertRow(SqlConnection& db, const QString& table, const QString& column)
{
    const DbSchema::Name t = tableToChange(db, table);
    const DbSchema::Name c = t ? DbSchema::columnName(db, *t, column) : DbSchema::Name();
    if (!c) {
        if (!c.read())
            Module1::DisplayDatabaseError(db, true);
        return std::nullopt;
    }
    if (!db.begin()) {
        Module1::DisplayDatabaseError(db, true);
        return std::nullopt;
    }
    SqlStatement st = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                     .arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(*c)));
    if (!st.isValid() || !st.bind(1, QStringLiteral(" ")) || !st.exec()) {
        Module1::DisplayDatabaseError(db, true);
        return std::nullopt;
    }
    const qint64 id = db.lastInsertId();
    if (!db.commit()) {
        Module1::DisplayDatabaseError(db, true);
        return std::nullopt;
    }
    return id;
}

DeleteResult deleteRows(
    SqlConnection& db, const QString& table, const QList<qint64>& ids, const Datenbank::RowCheck& stillShown)
{
    DeleteResult result;
    if (isProtectedTable(table))
        return result;
    const DbSchema::Name t = tableToChange(db, table);
    if (!t) {
        // Not a table that is not there: the lookup could not read (told).
        if (!t.read())
            result.failed = int(ids.size());
        return result;
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(DbSchema::quoteIdentifier(*t));
    for (const qint64 id : ids) {
        if (!db.begin()) {
            Module1::DisplayDatabaseError(db, true);
            ++result.failed;
            continue;
        }
        if (const std::optional<bool> same = stillShown ? stillShown(db, id) : true; !same) {
            Module1::DisplayDatabaseError(db, true);
            ++result.failed;
            continue;
        } else if (!*same) {
            db.rollback();
            ++result.changed;
            continue;
        }
        SqlStatement st = db.prepare(sql);
        if (!st.isValid() || !st.bind(1, id) || !st.exec()) {
            Module1::DisplayDatabaseError(db, true);
            ++result.failed;
            continue; // rolled back: nothing to commit
        }
        st = SqlStatement();
        if (!db.commit()) {
            Module1::DisplayDatabaseError(db, true);
            ++result.failed;
            continue;
        }
        result.deleted << id;
    }
    return result;
}

bool deleteAllRows(SqlConnection& db, const QString& table)
{
    const auto t = tableToChange(db, table);
    if (!t)
        return false;
    // A million charts take seconds (every freed page is overwritten): the
    // delete runs aside in one transaction while the windows keep painting;
    // "Abbruch" rolls it back, a commit it cannot stop any more goes through.
    bool ran = false;
    bool deleted = false;
    QString error;
    SqlStop stop;
    ReadAside::run(
        db, QStringLiteral("Die Tabelle %1 wird geleert.").arg(*t),
        [&](SqlConnection& c, const std::atomic<bool>& stopped) {
            ran = true;
            const bool ok = c.begin() && c.exec(QStringLiteral("DELETE FROM %1").arg(DbSchema::quoteIdentifier(*t)))
                && !stopped && c.commit();
            deleted = ok;
            if (!ok && !stopped)
                error = Module1::databaseErrorText(c);
            c.rollback();
        },
        stop, ReadAside::Options {true, true});
    if (!error.isEmpty())
        MessageSink::show(error, MessageSink::Kind::Error);
    return ran && deleted;
}

bool tidyTable(SqlConnection& db, const QString& table, Datenbank::Renumbering* renumbered)
{
    const auto t = tableToChange(db, table);
    return t && Datenbank::DBVacuum(db, *t, renumbered);
}

std::optional<QString> exportRefusal(const ExportRows& rows)
{
    const bool horoskope = isTable(rows.table, u"Horoskope");
    for (const QStringList& row : rows.rows) {
        for (int c = 1; c < row.size(); ++c) {
            const QString& cell = row.at(c);
            const QString name = rows.headings.value(c);
            const bool comment = horoskope && TextHelpers::sameText(name, u"Kommentar");
            const bool tab = cell.contains(QLatin1Char('\t'));
            const bool lineBreak = cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'));
            if (tab || (lineBreak && !comment) || (comment && cell.contains(kPilcrow))) {
                return QStringLiteral("Export nicht möglich: Tabelle %1, ID %2, Spalte %3 enthält einen Tabulator "
                                      "oder Zeilenumbruch.")
                    .arg(rows.table, row.value(0), name);
            }
        }
    }
    return std::nullopt;
}

QString exportLine(const ExportRows& rows, int row, bool tabAfterEveryField)
{
    const QStringList& cells = rows.rows.at(row);
    const int columns = int(std::max(rows.headings.size(), cells.size()));
    const bool horoskope = isTable(rows.table, u"Horoskope");
    QStringList fields;
    for (int c = 1; c < columns; ++c) {
        // Field 34 closes a record whose comment may span lines.
        if (horoskope && TextHelpers::sameText(rows.headings.value(c), u"dummy"))
            fields << QString(kPilcrow);
        else
            fields << cells.value(c);
    }
    QString line = fields.join(QLatin1Char('\t'));
    if (tabAfterEveryField && !fields.isEmpty())
        line += QLatin1Char('\t');
    return line;
}

bool exportToFile(const QString& path, const ExportRows& rows, bool tabAfterEveryField, ExportProgress* progress)
{
    if (isProtectedTable(rows.table))
        return false;
    if (const auto refusal = exportRefusal(rows)) {
        MessageSink::show(*refusal, MessageSink::Kind::Warning);
        return false;
    }
    const WholeFile::Result written = WholeFile::write(path, [&](WholeFile::Sink& sink) {
        QByteArray block;
        for (int i = 0; i < rows.rows.size(); ++i) {
            block += exportLine(rows, i, tabAfterEveryField).toUtf8();
            block += '\n';
            if (block.size() >= (1 << 20)) {
                if (!sink.write(block))
                    return false;
                block.clear();
            }
            if (progress)
                progress->row(i);
        }
        return sink.write(block);
    });
    if (!written) {
        MessageSink::show(QStringLiteral("Das Textfile kann nicht erstellt werden: ") + path + QStringLiteral("\n\n")
                + written.reason,
            MessageSink::Kind::Error);
        return false;
    }
    return true;
}

Datenbank::ImportResult importFile(SqlConnection& db, const QString& path, const QString& table)
{
    Datenbank::ImportResult result;
    if (const DbSchema::Name t = tableToChange(db, table); !t) {
        result.outcome = !t.read() ? Datenbank::ImportOutcome::Failed : Datenbank::ImportOutcome::UnknownTable;
        return result;
    }
    result = Datenbank::ImportTxt2Table(db, path, table);
    Datenbank::state().DBisOk = DbSchema::rowCount(db, QStringLiteral("Orte")) > 0;
    return result;
}

}
