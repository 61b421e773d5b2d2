#include "db/ReadAside.h"

#include "core/LongWork.h"
#include "db/SqlConnection.h"

#include <optional>

namespace ReadAside {

bool openAside(SqlConnection& aside, const SqlConnection::Source& source, bool writes)
{
    if (source.path.isEmpty())
        return false;
    if (!(writes ? aside.open(source.path, source.key) : aside.openReadOnly(source.path, source.key)))
        return false;
    // A reading reads each page about once, in order: a cache of 256 KB
    // serves it as well as the library's 2 MB would, which, let go of when
    // the reading ends, stays in the heap's pool of its thread.
    if (!writes)
        aside.exec(QStringLiteral("PRAGMA cache_size = -256"));
    return true;
}

QString puttingBackText()
{
    return QStringLiteral("Die Datenbank wird wiederhergestellt, wie sie war.");
}

bool run(SqlConnection& db, const QString& info, const Work& work, SqlStop& stop, Options options)
{
    const SqlConnection::Source source
        = db.isOpen() && !db.inTransaction() && !db.holdsFile() ? db.source() : SqlConnection::Source();
    if ((options.needsConnection && source.path.isEmpty()) || !LongWork::Wait::canTurnEventLoop()) {
        work(db, stop.flag());
        return !stop.stopped();
    }
    bool opened = true;
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank"), info,
        [&] {
            // Its opening reads too. A reading of the program waits for the
            // program's own writes until they end or "Abbruch" stops it,
            // and a write of the program waits for it only until it steps
            // back. Work that writes waits for every lock of the program's
            // own until it lets go or "Abbruch" stops it; no connection of
            // the window waits for its locks.
            std::optional<SqlConnection::OwnReading> reading;
            std::optional<SqlConnection::OwnWriting> writing;
            if (options.writes)
                writing.emplace(stop.flag());
            else
                reading.emplace(stop.flag());
            SqlConnection aside;
            if (options.needsConnection) {
                opened = openAside(aside, source, options.writes);
                if (!opened)
                    return;
            }
            if (!stop.enter(aside))
                return;
            work(aside, stop.flag());
            stop.leave();
        },
        [&stop] { return stop.stop(); }, options.showAfterMs, options.writes ? puttingBackText() : LongWork::finishingText());
    if (!finished || stop.stopped())
        return false;
    if (!opened) {
        // The file did not open a second time (locked, say): work here.
        work(db, stop.flag());
    }
    return !stop.stopped();
}

}
