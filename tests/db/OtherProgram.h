#pragma once
// Another program on a database file of the program, for the tests that hold
// the file locked as another program would.

// sqlite3_key()
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif

#include "db/SqlConnection.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <utility>

// A connection as another program holds the file: opened on SQLite's own
// file layer, past the program's, so that the program knows nothing of its
// locks (a connection the program opens, also in a test, counts as the
// program's own and is waited for). It never waits for a lock itself.
class OtherProgram {
public:
    OtherProgram() = default;
    OtherProgram(const QString& path, const QByteArray& key) { open(path, key); }
    explicit OtherProgram(const SqlConnection::Source& source)
        : OtherProgram(source.path, source.key)
    {
    }
    ~OtherProgram() { close(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool open(const QString& path, const QByteArray& key)
    {
        close();
        m_letGo = false;
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK
            && sqlite3_key(m_db, key.constData(), int(key.size())) == SQLITE_OK)
            return true;
        close();
        return false;
    }
    bool isOpen() const { return m_db != nullptr; }
    // Runs statements without parameters ("PRAGMA locking_mode = EXCLUSIVE;
    // BEGIN EXCLUSIVE;", a write of its own).
    bool exec(const QString& sql)
    {
        return m_db && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Holds the file as a reader does (a statement under way).
    bool read()
    {
        return m_db && sqlite3_prepare_v2(m_db, "SELECT * FROM sqlite_master", -1, &m_read, nullptr) == SQLITE_OK
            && sqlite3_step(m_read) == SQLITE_ROW;
    }
    // Holds it as a writer does (an exclusive transaction).
    bool write() { return exec(QStringLiteral("BEGIN EXCLUSIVE")); }
    // Lets go of it; from any thread, once.
    void letGo()
    {
        if (m_letGo.exchange(true) || !m_db)
            return;
        sqlite3_finalize(std::exchange(m_read, nullptr));
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void close()
    {
        letGo();
        sqlite3_close(std::exchange(m_db, nullptr));
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_read = nullptr;
    std::atomic<bool> m_letGo {false};
};

// Another program that wants to commit while a third one reads: its pending
// lock keeps every new reader out, the reader goes on. Letting go rolls the
// write back.
class PendingWrite {
public:
    PendingWrite(const QString& path, const QByteArray& key)
        : m_reader(path, key)
        , m_writer(path, key)
    {
    }
    bool take()
    {
        return m_reader.read()
            && m_writer.exec(QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Laender (Land) VALUES ('vk');"))
            && !m_writer.exec(QStringLiteral("COMMIT"));
    }
    void letGo()
    {
        m_writer.letGo();
        m_reader.letGo();
    }

private:
    OtherProgram m_reader;
    OtherProgram m_writer;
};
