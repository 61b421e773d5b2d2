/*
 * Rewrites one column over many rows of a table, each with its own progress window. Both functions
 * look up the table and column names through DbSchema first, read the rows to change into memory
 * while the SELECT is open, and only then write them one at a time with a single prepared UPDATE
 * that is reset for each row. DBChangeAllField11 writes inside one transaction, so "Abbruch" rolls
 * all of it back. ChangeFlagsTo0 writes each row in autocommit, so an abort keeps the rows already
 * done. Every return path closes the progress window first.
 */
#include "db/BulkRewrite.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"

namespace Datenbank {

int DBChangeAllField11(SqlConnection& db, const QString& table, const QString& conditionColumn,
    const QString& targetColumn, const QString& conditionValue, const QString& newValue)
{
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    const DbSchema::Name t = DbSchema::tableName(db, table);
    // Each lookup runs only when the one before it found a name; otherwise it stays a default
    // Name.
    const DbSchema::Name cond = t ? DbSchema::columnName(db, *t, conditionColumn) : DbSchema::Name();
    const DbSchema::Name target = cond ? DbSchema::columnName(db, *t, targetColumn) : DbSchema::Name();
    if (!cond || !target) {
        // The schema not read is a failure to tell; a column not there leaves nothing to write.
        if (!t.read() || !cond.read() || !target.read())
            reportDatabaseError(db, QStringLiteral("Database Error: "));
        progress->close();
        return 0;
    }
    const QString qt = DbSchema::quoteIdentifier(*t);
    const QString qcond = DbSchema::quoteIdentifier(*cond);
    const QString qtarget = DbSchema::quoteIdentifier(*target);

    QList<qint64> ids;
    QString firstCondition;
    {
        // The target column appears twice in the text (%1 is the condition column, %3 the target),
        // so a single arg call fills both places.
        SqlStatement sel
            = db.prepare(QStringLiteral("SELECT ID, %1 FROM %2 WHERE %3 = '' AND %1 = ?").arg(qcond, qt, qtarget));
        // The value is bound trimmed, so "Berlin " selects the rows that hold "Berlin". The first
        // of those rows then fails the comparison below against "Berlin ", and nothing is written.
        bool ok = sel.isValid() && sel.bind(1, conditionValue.trimmed());
        while (ok && sel.next()) {
            // Only the first row's stored condition text is kept; the check below compares this
            // one row.
            if (ids.isEmpty())
                firstCondition = sel.text(1);
            ids << sel.int64(0);
        }
        // Not read: told, not taken for no row to change.
        if (!ok || sel.lastStep() == SqlStatement::Step::Error) {
            reportDatabaseError(db, QStringLiteral("Database Error: "));
            progress->close();
            return 0;
        }
    }
    // The first row must carry the value as given (blanks included).
    if (ids.isEmpty() || firstCondition.compare(conditionValue, Qt::CaseInsensitive) != 0) {
        progress->close();
        return 0;
    }

    const int total = int(ids.size());
    progress->setTitle(QStringLiteral("Datensätze in Tabelle %1 ändern...").arg(*t));
    progress->setInfo(*t + QStringLiteral(" in ") + conditionValue);
    progress->setMaximum(total);
    progress->setTo(QStringLiteral("von  ") + QString::number(total));
    progress->setFrom(QStringLiteral("1"));
    progress->refresh();

    if (!db.begin()) {
        reportDatabaseError(db, QStringLiteral("Database Error: "));
        progress->close();
        return 0;
    }
    SqlStatement up = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(qt, qtarget));
    int written = 0;
    // j runs from 1 so the progress display shows 1-based row numbers; the ID comes from ids.at(j
    // - 1).
    for (int j = 1; j <= total; ++j) {
        if (progress->abortRequested()) {
            db.rollback();
            progress->close();
            return 0;
        }
        // A failed write leaves the loop, but the commit below still runs, so the rows written
        // before it are kept.
        if (!up.reset() || !up.bind(1, newValue) || !up.bind(2, ids.at(j - 1)) || !up.exec()) {
            reportDatabaseError(db, QStringLiteral("Database Error: "));
            break;
        }
        ++written;
        progress->setFrom(QString::number(j));
        progress->setValue(j);
        progress->refresh();
    }
    if (!db.commit()) {
        // Rolled back before the message waits for the user.
        const QString text = databaseErrorText(db, QStringLiteral("Database Error: "));
        db.rollback();
        MessageSink::show(text, MessageSink::Kind::Error);
        // Nothing was committed, so the count of rows written is reset to 0.
        written = 0;
    }
    progress->close();
    return written;
}

int ChangeFlagsTo0(SqlConnection& db, const QString& table, const QString& columnName, int columnPosition)
{
    Q_UNUSED(columnName);
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    const DbSchema::Name t = DbSchema::tableName(db, table);
    const DbSchema::Names found = t ? DbSchema::columnNames(db, *t) : DbSchema::Names();
    // The schema not read (another program holds the file): told as the
    // read it is, nothing changed.
    if (!t.read() || !found.read()) {
        progress->close();
        MessageSink::show(Module1::readFailureText(db), MessageSink::Kind::Error);
        return -1;
    }
    const QStringList& columns = *found;
    // Position 1 is ID and cannot be chosen. With the columns {ID, Name, Flags}, position 3
    // selects columns.at(2), which is "Flags"; position 4 is refused.
    if (!found || columnPosition < 2 || columnPosition > columns.size()) {
        MessageSink::show(QStringLiteral("Die Korrektur der Flags hat nicht geklappt."), MessageSink::Kind::Error);
        progress->close();
        return -1;
    }
    const QString qt = DbSchema::quoteIdentifier(*t);
    const QString qcol = DbSchema::quoteIdentifier(columns.at(columnPosition - 1));

    // Read first: a row written while a selection is still open would not be
    // committed before the selection ends.
    QList<QPair<qint64, qint64>> rows;
    {
        SqlStatement sel = db.prepare(QStringLiteral("SELECT ID, %1 FROM %2 ORDER BY ID").arg(qcol, qt));
        while (sel.next())
            rows.append({sel.int64(0), sel.isNull(1) ? 0 : sel.int64(1)});
        if (!sel.isValid() || sel.lastStep() == SqlStatement::Step::Error) {
            // The rows not read: told as such, not as a correction gone wrong.
            const QString text = sel.isValid() ? Module1::readFailureText(db)
                                               : QStringLiteral("Die Korrektur der Flags hat nicht geklappt.");
            progress->close();
            MessageSink::show(text, MessageSink::Kind::Error);
            return -1;
        }
    }

    const int total = int(rows.size());
    progress->setTitle(QStringLiteral("Datensätze anpassen..."));
    progress->setInfo(*t);
    progress->setMaximum(total);
    progress->setFrom(QStringLiteral("1"));
    progress->setTo(QStringLiteral("von  ") + QString::number(total));
    progress->refresh();

    // The statement sets the column to the fixed value 8 for the bound ID; only the ID changes
    // from row to row.
    SqlStatement up = db.prepare(QStringLiteral("UPDATE %1 SET %2 = 8 WHERE ID = ?").arg(qt, qcol));
    int changed = 0;
    for (int i = 1; i <= total; ++i) {
        // The abort only ends the loop: the rows already changed are committed, and their count is
        // returned.
        if (progress->abortRequested())
            break;
        const auto& [id, value] = rows.at(i - 1);
        // Rows with any other value are not written, but they still advance the progress display,
        // so its maximum matches the number of rows read.
        if (value == 0) {
            // Autocommit: the row is stored before the next one is handled.
            if (!up.reset() || !up.bind(1, id) || !up.exec()) {
                reportDatabaseError(db);
                break;
            }
            ++changed;
        }
        progress->setFrom(QString::number(i));
        progress->setValue(i);
        progress->refresh();
    }
    progress->close();
    return changed;
}

}
