// The preferences reader on any bytes: every typed getter on every entry, the
// window position on a screen, then the round trip save -> read, which gives
// the same entries. No value is longer than the store keeps.

#include "app/NamedStrings.h"
#include "core/MessageSink.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made once in LLVMFuzzerInitialize and kept for the whole run; each input rewrites in.txt and
// out.txt inside it.
QTemporaryDir* folder = nullptr;

// Shows at most 500 characters of each text on stderr, then aborts so the fuzzer keeps the input
// as a crash.
[[noreturn]] void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(
        stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", what, qPrintable(a.left(500)), qPrintable(b.left(500)));
    std::abort();
}

// One "key=value" line per key, in the order keys() gives them, so two stores give the same text
// only when keys, order and values all match.
QString entriesText(const NamedStrings& s)
{
    QString out;
    for (const QString& k : s.keys())
        out += k + QLatin1Char('=') + s.Value(k) + QLatin1Char('\n');
    return out;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = new QTemporaryDir;
    if (!folder->isValid())
        std::abort();
    // Messages the reader would show to the user are dropped, so no input waits on a window.
    MessageSink::setShowHandler([](const QString&, MessageSink::Kind) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString in = folder->filePath(QStringLiteral("in.txt"));
    const QString out = folder->filePath(QStringLiteral("out.txt"));
    {
        QFile f(in);
        // Truncate matters because the previous input may have been longer and its tail would
        // otherwise stay in the file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    NamedStrings s;
    s.Read(in);
    for (const QString& key : s.keys()) {
        const QString value = s.Value(key);
        if (value.isEmpty() || value.size() > NamedStrings::kMaxValueLength)
            fail("value empty or too long", key, QString::number(value.size()));
        bool b = false;
        qint64 i = 0;
        double d = 0;
        QColor c;
        QFileInfo fi;
        QStringList sl;
        QList<qint64> il;
        QList<double> dl;
        QList<bool> bl;
        s.Get(key, b);
        s.Get(key, i);
        s.Get(key, d);
        s.Get(key, c);
        s.Get(key, fi);
        s.Get(key, sl);
        s.Get(key, il);
        s.Get(key, dl);
        s.Get(key, bl);
        // The suffix alone comes from an empty window name; a key that ends in it, in any case,
        // names a window by the text before it.
        const QString suffix = NamedStrings::windowPosKey(QString());
        if (key.endsWith(suffix, Qt::CaseInsensitive)) {
            const QString window = key.chopped(suffix.size());
            // Each stored position is checked against three screens: a 1920x1080 one at the
            // origin, one lying left of it, and an empty rectangle.
            s.StoredWindowPos(window, QRect(0, 0, 1920, 1080));
            s.StoredWindowPos(window, QRect(-1280, 0, 1280, 1024));
            s.StoredWindowPos(window, QRect());
        }
    }
    // Taken after every getter has run, so the round trip starts from what the getters left in the
    // store.
    const QString first = entriesText(s);
    if (!s.Save(out))
        fail("save failed", out, s.lastError());
    NamedStrings again;
    if (!again.Read(out))
        fail("the saved file does not read back whole", first, again.lastError());
    const QString second = entriesText(again);
    if (first != second)
        fail("entries changed by save and read", first, second);
    return 0;
}
