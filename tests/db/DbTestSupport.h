#pragma once
// Shared pieces of the database tests: a progress reporter that records what a
// task shows and can press "Abbruch" at a given record, another program
// holding the file, and small helpers.

#include "OtherProgram.h"
#include "support/CallGate.h"

#include "db/DbIntegrity.h"
#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

// SQLCipher declares sqlite3_key only with this set.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

struct ProgressLog {
    QStringList titles;
    QStringList infos;
    QList<int> maxima;
    QStringList tos;
    int opened = 0;
    int closed = 0;
    int polls = 0;
    // Abort when polled for the n-th time (1-based); 0 never.
    int abortAtPoll = 0;
};

class RecordingProgress final : public ProgressReporter {
public:
    explicit RecordingProgress(ProgressLog& log)
        : m_log(log)
    {
        ++m_log.opened;
    }
    void setTitle(const QString& t) override { m_log.titles << t; }
    void setInfo(const QString& t) override { m_log.infos << t; }
    void setMaximum(int m) override { m_log.maxima << m; }
    void setValue(int) override { }
    void setFrom(const QString&) override { }
    void setTo(const QString& t) override { m_log.tos << t; }
    void refresh() override { }
    bool abortRequested() override
    {
        ++m_log.polls;
        return m_log.abortAtPoll > 0 && m_log.polls >= m_log.abortAtPoll;
    }
    void close() override { ++m_log.closed; }

private:
    ProgressLog& m_log;
};

// Installs RecordingProgress for the lifetime of the object.
class ProgressCapture {
public:
    ProgressCapture()
    {
        Progress::setFactory([this] { return std::make_unique<RecordingProgress>(log); });
    }
    ~ProgressCapture() { Progress::setFactory({}); }
    ProgressCapture(const ProgressCapture&) = delete;
    ProgressCapture& operator=(const ProgressCapture&) = delete;
    ProgressLog log;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// All rows of a query, each as its column texts joined by "|".
inline QStringList rows(SqlConnection& db, const QString& sql)
{
    QStringList out;
    SqlStatement st = db.prepare(sql);
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QString scalar(SqlConnection& db, const QString& sql)
{
    SqlStatement st = db.prepare(sql);
    return st.next() ? st.text(0) : QString();
}

// Holds the readings of `model` before their blocks until release(), at the
// latest when this ends, however the test ends: the blocks `from` .. `to`
// (counted from 1 over every reading from now on) wait, the others go on;
// letOneMoreThrough() lets the first one waiting go on. Counts the blocks.
// The model's read pause is its own from now on; what the pause uses lives
// as long as the pause.
class HeldReadings {
public:
    explicit HeldReadings(SqlTableModel& model, int from = 1, int to = std::numeric_limits<int>::max())
    {
        model.setReadPause([state = m_state, from, to] {
            const int pause = ++state->pauses;
            while (pause >= from && pause <= to && state->held && pause - from >= state->passes)
                QThread::yieldCurrentThread();
        });
    }
    ~HeldReadings() { release(); }
    HeldReadings(const HeldReadings&) = delete;
    HeldReadings& operator=(const HeldReadings&) = delete;

    void release() { m_state->held = false; }
    void letOneMoreThrough() { ++m_state->passes; }
    int pauses() const { return m_state->pauses; }

private:
    struct State {
        std::atomic<bool> held {true};
        std::atomic<int> pauses {0};
        std::atomic<int> passes {0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Another program takes the file for writing as the next reading of `model`
// is about to read its second block (SqlTableModel::kReadBlockRows rows on),
// and holds it until letGo() or until this ends. The model's read pause is
// its own from now on; what the pause uses lives as long as the pause.
class LockAtSecondBlock {
public:
    explicit LockAtSecondBlock(SqlTableModel& model)
        : m_other(std::make_shared<OtherProgram>(model.connection().source()))
    {
        model.setReadPause([other = m_other, pauses = m_pauses, taken = m_taken] {
            if (++*pauses == 2)
                *taken = other->write();
        });
    }
    ~LockAtSecondBlock() { letGo(); }
    LockAtSecondBlock(const LockAtSecondBlock&) = delete;
    LockAtSecondBlock& operator=(const LockAtSecondBlock&) = delete;

    bool taken() const { return *m_taken; }
    void letGo() { m_other->letGo(); }

private:
    std::shared_ptr<OtherProgram> m_other;
    std::shared_ptr<std::atomic<int>> m_pauses = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> m_taken = std::make_shared<std::atomic<bool>>(false);
};

// What a list tells when a sort of it could not read every row of the file
// at `path` because another program holds it.
inline QString sortNotReadText(const QString& path)
{
    return QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ").arg(QDir::toNativeSeparators(path))
        + Datenbank::heldByOtherProgramText() + QStringLiteral(" Die Liste wurde nicht sortiert.");
}

// What a read, and a change, refused by another program's lock tell.
inline QString notReadText(const QString& path)
{
    return QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ").arg(QDir::toNativeSeparators(path))
        + Datenbank::heldByOtherProgramText();
}
inline QString notChangedText(const QString& path)
{
    return QStringLiteral("Database Fehler: 5\n\nDie Datenbank %1 konnte nicht geändert werden: %2 Die Änderung "
                          "wurde nicht gespeichert.")
        .arg(QDir::toNativeSeparators(path), Datenbank::heldByOtherProgramText());
}

// Runs `insert`, an INSERT ... SELECT ... FROM k, with k(i) the numbers
// first .. last: many rows in one statement.
inline bool insertNumbered(SqlConnection& db, int first, int last, const QString& insert)
{
    SqlStatement st = db.prepare(
        QStringLiteral("WITH RECURSIVE k(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM k WHERE i < ?) ") + insert);
    return st.isValid() && st.bind(1, first) && st.bind(2, last) && st.exec();
}

// The statements run while the log lives over a connection and, with
// `opened`, over every connection opened meanwhile (one of the work's own,
// on a thread, say): each text once, in order, and how many ran on the log's
// own thread and on others. With actOn(), a test acts inside a statement of
// another thread as it begins (makes "Abbruch" land on it). A connection
// opened meanwhile may outlive the log (a reading winding down): its
// statements then find no log, and the log's end waits for a statement's act
// under way.
class StatementLog {
public:
    explicit StatementLog(SqlConnection& db, bool opened = false)
        : m_db(db)
        , m_opened(opened)
    {
        {
            const std::lock_guard<std::mutex> hold(registry().lock);
            registry().logs.insert(m_id, this);
            if (m_opened)
                registry().opened = m_id;
        }
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementLog::traced, reinterpret_cast<void*>(m_id));
        if (m_opened)
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementLog::onOpen));
    }
    ~StatementLog()
    {
        if (m_opened)
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementLog::onOpen));
        sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr);
        {
            const std::lock_guard<std::mutex> hold(registry().lock);
            registry().logs.remove(m_id);
            if (registry().opened == m_id)
                registry().opened = 0;
        }
        m_calls.end();
    }
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements() const
    {
        QMutexLocker lock(&m_lock);
        return m_statements;
    }
    int here() const { return m_here; }
    int elsewhere() const { return m_elsewhere; }

    // Runs `act` on the statement's own thread, inside it, whenever a
    // statement begins on another thread whose text starts with `sqlStart`
    // (letter case ignored); acts() counts them.
    void actOn(const QString& sqlStart, std::function<void(sqlite3* db)> act)
    {
        QMutexLocker lock(&m_lock);
        m_actStart = sqlStart;
        m_act = std::move(act);
    }
    int acts() const { return m_acts; }

private:
    // The logs alive, by a number never used again, which the connections
    // they follow hold; the log whose `opened` follows new connections.
    struct Registry {
        std::mutex lock;
        QHash<quintptr, StatementLog*> logs;
        quintptr opened = 0;
        quintptr made = 0;
    };
    static Registry& registry()
    {
        static Registry r;
        return r;
    }
    static quintptr nextId()
    {
        const std::lock_guard<std::mutex> hold(registry().lock);
        return ++registry().made;
    }
    static int onOpen(sqlite3* db, const char**, const struct sqlite3_api_routines*)
    {
        const std::lock_guard<std::mutex> hold(registry().lock);
        if (const quintptr id = registry().opened)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::traced, reinterpret_cast<void*>(id));
        return SQLITE_OK;
    }
    static int traced(unsigned, void* id, void* statement, void*)
    {
        StatementLog* log = nullptr;
        {
            const std::lock_guard<std::mutex> hold(registry().lock);
            log = registry().logs.value(reinterpret_cast<quintptr>(id));
            if (!log || !log->m_calls.enter())
                return 0;
        }
        log->record(statement);
        log->m_calls.leave();
        return 0;
    }
    void record(void* statement)
    {
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        const bool here = QThread::currentThread() == m_owner;
        std::function<void(sqlite3*)> act;
        {
            QMutexLocker lock(&m_lock);
            ++(here ? m_here : m_elsewhere);
            if (!m_statements.contains(sql))
                m_statements << sql;
            if (!here && m_act && sql.trimmed().startsWith(m_actStart, Qt::CaseInsensitive)) {
                act = m_act;
                ++m_acts;
            }
        }
        // Outside the lock: the act may wait for the log's own thread.
        if (act)
            act(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)));
    }

    SqlConnection& m_db;
    bool m_opened;
    const quintptr m_id = nextId();
    CallGate m_calls; // statements of its connections under way
    QThread* m_owner = QThread::currentThread();
    mutable QMutex m_lock;
    QStringList m_statements;
    int m_here = 0;
    int m_elsewhere = 0;
    QString m_actStart;
    std::function<void(sqlite3*)> m_act;
    std::atomic<int> m_acts {0};
};

// While it lives, every key the library derives from a passphrase for a file
// takes `rounds` rounds (seconds, where the library's 64,000 take tens of
// milliseconds): files made meanwhile open only with as many, and an opening
// that derives its key while it holds the file holds it that long.
class SlowKeyDerivation {
public:
    explicit SlowKeyDerivation(int rounds = 1000000)
    {
        sqlite3_open(":memory:", &m_db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA cipher_default_kdf_iter", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            m_before = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        set(rounds);
    }
    ~SlowKeyDerivation()
    {
        set(m_before);
        sqlite3_close(m_db);
    }
    SlowKeyDerivation(const SlowKeyDerivation&) = delete;
    SlowKeyDerivation& operator=(const SlowKeyDerivation&) = delete;

private:
    void set(int rounds)
    {
        const QByteArray sql = "PRAGMA cipher_default_kdf_iter = " + QByteArray::number(rounds);
        sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3* m_db = nullptr;
    int m_before = 64000;
};
