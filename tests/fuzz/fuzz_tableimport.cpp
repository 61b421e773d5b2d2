// The table import on any bytes, into a temporary SQLCipher file: the first
// line names the table, the rest is the table text file. Whatever the file
// holds, the import ends with no transaction open, and the table holds either
// its old rows (failed, cancelled) or its rows before the import (none when it
// was emptied first) plus the records reported.

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/SqlConnection.h"
#include "db/TableImport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    SqlConnection db;
    QString input;
    int asks = 0;
};

Fixture* fixture = nullptr;

[[noreturn]] void fail(const char* what, qint64 a, qint64 b)
{
    std::fprintf(stderr, "%s (%lld, %lld)\n", what, static_cast<long long>(a), static_cast<long long>(b));
    std::abort();
}

const char* const kTables[] = {"Orte", "Laender", "ZeitZonen", "TimeZones", "Horoskope", "GS", "GSP"};

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture = new Fixture;
    MessageSink::setShowHandler([](const QString&, MessageSink::Kind) {});
    // "überschreiben" and "neue HRecNr" in turn for a record number already stored.
    MessageSink::setAskHandler([](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return fixture->asks++ % 2; });
    if (!fixture->dir.isValid())
        std::abort();
    fixture->db = Datenbank::ConnectToDatabase(fixture->dir.filePath(QStringLiteral("fuzz.sdb")));
    if (!fixture->db.isOpen())
        std::abort();
    // A file in the temporary folder that nobody needs after a crash: speed over safety.
    fixture->db.exec(QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;"));
    fixture->input = fixture->dir.filePath(QStringLiteral("eingabe.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype firstLineEnd = bytes.indexOf('\n');
    if (firstLineEnd < 0)
        firstLineEnd = bytes.size();
    const QByteArray name = bytes.left(firstLineEnd).trimmed();
    // A known table by name, or one chosen by the first byte.
    QString table = QString::fromLatin1(kTables[(size ? data[0] : 0) % std::size(kTables)]);
    for (const char* t : kTables) {
        if (name.compare(t, Qt::CaseInsensitive) == 0)
            table = QString::fromLatin1(t);
    }
    {
        QFile f(fixture->input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(bytes.mid(firstLineEnd + 1));
    }

    SqlConnection& db = fixture->db;
    // Every other input empties the table first, inside the import's transaction;
    // the others append to what earlier inputs left (kept small).
    const bool refill = (size % 2) == 0;
    if (DbSchema::rowCount(db, table) > 2000)
        db.exec(QStringLiteral("DELETE FROM %1").arg(DbSchema::quoteIdentifier(table)));
    const qint64 before = DbSchema::rowCount(db, table);
    Datenbank::ImportOptions options;
    options.plz = QStringList {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "n", "o", "m"};
    if (refill) {
        options.beforeImport = [table](SqlConnection& c) {
            return c.exec(QStringLiteral("DELETE FROM %1").arg(DbSchema::quoteIdentifier(table)));
        };
    }
    const Datenbank::ImportResult r = Datenbank::ImportTxt2Table(db, fixture->input, table, options);
    if (db.inTransaction())
        fail("transaction left open", 0, 0);
    const qint64 after = DbSchema::rowCount(db, table);
    if (r.outcome == Datenbank::ImportOutcome::Imported) {
        // A horoscope whose record number is already stored may replace that row
        // ("überschreiben"), also one read earlier from the same file.
        const qint64 expected = (refill ? 0 : before) + r.records;
        if (table == QLatin1String("Horoskope") ? after > expected : after != expected)
            fail("rows after the import differ from the records imported", after, expected);
    } else if (after != before) {
        fail("a failed import changed the table", before, after);
    }
    return 0;
}
