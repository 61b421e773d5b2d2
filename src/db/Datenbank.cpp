#include "db/Datenbank.h"

#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/ReadAside.h"
#include "db/SchemaUpgrade.h"
#include "db/TempRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Datenbank {

namespace {

QByteArray& currentKey()
{
    static QByteArray key = defaultFileKey();
    return key;
}

bool runChecked(SqlConnection& db, const QString& sql)
{
    SqlStatement st = db.prepare(sql);
    return st.isValid() && st.exec();
}

}

State& state()
{
    static State s;
    return s;
}

QByteArray defaultFileKey()
{
    return QStringLiteral("Sternw\u00e4rts").toUtf8();
}

QByteArray fileKey()
{
    return currentKey();
}

void setFileKey(const QByteArray& key)
{
    currentKey() = key.isEmpty() ? defaultFileKey() : key;
}

QString cannotCreateText(const QString& file)
{
    return QStringLiteral("Der Ordner %1 ist schreibgeschützt: die Datenbank %2 kann dort nicht angelegt "
                          "werden.\n\nBitte geben Sie dem Ordner Schreibrechte oder legen Sie eine Datenbank "
                          "hinein. Das Programm wird beendet.")
        .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()), QFileInfo(file).fileName());
}

SqlConnection& DuvirOV()
{
    static SqlConnection connection;
    return connection;
}

QString databaseErrorText(const SqlConnection& db, const QString& prefix)
{
    if (prefix == QLatin1String("Database Fehler: ") || db.isReadOnly())
        return Module1::databaseErrorText(db);
    return prefix + QString::number(db.errorCode()) + QStringLiteral("\n\n") + db.errorMessage();
}

void reportDatabaseError(const SqlConnection& db, const QString& prefix)
{
    MessageSink::show(databaseErrorText(db, prefix), MessageSink::Kind::Error);
}

namespace {

// Creates the schema of today with its default rows in one transaction.
bool createSchema(SqlConnection& db)
{
    if (!db.begin())
        return false;
    const QStringList& creates = DbSchema::createStatements();
    bool ok = runChecked(db, creates.at(0));
    if (ok) {
        SqlStatement ins = db.prepare(QStringLiteral("INSERT INTO users (name, password) values (?, ?)"));
        ok = ins.bind(1, QStringLiteral("Kavrin")) && ins.bind(2, QStringLiteral("P\u00fcntz")) && ins.exec();
    }
    ok = ok && runChecked(db, creates.at(1));
    if (ok) {
        SqlStatement ins
            = db.prepare(QStringLiteral("INSERT INTO Variablen (schema_version, schema_compatible) values (?, ?)"));
        ok = ins.bind(1, state().kAppSchemaVersion) && ins.bind(2, state().kDbSchemaVersion) && ins.exec();
    }
    for (int i = 2; ok && i < creates.size(); ++i)
        ok = runChecked(db, creates.at(i));
    ok = ok && runChecked(db, DbSchema::horoskopeNumberIndexStatement());
    ok = ok && db.commit();
    return ok;
}

}

namespace {

// Removes a file this call created itself; a symbolic link is never removed.
void removeOwnFile(const QString& file)
{
    const QFileInfo info(file);
    if (info.exists() && !info.isSymLink())
        QFile::remove(file);
}

}

SqlConnection ConnectToDatabase(const QString& file, IntegrityReport* damage, bool knownSound, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    SqlConnection db;
    state().kAppSchemaVersion = DbSchema::kCurrentVersion;

    // A symbolic link is taken as it stands: never created through, replaced or
    // removed; a link whose target cannot be opened fails like any other file.
    // A file of zero bytes holds no database (an interrupted copy, a touched
    // name): the new database is made in it.
    const QFileInfo info(file);
    const bool missing = !info.exists() && !info.isSymLink();
    const bool empty = info.isFile() && info.size() == 0;
    // SQLite writes its journal beside the file: in a folder that takes no new
    // file nothing can be changed, whatever the file's own rights say.
    const QString folder = info.absolutePath();
    const bool folderReadOnly = !PlatformPaths::folderWritable(folder);
    if ((missing || empty) && folderReadOnly) {
        MessageSink::show(cannotCreateText(file), MessageSink::Kind::Error);
        return SqlConnection();
    }
    if (missing || empty) {
        MessageSink::show(
            QStringLiteral(" Es wurde keine Datenbank gefunden. Eine neue leere Datenbank wird erstellt."));
        if (!db.open(file, fileKey(), true)) {
            if (missing)
                removeOwnFile(file);
            return SqlConnection();
        }
        state().kDbSchemaVersion = state().kAppSchemaVersion;
        if (!createSchema(db)) {
            const QString error = databaseErrorText(db);
            db.rollback();
            db.close();
            if (missing)
                removeOwnFile(file);
            MessageSink::show(error + QStringLiteral("\n\nDie neue Datenbank konnte nicht angelegt werden."),
                MessageSink::Kind::Error);
            return SqlConnection();
        }
        return db;
    }

    if (!(folderReadOnly ? db.openReadOnly(file, fileKey()) : db.open(file, fileKey()))) {
        // There, readable, and still no database: its first page is damaged or
        // it was cut short (or written with another key), told like a damaged
        // page; or it could not be read now (held locked by another program,
        // a read error), told as not checked. Only when the caller asks;
        // otherwise the caller reports the failure. The closed connection
        // keeps SQLite's error for the caller.
        if (damage && QFileInfo(file).isReadable())
            *damage = openFailureReport(db);
        return db;
    }
    // A damaged file is given up before anything is written into it. A big
    // file takes seconds: checked aside, with "Abbruch" past a second.
    IntegrityReport check;
    if (!knownSound) {
        const std::optional<IntegrityReport> found
            = checkFileWaiting(file, QStringLiteral("Die Datenbank wird geprüft …"));
        if (!found) {
            db.close();
            if (cancelled)
                *cancelled = true;
            return SqlConnection();
        }
        check = *found;
    }
    if (!check.ok) {
        db.close();
        if (damage)
            *damage = check;
        else
            MessageSink::show(
                check.unchecked ? uncheckedText(file, check) : damagedText(file, check), MessageSink::Kind::Error);
        return SqlConnection();
    }
    const QString shown = QDir::toNativeSeparators(file);
    // Another program's lock met after the check (one that lets readers in
    // lets the check pass): said as a check that could not be made, the file
    // closed as it is.
    const auto heldSinceCheck = [&] {
        const IntegrityReport unread = openFailureReport(db);
        db.close();
        if (damage)
            *damage = unread;
        else
            MessageSink::show(uncheckedText(file, unread), MessageSink::Kind::Error);
        return SqlConnection();
    };
    const std::optional<qint64> version = ReadDatabaseVariable(db, QStringLiteral("schema_version"));
    // Not read: no upgrade on a version guessed.
    if (!version)
        return heldSinceCheck();
    state().kDbSchemaVersion = *version;
    if (state().kDbSchemaVersion > state().kAppSchemaVersion) {
        // Written by a newer program: opened as it is, its version never lowered.
        MessageSink::show(QStringLiteral("Die Datenbank %1 stammt aus einer neueren Programmversion (Version %2). "
                                         "Sie wird ohne Anpassung geöffnet.")
                              .arg(shown)
                              .arg(state().kDbSchemaVersion),
            MessageSink::Kind::Warning);
    }
    if (db.isReadOnly()) {
        MessageSink::show(folderReadOnly
                ? QStringLiteral("Der Ordner %1 ist schreibgeschützt. Die Datenbank %2 wird darum nur "
                                 "gelesen: Änderungen können nicht gespeichert werden.")
                      .arg(QDir::toNativeSeparators(folder), shown)
                : QStringLiteral("Die Datenbank %1 ist schreibgeschützt. Änderungen können nicht "
                                 "gespeichert werden; das Programm arbeitet nur lesend weiter.")
                      .arg(shown),
            MessageSink::Kind::Warning);
        markChecked(db, check);
        return db;
    }
    // Noted before the upgrade: what its steps write into an older file counts
    // like any other write, so the quit checks the file. A current file gets
    // no write from them.
    markChecked(db, check);
    // An older file another program reads or holds for writing is not
    // upgraded: the next open does it.
    if (state().kDbSchemaVersion <= state().kAppSchemaVersion
        && !SchemaUpgrade::run(db, state().kDbSchemaVersion, SchemaUpgrade::environment()))
        return heldSinceCheck();
    return db;
}

DbSchema::Answer holdsProgramTables(SqlConnection& db)
{
    return DbSchema::holdsProgramSchema(db);
}

bool holdsDatabaseSchema(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() == 0)
        return false;
    SqlConnection db;
    if (!db.open(file, fileKey()))
        return false;
    // A file whose schema could not be read is no file to restore from either.
    const DbSchema::Answer ours = holdsProgramTables(db);
    return ours.read() && ours;
}

bool writeSchemaVersion(SqlConnection& db, qint64 version)
{
    const auto fail = [&db] {
        const QString error = databaseErrorText(db);
        db.rollback();
        MessageSink::show(error + QStringLiteral("\n\nDie Version der Datenbank konnte nicht gespeichert werden."),
            MessageSink::Kind::Error);
        return false;
    };
    if (!db.begin())
        return fail();
    if (!runChecked(db,
            QStringLiteral("CREATE TABLE IF NOT EXISTS Variablen (ID Integer NOT NULL PRIMARY KEY, schema_version "
                           "integer, schema_compatible integer)")))
        return fail();
    const std::optional<qint64> stored = ReadDatabaseVariable(db, QStringLiteral("schema_version"));
    if (!stored)
        return fail();
    if (*stored > version) {
        // A newer program's file keeps its version.
        db.rollback();
        return true;
    }
    QStringList columns {QStringLiteral("schema_version")};
    const bool hasCompatible
        = DbSchema::hasColumn(db, QStringLiteral("Variablen"), QStringLiteral("schema_compatible"));
    if (hasCompatible)
        columns << QStringLiteral("schema_compatible");
    // Already there: nothing is written, so opening a current file leaves it
    // as it was (and its check at the start stands for the quit).
    if (*stored == version
        && (!hasCompatible || ReadDatabaseVariable(db, QStringLiteral("schema_compatible")) == version)) {
        db.rollback();
        return true;
    }
    qint64 id = 0;
    bool hasRow = false;
    {
        SqlStatement first = db.prepare(QStringLiteral("SELECT ID FROM Variablen ORDER BY ID LIMIT 1"));
        hasRow = first.next();
        if (hasRow)
            id = first.int64(0);
        else if (first.lastStep() == SqlStatement::Step::Error)
            return fail();
    }
    SqlStatement write;
    if (hasRow) {
        write = db.prepare(
            QStringLiteral("UPDATE Variablen SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, "))));
    } else {
        id = 1;
        write
            = db.prepare(QStringLiteral("INSERT INTO Variablen (%1, ID) VALUES (%2?)")
                             .arg(columns.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(columns.size())));
    }
    int index = 1;
    bool ok = write.isValid();
    for (qsizetype i = 0; ok && i < columns.size(); ++i)
        ok = write.bind(index++, version);
    ok = ok && write.bind(index, id) && write.exec() && db.changes() == 1;
    // Read back inside the transaction: the file holds the version or nothing changes.
    ok = ok && ReadDatabaseVariable(db, QStringLiteral("schema_version")) == version;
    if (!ok || !db.commit())
        return fail();
    return true;
}

bool CheckDbEmpty(const std::function<void()>& openTableEditor)
{
    SqlStatement st = DuvirOV().prepare(QStringLiteral("SELECT 1 FROM Orte LIMIT 1"));
    const bool hasRows = st.isValid() && st.next();
    state().DBisOk = hasRows;
    if (!hasRows) {
        MessageSink::show(QStringLiteral("Es müssen zuerst einige Daten importiert werden:\n"
                                         "Mindestens Orte, Zeitzonen und Länder"));
        if (openTableEditor)
            openTableEditor();
    }
    return hasRows;
}

bool SetDatabaseVariable(
    SqlConnection& db, const QString& table, const QString& column, const QVariant& value, const QString& condition)
{
    const DbSchema::Name t = DbSchema::tableName(db, table);
    const DbSchema::Name c = t ? DbSchema::columnName(db, *t, column) : DbSchema::Name();
    if (!c)
        return false;
    SqlStatement st = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                     .arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(*c), condition));
    return st.isValid() && st.bind(1, value) && st.exec();
}

std::optional<qint64> ReadDatabaseVariable(SqlConnection& db, const QString& name)
{
    const DbSchema::Name c = DbSchema::columnName(db, QStringLiteral("Variablen"), name);
    if (!c)
        return c.read() ? std::optional<qint64>(0) : std::nullopt;
    SqlStatement st
        = db.prepare(QStringLiteral("SELECT %1 FROM Variablen ORDER BY ID LIMIT 1").arg(DbSchema::quoteIdentifier(*c)));
    if (st.next())
        return st.int64(0);
    if (!st.isValid() || st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    return 0;
}

bool DbAddField(SqlConnection& db, const QString& table, const QString& columnDefinition)
{
    if (!db.isOpen()) {
        MessageSink::show(QStringLiteral("Verbindung zur Datenbank fehlgeschlagen."), MessageSink::Kind::Error);
        return false;
    }
    // "Name Type": a plain name and a type made of letters and blanks.
    static const QRegularExpression form(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z][A-Za-z ]*?)\\s*$"));
    const auto match = form.match(columnDefinition);
    const DbSchema::Name t = DbSchema::tableName(db, table);
    if (!t.read()) {
        MessageSink::show(databaseErrorText(db), MessageSink::Kind::Error);
        return false;
    }
    if (!match.hasMatch() || !t) {
        MessageSink::show(QStringLiteral("Die Spalte \"%1\" kann der Tabelle \"%2\" nicht angefügt werden.")
                              .arg(columnDefinition, table),
            MessageSink::Kind::Error);
        return false;
    }
    const QString sql
        = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
              .arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(match.captured(1)), match.captured(2));
    if (!runChecked(db, sql)) {
        MessageSink::show(db.errorMessage(), MessageSink::Kind::Error);
        return false;
    }
    return true;
}

QString EscapeSQLData(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return escaped;
}

namespace {

// How the tidy step ended on the connection it ran on.
struct Tidied {
    bool stopped = false;
    // Why the compaction failed, in German (empty after success, a stop or
    // no compaction); the renumbering went on regardless.
    QString compaction;
    // The failure of the renumbering to report (empty after success or a stop).
    QString error;
    // How the IDs were renumbered, once committed.
    Renumbering renumbered;
};

// The reason of a failed compaction: the library undid it, the file is as it was.
QString compactionFailure(const SqlConnection& db)
{
    if (Module1::isDiskFull(db.errorCode()))
        return QStringLiteral("der Datenträger wurde voll. Die Datei ist unverändert.");
    return QStringLiteral("Fehler %1: %2").arg(QString::number(db.errorCode()), db.errorMessage());
}

// Gives the rows of the table (its quoted name) the IDs 1 .. n in the order
// of their IDs, inside the open transaction, and notes that order in
// `renumbered`. Only rows whose ID changes are written, by statements over
// all of them: in one pass where the rows can take their new IDs in
// ascending order, else in two, first above every ID in use and then down to
// their new ones, so that no new ID meets an old one.
bool renumberIds(SqlConnection& db, const QString& quoted, Renumbering& renumbered)
{
    const auto run = [&db](const QString& sql, const QVariantList& params = {}) {
        SqlStatement st = db.prepare(sql);
        bool ok = st.isValid();
        for (int i = 0; ok && i < params.size(); ++i)
            ok = st.bind(i + 1, params.at(i));
        return ok && st.exec();
    };
    // The new ID of each row is its place in ID order (1 .. n, as the rows
    // of the order table are numbered when added in that order); a table of
    // one row keeps its ID.
    if (!run(QStringLiteral("CREATE TEMP TABLE vk_tidy_order (new INTEGER PRIMARY KEY, old INTEGER NOT NULL)"))
        || !run(QStringLiteral("INSERT INTO temp.vk_tidy_order (old) SELECT ID FROM %1 ORDER BY ID").arg(quoted))
        || !run(QStringLiteral("CREATE TEMP TABLE vk_tidy_move (old INTEGER PRIMARY KEY, new INTEGER NOT NULL)"))
        || !run(QStringLiteral("INSERT INTO temp.vk_tidy_move SELECT old, new FROM temp.vk_tidy_order WHERE old <> new "
                               "AND (SELECT max(new) FROM temp.vk_tidy_order) >= 2 ORDER BY old"))) {
        return false;
    }
    const QString moved = QStringLiteral("ID IN (SELECT old FROM temp.vk_tidy_move)");
    const QString newId = QStringLiteral("(SELECT new FROM temp.vk_tidy_move WHERE old = %1.ID)").arg(quoted);
    bool ok = run(QStringLiteral("UPDATE %1 SET ID = %2 WHERE %3").arg(quoted, newId, moved));
    if (!ok && (db.errorCode() & 0xff) == 19 /* SQLITE_CONSTRAINT: the statement was undone */) {
        SqlStatement top = db.prepare(QStringLiteral("SELECT max(max(ID), count(*)) FROM %1").arg(quoted));
        ok = top.next();
        const qint64 base = ok ? top.int64(0) : 0;
        top = SqlStatement();
        ok = ok && run(QStringLiteral("UPDATE %1 SET ID = ?1 + %2 WHERE %3").arg(quoted, newId, moved), {base})
            && run(QStringLiteral("UPDATE %1 SET ID = ID - ?1 WHERE ID > ?1").arg(quoted), {base});
    }
    if (ok) {
        SqlStatement order = db.prepare(QStringLiteral("SELECT old FROM temp.vk_tidy_order ORDER BY new"));
        while (order.next())
            renumbered.append(order.int64(0));
        ok = order.lastStep() == SqlStatement::Step::Done;
    }
    return ok && run(QStringLiteral("DROP TABLE temp.vk_tidy_order"))
        && run(QStringLiteral("DROP TABLE temp.vk_tidy_move"));
}

// Compacts the file (`compact` false: no folder has room for the copy, the
// compaction is left out), then renumbers the table in one transaction. A
// compaction that fails leaves the file as it was and is told; the
// renumbering follows, unless another program holds the file: then that is
// the one failure told, and nothing is changed. A stop ends it quietly
// without a change of the table:
// a compaction cut short leaves the file as it was, a renumbering cut short
// is rolled back; a stop that comes once its commit has begun is refused
// (too late), and the renumbering is made, unless the commit fails: then
// the stop is taken during the rollback, as before the commit.
Tidied tidy(SqlConnection& db, const QString& table, bool compact, SqlStop& stop)
{
    Tidied result;
    const auto stopped = [&] {
        result.stopped = stop.stopped();
        return result.stopped;
    };
    if (compact && !db.exec(QStringLiteral("VACUUM")) && !stopped()) {
        if (heldByOtherProgram(db.errorCode())) {
            result.error = databaseErrorText(db);
            return result;
        }
        result.compaction = compactionFailure(db);
    }
    if (stopped())
        return result;
    Renumbering renumbered;
    const bool ok = db.begin() && renumberIds(db, DbSchema::quoteIdentifier(table), renumbered) && stop.commit(db);
    if (ok)
        result.renumbered = std::move(renumbered);
    else if (!stopped())
        result.error = databaseErrorText(db);
    db.rollback();
    // Stopped while it rolled back a commit that failed: the table is as it
    // was, as after any stop, and nothing more is told.
    if (stopped())
        result.error.clear();
    return result;
}

}

void Renumbering::append(qint64 oldId)
{
    if (m_runs.isEmpty() || oldId != m_runs.last().first + m_runs.last().rows)
        m_runs.append(Run {oldId, m_rows + 1, 0});
    ++m_runs.last().rows;
    ++m_rows;
}

std::optional<qint64> Renumbering::newId(qint64 oldId) const
{
    // The last run that begins at or below the ID.
    const auto after = std::upper_bound(
        m_runs.cbegin(), m_runs.cend(), oldId, [](qint64 id, const Run& run) { return id < run.first; });
    if (after == m_runs.cbegin())
        return std::nullopt;
    const Run& run = *(after - 1);
    if (oldId >= run.first + run.rows)
        return std::nullopt;
    // A table of one row keeps its ID.
    if (m_rows < 2)
        return oldId;
    return run.newFirst + (oldId - run.first);
}

bool DBVacuum(SqlConnection& db, const QString& table, Renumbering* renumbered)
{
    if (!db.isOpen()) {
        MessageSink::show(
            QStringLiteral("der Befehl Vacuum hat nicht funktioniert.\nEs ist keine Datenbank angemeldet."),
            MessageSink::Kind::Error);
        return false;
    }
    const DbSchema::Name t = DbSchema::tableName(db, table);
    if (!t) {
        if (!t.read())
            Module1::DisplayDatabaseError(db, true);
        return false;
    }
    // The compaction's copy of the file goes into a folder with room for it.
    const QString file = db.source().path;
    const TempRoom::Choice room
        = file.isEmpty() ? TempRoom::Choice {} : TempRoom::choose(TempRoom::candidates(file), QFileInfo(file).size());
    // A million charts take a minute and more: the work runs aside, over a
    // connection of its own to the same file, while the windows keep
    // painting; past a second a progress window offers "Abbruch". A
    // connection in memory or inside a transaction works here.
    Tidied result;
    bool ran = false;
    SqlStop stop;
    {
        const TempRoom::TempDirectory temp(room.folder);
        ReadAside::run(
            db, QStringLiteral("Die Tabelle %1 wird aufgeräumt.").arg(*t),
            [&](SqlConnection& c, const std::atomic<bool>&) {
                ran = true;
                // The library's default keeps temporary data, and so the
                // whole copy, in memory. (Changing it drops the temporary
                // tables of a connection: only on the one opened for this.)
                // The copy on disk is encrypted because the connection has
                // read the file before (on opening); a compaction that is a
                // connection's first statement writes it in plain text.
                if (&c != &db)
                    c.exec(QStringLiteral("PRAGMA temp_store = FILE"));
                result = tidy(c, *t, room.refusal.isEmpty(), stop);
            },
            stop, ReadAside::Options {true, true});
    }
    // The connection aside is closed: what the compaction held goes back.
    TempRoom::releaseFreedMemory();
    // "Abbruch" before the work began, or while it ran: the table is as it was.
    if (!ran || result.stopped)
        return false;
    if (!room.refusal.isEmpty())
        MessageSink::show(room.refusal, MessageSink::Kind::Warning);
    if (!result.compaction.isEmpty()) {
        QString text = QStringLiteral("Die Datenbank wurde nicht verkleinert: ") + result.compaction;
        if (result.error.isEmpty())
            text += QStringLiteral("\n\nDie IDs wurden neu nummeriert.");
        MessageSink::show(text, MessageSink::Kind::Warning);
    }
    if (!result.error.isEmpty()) {
        MessageSink::show(result.error, MessageSink::Kind::Error);
        return false;
    }
    if (renumbered)
        *renumbered = std::move(result.renumbered);
    return true;
}

bool UpdateCellValue(SqlConnection& db, const QString& table, qint64 id, const QString& column, const QString& value,
    const QString& secondColumn, const QString& secondValue, const RowCheck& stillShown, QStringList* stored)
{
    const DbSchema::Name t = DbSchema::tableName(db, table);
    const DbSchema::Name c = t ? DbSchema::columnName(db, *t, column) : DbSchema::Name();
    const DbSchema::Name c2
        = (c && !secondColumn.isEmpty()) ? DbSchema::columnName(db, *t, secondColumn) : DbSchema::Name();
    // The schema not read (another program holds the file): told as the
    // change refused, not as a column missing.
    if (!t.read() || !c.read() || !c2.read()) {
        Module1::DisplayDatabaseError(db, true);
        return false;
    }
    if (!c || (!secondColumn.isEmpty() && !c2)) {
        MessageSink::show(QStringLiteral("Die Spalte \"%1\" gibt es in der Tabelle \"%2\" nicht.")
                              .arg(c ? secondColumn : column, table),
            MessageSink::Kind::Error);
        return false;
    }
    QString sql
        = QStringLiteral("UPDATE %1 SET %2 = ?").arg(DbSchema::quoteIdentifier(*t), DbSchema::quoteIdentifier(*c));
    if (c2)
        sql += QStringLiteral(", %1 = ?").arg(DbSchema::quoteIdentifier(*c2));
    sql += QStringLiteral(" WHERE ID = ?");

    if (!db.begin()) {
        reportDatabaseError(db);
        return false;
    }
    if (stillShown) {
        const std::optional<bool> same = stillShown(db, id);
        if (!same) {
            Module1::DisplayDatabaseError(db, true);
            return false;
        }
        if (!*same) {
            db.rollback();
            return false;
        }
    }
    SqlStatement st = db.prepare(sql);
    int index = 1;
    bool ok = st.isValid() && st.bind(index++, value);
    if (ok && c2)
        ok = st.bind(index++, secondValue);
    ok = ok && st.bind(index, id) && st.exec();
    if (ok && stored) {
        // Read back as the column's type stored it ("007" in a number column
        // is 7). An edited ID is looked up as the number it was stored as:
        // SQLite answers a look-up by the key with the value looked up, so
        // the typed text would come back as it was typed.
        const bool idEdited = c->compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
        SqlStatement back = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE ID = %2")
                                           .arg(DbSchema::quoteIdentifier(*t),
                                               idEdited ? QStringLiteral("CAST(? AS NUMERIC)") : QStringLiteral("?")));
        ok = back.isValid() && (idEdited ? back.bind(1, value) : back.bind(1, id));
        stored->clear();
        if (ok && back.next()) {
            for (int i = 0; i < back.columnCount(); ++i)
                *stored << back.text(i);
        }
        ok = ok && back.lastStep() != SqlStatement::Step::Error;
    }
    if (!ok || !db.commit()) {
        Module1::DisplayDatabaseError(db, true);
        return false;
    }
    return true;
}

}
