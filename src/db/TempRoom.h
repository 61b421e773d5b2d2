#pragma once
// Room on disk for the temporary data of the tidy step: its copy of the whole
// file is written into a folder instead of held in memory (at ten million
// charts the copy alone is gigabytes). The system's temporary folder comes
// first unless it lies in memory (tmpfs), then the database's own folder.
// While the copy is written back, a journal of the old file's size lies beside
// the database: the file system of the database takes the journal, and the
// copy as well when the chosen folder lies on it (the common install, with the
// temporary folder and the home on one partition, needs room twice).

#include <QList>
#include <QString>

namespace TempRoom {

struct Folder {
    QString path;
    qint64 freeBytes = 0;
    bool inMemory = false; // a file system in memory: no room gained there
    bool holdsDatabase = false; // the database's own folder: the journal lands here
    quint64 device = 0; // the file system it lies on (st_dev)
};

// The folders to try for `databaseFile`, in the order above, with their room now.
QList<Folder> candidates(const QString& databaseFile);

struct Choice {
    QString folder; // empty: none has room
    // Without a folder: the German text naming each folder and its room.
    QString refusal;
};
// The first folder with room for a copy of `fileBytes` while the folder that
// holds the database has room for the journal as well (the file's size and a
// little more), both counted on a file system they share. A list without the
// database's folder counts no journal.
Choice choose(const QList<Folder>& folders, qint64 fileBytes);

// Points SQLite's temporary files of every connection at `folder` while it
// lives (an empty folder changes nothing); the setting before comes back after.
class TempDirectory {
public:
    explicit TempDirectory(const QString& folder);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

private:
    char* m_before = nullptr;
    bool m_set = false;
};

// Hands the memory freed by ended work back to the system.
void releaseFreedMemory();

}
