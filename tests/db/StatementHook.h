#pragma once
// Acts when a statement starts on a connection that work aside opened: every
// connection opened on another thread than the one that made the hook is
// traced while the hook lives, and `act` runs on that thread, inside the
// statement, when one begins whose text starts with `sqlStart` (letter case
// ignored). A test makes "Abbruch" land on a chosen statement with it, or lets
// the statement fail as a fault would (failCommit: the commit under way is
// turned into a rollback, as an interrupt landing on it does). Close every
// connection opened under it before it ends.

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>

class StatementHook {
public:
    StatementHook(QByteArray sqlStart, std::function<void(sqlite3* db)> act)
        : m_start(std::move(sqlStart))
        , m_act(std::move(act))
        , m_owner(std::this_thread::get_id())
    {
        active() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementHook::opened));
    }
    ~StatementHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&StatementHook::opened));
        active() = nullptr;
    }
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    // Statements acted on so far.
    int hits() const { return m_hits; }

    // Turns the commit under way on `db` into a rollback.
    static void failCommit(sqlite3* db)
    {
        sqlite3_commit_hook(db, [](void*) { return 1; }, nullptr);
    }

private:
    static StatementHook*& active()
    {
        static StatementHook* hook = nullptr;
        return hook;
    }

    static int opened(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        StatementHook* self = active();
        if (self && std::this_thread::get_id() != self->m_owner)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementHook::traced, self);
        return SQLITE_OK;
    }

    static int traced(unsigned, void* context, void* statement, void*)
    {
        auto* self = static_cast<StatementHook*>(context);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && QByteArray(sql).trimmed().toUpper().startsWith(self->m_start.toUpper())) {
            ++self->m_hits;
            self->m_act(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)));
        }
        return 0;
    }

    QByteArray m_start;
    std::function<void(sqlite3*)> m_act;
    std::thread::id m_owner;
    std::atomic<int> m_hits {0};
};
