/*
 * Helpers for the table editor: which tables may be listed or changed, column widths, list order,
 * live input rules, and the row operations insert, delete, empty, tidy, export and import. Tables
 * users and Variablen are refused both by the name given and by the name as stored. Changes run in
 * their own transactions, and database errors are shown through DisplayDatabaseError. Emptying a
 * table and exporting run their work through ReadAside with a SqlStop, so the windows keep
 * painting and the user can stop the work.
 */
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
#include "db/TempRoom.h"

#include <QThread>
#include <QTimer>

#include <limits>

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
    // "24/12/1990" with country "DE" gives "DE\t12\t24", so rows sort by country, then by month,
    // then by day, each compared as text.
    const QString date = row.value(1);
    const qsizetype slash = date.indexOf(QLatin1Char('/'));
    const QString day = slash < 0 ? QString() : date.left(slash);
    const QString month = slash < 0 ? QString() : date.mid(slash + 1).section(QLatin1Char('/'), 0, 0);
    return row.value(4) + QLatin1Char('\t') + month + QLatin1Char('\t') + day;
}

int sign(int v)
{
    // Maps any int to -1, 0 or 1, so comparators from other sources return one common range.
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
    // The name is checked both as given and as stored, so a name that the lookup resolves to a
    // protected table is refused as well.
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
    // Only a lookup that could not read is reported here. A table that simply does not exist
    // returns empty without a message, and the caller decides what to say.
    if (!t.read())
        Module1::DisplayDatabaseError(db, true);
    return t;
}

DbSchema::Name tableToRead(SqlConnection& db, const QString& table)
{
    const DbSchema::Name t = editableTable(db, table);
    // Like tableToChange, but a read failure is shown as readFailureText through MessageSink.
    if (!t.read())
        MessageSink::show(Module1::readFailureText(db), MessageSink::Kind::Error);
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
        // Tables named with the prefix sqlite_ are skipped. A name is also left out when it
        // occurs, in any letter case, inside the text "usersVariablen".
        if (name.startsWith(QLatin1String("sqlite_")))
            continue;
        if (!QStringLiteral("usersVariablen").contains(name, Qt::CaseInsensitive))
            tables << name;
    }
    // An error after some rows gives nullopt rather than a partial list.
    if (st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    return tables;
}

DbSchema::Name listQuery(SqlConnection& db, const QString& table)
{
    const DbSchema::Name t = editableTable(db, table);
    // An empty or failed lookup is passed on as it is, so the caller can still tell the two cases
    // apart through read().
    return t ? DbSchema::Name(listQueryOf(*t)) : t;
}

QString listQueryOf(const QString& storedTable)
{
    return QStringLiteral("SELECT * FROM %1").arg(DbSchema::quoteIdentifier(storedTable));
}

QList<int> columnWidths(const QString& table, bool showId)
{
    QString widths;
    // Each width text starts with ","; the ID column's width, 60 or 0 when hidden, goes in front.
    // GS with showId gives "60,55,100,150,40", and so [60, 55, 100, 150, 40]; a table with no
    // entry gives an empty list.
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
    // A part that is not a number becomes 0.
    for (const QString& p : parts)
        result << p.trimmed().toInt();
    return result;
}

std::optional<int> compareRows(const QString& table, int column, const QStringList& a, const QStringList& b)
{
    const QString x = a.value(column);
    const QString y = b.value(column);
    // Column 0 holds the IDs and is compared as whole numbers in every table.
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
    // nullopt means there is no rule for this column; rowComparator then compares the cells as
    // names.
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
    // The comparator for GS column 1 reads columns 1 and 4, because gsKey builds its key from the
    // date and the country.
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
    // GS column 1 has no single-column rule; its order needs the row comparator that setListOrder
    // installs.
    if (isTable(table, u"GS") && column == 1)
        return std::nullopt;
    return Rule::Names;
}

void setListOrder(SqlTableModel& model, const QString& table)
{
    // GS gets the row comparator with sort rules cleared; every other table gets the sort rules
    // with the comparator cleared. A column without a rule falls back to Names.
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
    // The code column is checked first, so a column that is also listed for upper case is still
    // handled as a glyph column.
    if (column == codeColumn(table))
        return LiveRule::GlyphColumn;
    // Upper-case columns: ZeitZonen 1, Laender 1 to 3, Orte 4 and 5.
    if ((isTable(table, u"ZeitZonen") && column == 1) || (isTable(table, u"Laender") && column >= 1 && column <= 3)
        || (isTable(table, u"Orte") && (column == 4 || column == 5))) {
        return LiveRule::UpperCase;
    }
    return LiveRule::None;
}

int codeColumn(const QString& table)
{
    // -1 for every other table never equals a column index, so liveRule gives those tables no
    // glyph column.
    if (isTable(table, u"GS"))
        return 2;
    if (isTable(table, u"GSP"))
        return 3;
    return -1;
}

QString glyphButtonText(int index)
{
    // 0 to 10 give hex digits in upper case, so 10 gives "A"; 11 gives ",", and any other index
    // gives empty text.
    if (index >= 0 && index <= 10)
        return QString::number(index, 16).toUpper();
    if (index == 11)
        return QStringLiteral(",");
    return QString();
}

// Adds a row that has only `column` set, to one blank, and returns the new row's ID. Any database
// error is shown, and the result is then nullopt.
std::optional<qint64> insertRow(SqlConnection& db, const QString& table, const QString& column)
{
    const DbSchema::Name t = tableToChange(db, table);
    const DbSchema::Name c = t ? DbSchema::columnName(db, *t, column) : DbSchema::Name();
    // A column that does not exist returns nullopt without a message; only a failed lookup is
    // reported.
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
    // The ID is read inside the transaction, right after the insert and before the commit.
    const qint64 id = db.lastInsertId();
    if (!db.commit()) {
        Module1::DisplayDatabaseError(db, true);
        return std::nullopt;
    }
    return id;
}

// Deletes each ID in its own transaction. stillShown, when given, checks inside that transaction
// whether the row is still the one shown: nullopt counts as failed, and false rolls back and
// counts as changed. Ids {3, 5, 9} with row 5 changed give deleted {3, 9} and changed 1.
DeleteResult deleteRows(
    SqlConnection& db, const QString& table, const QList<qint64>& ids, const Datenbank::RowCheck& stillShown)
{
    DeleteResult result;
    // A protected table gives an empty result, with nothing counted as failed.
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
        // The delete statement is released before the commit, so no prepared statement of it stays
        // open across the commit.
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
    // A million charts take seconds: the delete runs aside in one transaction
    // while the windows keep painting; "Abbruch" rolls it back, and one that
    // comes once the commit has begun is told as too late: the table is
    // emptied (unless the commit fails: its rollback takes "Abbruch" again).
    // The library overwrites every page it frees, so that no deleted chart
    // can be read from the file (nor from a backup of it): the journal
    // then holds every page the delete went through, and a rollback takes
    // about as long as the delete had run.
    bool ran = false;
    // ran stays false when ReadAside never starts the work; the result is true only when the work
    // ran and its commit succeeded.
    bool deleted = false;
    QString error;
    SqlStop stop;
    ReadAside::run(
        db, QStringLiteral("Die Tabelle %1 wird geleert.").arg(*t),
        [&](SqlConnection& c, const std::atomic<bool>& stopped) {
            ran = true;
            const bool ok = c.begin() && c.exec(QStringLiteral("DELETE FROM %1").arg(DbSchema::quoteIdentifier(*t)))
                && stop.commit(c);
            deleted = ok;
            if (!ok && !stopped)
                error = Module1::databaseErrorText(c);
            // After a commit that succeeded this rollback has nothing to undo; after a failure it
            // discards the partial delete.
            c.rollback();
            // Stopped while it rolled back a commit that failed: nothing
            // deleted, as after any stop, and nothing more told.
            if (stopped)
                error.clear();
        },
        stop, ReadAside::Options {true, true});
    if (!error.isEmpty())
        MessageSink::show(error, MessageSink::Kind::Error);
    return ran && deleted;
}

bool tidyTable(SqlConnection& db, const QString& table, Datenbank::Renumbering* renumbered)
{
    const auto t = tableToChange(db, table);
    // The table name is checked first; the vacuum and any renumbering are done by DBVacuum.
    return t && Datenbank::DBVacuum(db, *t, renumbered);
}

namespace {

// The lines of an export: one record's cells from column 1 on, TAB between
// them (and after the last in the Exportieren form), "¶" as a Horoskope
// record's dummy field, which closes a record whose comment may span lines.
class ExportForm {
public:
    ExportForm(const QString& table, const QStringList& headings, bool tabAfterEveryField)
        : m_table(table)
        , m_headings(headings)
        , m_tabAfterEveryField(tabAfterEveryField)
    {
        // The comment and dummy columns are found by heading from column 1 on, and only in
        // Horoskope; elsewhere they stay -1, so no cell matches them.
        if (isTable(table, u"Horoskope")) {
            for (int c = 1; c < headings.size(); ++c) {
                if (TextHelpers::sameText(headings.at(c), u"Kommentar"))
                    m_comment = c;
                else if (TextHelpers::sameText(headings.at(c), u"dummy"))
                    m_dummy = c;
            }
        }
    }

    // Appends the record's line and its line end to `out`, in UTF-8; false,
    // with the refusal in `refusal`, when it would not read back the same: a
    // TAB or line break in a cell (a line break is allowed in the comment),
    // or a TAB or "¶" in the comment.
    bool append(const SqlTableModel::RowReading::Cells& cells, QByteArray& out, QString& refusal) const
    {
        const int columns = int(std::max<qsizetype>(m_headings.size(), cells.size()));
        for (int c = 1; c < columns; ++c) {
            if (c > 1)
                out += '\t';
            const QByteArrayView cell = cells.utf8(c);
            bool plain = true;
            // The byte scan can test ASCII bytes directly, because in UTF-8 every byte of a
            // multi-byte character is 0x80 or above.
            for (qsizetype i = 0; i < cell.size(); ++i) {
                const uchar b = uchar(cell[i]);
                if (b >= 0x80)
                    plain = false;
                const bool lineBreak = b == '\n' || b == '\r';
                // "¶" is C2 B6 in UTF-8.
                const bool mark = b == 0xC2 && i + 1 < cell.size() && uchar(cell[i + 1]) == 0xB6;
                if (b == '\t' || (lineBreak && c != m_comment) || (mark && c == m_comment)) {
                    refusal = QStringLiteral("Export nicht möglich: Tabelle %1, ID %2, Spalte %3 enthält einen "
                                             "Tabulator oder Zeilenumbruch.")
                                  .arg(m_table, cells.text(0), m_headings.value(c));
                    return false;
                }
            }
            // The dummy cell is always written as "¶", whatever it holds. Plain ASCII, or valid
            // UTF-8 without BOM bytes, is copied as it stands; other bytes pass through QString,
            // which replaces invalid sequences with U+FFFD.
            if (c == m_dummy)
                out += "\xC2\xB6";
            else if (plain || (cell.isValidUtf8() && !cell.contains(QByteArrayView("\xEF\xBB\xBF"))))
                out += cell;
            else
                // Bytes that are no UTF-8 go out as the text read from them.
                out += QString::fromUtf8(cell).toUtf8();
        }
        // The trailing TAB is written only when at least one field column was written.
        if (m_tabAfterEveryField && columns > 1)
            out += '\t';
        out += '\n';
        return true;
    }

private:
    QString m_table;
    QStringList m_headings;
    bool m_tabAfterEveryField;
    int m_comment = -1;
    int m_dummy = -1;
};

}

// Writes the rows to `path` from column 1 on, collecting them in a block that is flushed at 1 MiB.
// Results: stopped or not run gives false silently; a refused cell gives a warning; a read failure
// or a file error with a reason is shown as an error; every one of these gives false.
bool exportToFile(
    SqlConnection& db, const QString& path, const ExportRows& rows, bool tabAfterEveryField, ExportProgress* progress)
{
    if (isProtectedTable(rows.table)) {
        // ended() is called on every path, including this refusal, so the caller's progress
        // display always closes.
        if (progress)
            progress->ended();
        return false;
    }
    // Rows written so far, told to the caller's thread by a timer while the
    // work runs aside, directly when it runs here.
    std::atomic<qint64> written {0};
    QThread* const caller = QThread::currentThread();
    QTimer tell;
    tell.setInterval(40);
    std::atomic<bool> aside {false};
    QObject::connect(&tell, &QTimer::timeout, [&] {
        // The timer only starts when there is a progress, so this call never goes through null. n
        // written rows are told as the zero-based index n - 1.
        if (const qint64 n = written.load(); aside && n > 0)
            progress->row(int(n - 1));
    });
    if (progress)
        tell.start();
    QString refusal;
    QString notRead;
    WholeFile::Result result;
    SqlStop stop;
    const bool ended = ReadAside::run(
        db, QStringLiteral("Die Tabelle %1 wird exportiert.").arg(rows.table),
        [&](SqlConnection& reader, const std::atomic<bool>& stopped) {
            aside = QThread::currentThread() != caller;
            result = WholeFile::write(path, [&](WholeFile::Sink& sink) {
                ExportForm form(rows.table, rows.headings, tabAfterEveryField);
                QByteArray block;
                const bool read = rows.rows.read(
                    reader,
                    [&](const SqlTableModel::RowReading::Cells& cells) {
                        if (!form.append(cells, block, refusal))
                            return false;
                        // 1 << 20 is 1,048,576 bytes.
                        if (block.size() >= (1 << 20)) {
                            if (!sink.write(block))
                                return false;
                            block.clear();
                        }
                        const qint64 n = written.fetch_add(1) + 1;
                        if (progress && !aside)
                            progress->row(int(n - 1));
                        return true;
                    },
                    stopped);
                if (!read) {
                    // A read failure is told only when no cell was refused, the user did not stop,
                    // and the connection is still open.
                    if (refusal.isEmpty() && !stopped && reader.isOpen())
                        notRead = Module1::readFailureText(reader);
                    // An empty reason: the refusal or read failure is told below instead of a file
                    // error.
                    return sink.fail(QString());
                }
                return sink.write(block);
            });
        },
        stop, ReadAside::Options {false, rows.rows.readsFile(), std::numeric_limits<int>::max()});
    tell.stop();
    // What the work took from the heap of its thread goes back to the system.
    TempRoom::releaseFreedMemory();
    if (progress) {
        // After the timer stops, the final count is reported once more, so the last rows written
        // are always told.
        if (const qint64 n = written.load(); n > 0)
            progress->row(int(n - 1));
        progress->ended();
    }
    if (!ended)
        return false;
    if (!refusal.isEmpty()) {
        MessageSink::show(refusal, MessageSink::Kind::Warning);
        return false;
    }
    if (!notRead.isEmpty()) {
        MessageSink::show(notRead, MessageSink::Kind::Error);
        return false;
    }
    if (!result) {
        if (result.reason.isEmpty())
            return false;
        MessageSink::show(QStringLiteral("Das Textfile kann nicht erstellt werden: ") + path + QStringLiteral("\n\n")
                + result.reason,
            MessageSink::Kind::Error);
        return false;
    }
    return true;
}

Datenbank::ImportResult importFile(SqlConnection& db, const QString& path, const QString& table)
{
    Datenbank::ImportResult result;
    if (const DbSchema::Name t = tableToChange(db, table); !t) {
        // Failed when the lookup could not read; UnknownTable when the table does not exist.
        result.outcome = !t.read() ? Datenbank::ImportOutcome::Failed : Datenbank::ImportOutcome::UnknownTable;
        return result;
    }
    result = Datenbank::ImportTxt2Table(db, path, table);
    // After every import, whatever the table, DBisOk is set again from whether table Orte holds
    // any rows.
    Datenbank::state().DBisOk = DbSchema::rowCount(db, QStringLiteral("Orte")) > 0;
    return result;
}

}
