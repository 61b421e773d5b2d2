#include "db/PagedArray.h"

#include <QFile>
#include <QTest>

#include <thread>

// The big sets of a list (IDs, order, sort keys) in memory of their own: the
// values as written through growth past the limit of own pages, copies that
// share until written, and the pages back to the system once let go of.
class TestPagedArray : public QObject {
    Q_OBJECT

private slots:
    void valuesKeptThroughGrowth_data();
    void valuesKeptThroughGrowth();
    void copiesShareUntilWritten();
    void bigArrayGoesBackToTheSystem_data();
    void bigArrayGoesBackToTheSystem();
};

namespace {

// Resident memory of the process, kB.
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong();
    }
    return -1;
}

}

void TestPagedArray::valuesKeptThroughGrowth_data()
{
    QTest::addColumn<qsizetype>("count");
    const auto ownPages = qsizetype(PagedMemory::kOwnPagesFromBytes / sizeof(qint64));
    QTest::newRow("small, on the heap") << qsizetype(100);
    QTest::newRow("up to the limit of own pages") << ownPages - 1;
    QTest::newRow("growing past it") << 3 * ownPages + 5;
    QTest::newRow("a million IDs") << qsizetype(1000000);
}

void TestPagedArray::valuesKeptThroughGrowth()
{
    QFETCH(qsizetype, count);
    PagedArray<qint64> ids;
    for (qsizetype i = 0; i < count; ++i)
        ids.append(i * 7 + 1);
    ids.resize(count + 3);
    QCOMPARE(ids.size(), count + 3);
    bool same = true;
    for (qsizetype i = 0; i < count; ++i)
        same = same && ids[i] == i * 7 + 1;
    QVERIFY(same);
    // Values added by resize are zero, also in pages remapped from before.
    QCOMPARE(ids.at(count), qint64(0));
    QCOMPARE(ids.at(count + 2), qint64(0));
    QCOMPARE(ids.indexOf((count - 1) * 7 + 1), count - 1);
    ids.clear();
    QVERIFY(ids.isEmpty());
}

void TestPagedArray::copiesShareUntilWritten()
{
    PagedArray<int> order;
    order.resize(500000);
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const PagedArray<int> shared = order;
    QCOMPARE(shared.cbegin(), std::as_const(order).cbegin());
    // A thread reads its copy while the window's thread writes its own.
    qint64 sum = 0;
    std::thread reader([shared, &sum] {
        for (const int v : shared)
            sum += v;
    });
    order[0] = -1;
    order.append(7);
    reader.join();
    QCOMPARE(sum, qint64(499999) * 500000 / 2);
    QCOMPARE(shared.at(0), 0);
    QCOMPARE(shared.size(), qsizetype(500000));
    QCOMPARE(order.at(0), -1);
    QCOMPARE(order.at(500000), 7);
}

void TestPagedArray::bigArrayGoesBackToTheSystem_data()
{
    QTest::addColumn<qsizetype>("firstValues");
    QTest::addColumn<qsizetype>("values");
    QTest::newRow("64 MB") << qsizetype(0) << qsizetype(8 * 1024 * 1024);
    // The heap raises its limit for blocks mapped on their own to the size of
    // one let go of: the next list's array, were it on the heap, would stay.
    QTest::newRow("a million IDs after a first million let go of") << qsizetype(1000000) << qsizetype(1000000);
}

// Made on a thread aside as a reading makes it, let go of on the window's
// thread (after a first list read and let go of the same way): its memory
// leaves the process at once.
void TestPagedArray::bigArrayGoesBackToTheSystem()
{
    QFETCH(qsizetype, firstValues);
    QFETCH(qsizetype, values);
    const auto readAside = [](PagedArray<qint64>& ids, qsizetype count) {
        std::thread([&ids, count] {
            for (qsizetype i = 0; i < count; ++i)
                ids.append(i);
        }).join();
    };
    const qint64 valuesKb = qint64(values) * qint64(sizeof(qint64)) / 1024;
    const qint64 before = residentKb();
    QVERIFY(before > 0);
    PagedArray<qint64> first;
    readAside(first, firstValues);
    first.clear();
    PagedArray<qint64> ids;
    readAside(ids, values);
    const qint64 held = residentKb();
    QVERIFY2(held - before > valuesKb * 9 / 10, qPrintable(QStringLiteral("%1 -> %2 kB").arg(before).arg(held)));
    ids.clear();
    const qint64 after = residentKb();
    QVERIFY2(held - after > valuesKb * 9 / 10,
        qPrintable(QStringLiteral("%1 -> %2 -> %3 kB").arg(before).arg(held).arg(after)));
}

QTEST_GUILESS_MAIN(TestPagedArray)
#include "tst_pagedarray.moc"
