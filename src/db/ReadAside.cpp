#define SQLITE_HAS_CODEC 1
#include "db/ReadAside.h"

#include "core/LongWork.h"
#include "db/SqlConnection.h"

#include <sqlite3.h>

namespace ReadAside {

bool run(SqlConnection& db, const QString& info, const Work& work, SqlStop& stop, Options options)
{
    const SqlConnection::Source source = db.isOpen() && !db.inTransaction() ? db.source() : SqlConnection::Source();
    if ((options.needsConnection && source.path.isEmpty()) || !LongWork::Wait::canTurnEventLoop()) {
        work(db, stop.flag());
        return !stop.stopped();
    }
    bool opened = true;
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank"), info,
        [&] {
            SqlConnection aside;
            if (options.needsConnection) {
                // The key is derived here as for the window's connection,
                // which takes its time.
                opened = options.writes ? aside.open(source.path, source.key)
                                        : aside.openReadOnly(source.path, source.key);
                if (!opened)
                    return;
                if (options.writes)
                    sqlite3_busy_timeout(aside.handle(), 10000);
            }
            if (!stop.enter(aside))
                return;
            work(aside, stop.flag());
            stop.leave();
        },
        [&stop] { stop.stop(); });
    if (!finished || stop.stopped())
        return false;
    if (!opened) {
        // The file did not open a second time (locked, say): work here.
        work(db, stop.flag());
    }
    return !stop.stopped();
}

}
