#include "db/ReadAside.h"

#include "core/LongWork.h"
#include "db/SqlConnection.h"

namespace ReadAside {

bool run(SqlConnection& db, const QString& info, const Work& work, SqlStop& stop)
{
    const SqlConnection::Source source = db.isOpen() && !db.inTransaction() ? db.source() : SqlConnection::Source();
    if (source.path.isEmpty() || !LongWork::Wait::canTurnEventLoop()) {
        work(db, stop.flag());
        return !stop.stopped();
    }
    bool opened = true;
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank"), info,
        [&] {
            SqlConnection reader;
            // The key is derived here as for the window's connection, which
            // takes its time.
            if (!(opened = reader.openReadOnly(source.path, source.key)))
                return;
            if (!stop.enter(reader))
                return;
            work(reader, stop.flag());
            stop.leave();
        },
        [&stop] { stop.stop(); });
    if (!finished || stop.stopped())
        return false;
    if (!opened) {
        // The file did not open a second time (locked, say): read it here.
        work(db, stop.flag());
    }
    return !stop.stopped();
}

}
