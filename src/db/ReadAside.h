#pragma once
// Work on the program's database without holding up the windows: the work
// runs on a thread of its own over a connection of its own to the same file
// (same key) while the window's event loop turns; past a second the progress
// window offers "Abbruch" (LongWork::runOnThread). The stop is shared with
// whoever else may end the work (a window closing): it sets the flag the
// work's own loops ask and interrupts the statement under way.
//
//     SqlStop stop;
//     QList<qint64> ids;
//     if (!ReadAside::run(db, QStringLiteral("Die Horoskope werden durchsucht."),
//             [&](SqlConnection& reader, const std::atomic<bool>& stopped) { ... }, stop))
//         ... // "Abbruch" or stop.stop()

#include "core/LongWork.h"
#include "db/SqlConnection.h"

#include <QString>

#include <atomic>
#include <functional>

namespace ReadAside {

using Work = std::function<void(SqlConnection& db, const std::atomic<bool>& stop)>;

struct Options {
    // The connection aside writes: it then waits for every lock of the
    // program's own to end, a read of the window's connection among them,
    // rather than failing on it (SqlConnection::OwnWriting); else it reads
    // only. "Abbruch" of work that writes rolls back what it changed, which
    // takes about as long as the work had run: its window then says at once
    // that the database is put back (puttingBackText()) until it is. Such
    // work commits through its stop (SqlStop::commit): an "Abbruch" after
    // that is told as too late, and the work ends as not cut short (unless
    // the commit failed: its rollback takes "Abbruch" as the work did).
    bool writes = false;
    // The work reads no database (it sorts rows read before, say): it goes
    // aside even for a database in memory, handed a connection not open.
    bool needsConnection = true;
    // How long the work runs before the window with "Abbruch" shows. Work
    // that shows a progress window of its own passes the largest int: it
    // then ends early only at the quit (or through `stop`).
    int showAfterMs = LongWork::kShowAfterMs;
};

// What the window of work aside that writes says after "Abbruch".
QString puttingBackText();

// Runs `work` aside as above and returns once it has ended: false when it was
// cut short ("Abbruch" or `stop` taken before the work committed), the work
// then having ended part way or not begun. Over db itself, here, when db has
// no file (in memory), is inside a transaction (its own changes are seen only
// through it), holds its file (SqlConnection::holdFile), cannot be opened a
// second time, or there is no event loop to turn.
bool run(SqlConnection& db, const QString& info, const Work& work, SqlStop& stop, Options options = {});

// Opens `aside` to the file of `source` with its key, as the work aside opens
// its connection: for writing, or for reading with a small cache of pages.
// It waits for a lock as the thread it is used on is marked (OwnReading,
// OwnWriting). False when the source has no file or it did not open.
bool openAside(SqlConnection& aside, const SqlConnection::Source& source, bool writes);

}
