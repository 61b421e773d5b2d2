#include "db/SqlTableModel.h"

#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/OwnLocks.h"
#include "db/ReadAside.h"
#include "db/TableImport.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Year, month and day of a date text "dd.MM.yyyy", the year possibly negative
// and followed by " jul"; nothing for a text without two points.
std::optional<std::tuple<qint64, qint64, qint64>> dateKey(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    return std::make_tuple(TextHelpers::leadingInt(parts.at(2)), TextHelpers::leadingInt(parts.at(1)),
        TextHelpers::leadingInt(parts.at(0)));
}

// Sort kind of a column by its declared type: a type naming a date
// (Horoskope.GebDatum is "AbbeviatedDate") sorts as dates, the number types
// as SQLite reads them (INT, REAL, FLOA, DOUB, NUMERIC) as numbers.
SqlTableModel::SortKind kindOfType(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")))
        return SqlTableModel::SortKind::Date;
    for (const char* number : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC"}) {
        if (t.contains(QLatin1String(number)))
            return SqlTableModel::SortKind::Number;
    }
    return SqlTableModel::SortKind::Text;
}

// The threads the refreshes read on, kept for the whole run: a refresh
// takes one that is free, a new one only while every one reads. (A thread
// made for each reading would leave what the reading took from the heap in
// a pool of the C library of its own, one more for each reading that met
// another's, and the program would grow with them.) Joined at the end of
// the program, when every model has waited for its work.
class ReadingThreads {
public:
    static ReadingThreads& instance()
    {
        static ReadingThreads threads;
        return threads;
    }

    void start(std::function<void()> work)
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_work.push_back(std::move(work));
        if (m_work.size() > m_idle)
            m_threads.emplace_back([this] { serve(); });
        else
            m_changed.notify_one();
    }

private:
    ReadingThreads() = default;
    ~ReadingThreads()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_quit = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void serve()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            ++m_idle;
            m_changed.wait(hold, [this] { return m_quit || !m_work.empty(); });
            --m_idle;
            if (m_quit)
                return;
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            hold.unlock();
            work();
            // What the work holds goes before the next is taken, and the heap
            // gives back what it freed: a reading of a million rows leaves
            // megabytes free in its thread's own heap, which would stay with
            // the process for the run.
            work = nullptr;
            malloc_trim(0);
            hold.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_work;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_quit = false;
};

// German rules whatever the machine's locale: umlauts beside their base
// letters, letter case and accents only breaking ties. One per thread: a
// collator is not safe to share (it sets itself up on first use).
const QCollator& germanCollator()
{
    thread_local const QCollator german = [] {
        QCollator c {QLocale(QLocale::German, QLocale::Germany)};
        c.setNumericMode(false);
        return c;
    }();
    return german;
}

}

std::optional<std::vector<qint64>> SqlTableModel::germanRanks(
    const std::vector<QString>& texts, const std::function<bool()>& stopped)
{
    // Asked every kRankAskEvery steps; once it said stop, nothing is asked
    // or compared any more.
    bool stop = false;
    qint64 steps = 0;
    const auto ask = [&] {
        if (!stop && stopped && steps++ % kRankAskEvery == 0)
            stop = stopped();
        return stop;
    };
    const QCollator& german = germanCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts) {
        if (ask())
            return std::nullopt;
        keys.push_back(german.sortKey(t));
    }
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // Stopped, every pair compares equal: the sort runs out at once.
    std::sort(order.begin(), order.end(),
        [&](int x, int y) { return !ask() && keys[size_t(x)].compare(keys[size_t(y)]) < 0; });
    if (stop)
        return std::nullopt;
    std::vector<qint64> ranks(texts.size());
    qint64 rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i - 1])].compare(keys[size_t(order[i])]) != 0)
            ++rank;
        ranks[size_t(order[i])] = rank;
    }
    return ranks;
}

namespace {

// The sort keys of one column, a cell at a time by slot.
class KeyBuilder {
public:
    using SortKey = SqlTableModel::SortKey;
    using SortRule = SqlTableModel::SortRule;

    explicit KeyBuilder(SortRule rule)
        : m_rule(rule)
    {
    }
    void add(qsizetype slot, const QString& text)
    {
        if (slot >= m_keys.size())
            m_keys.resize(slot + 1);
        SortKey& k = m_keys[slot];
        switch (m_rule) {
        case SortRule::Numbers: {
            const double v = TextHelpers::leadingNumber(text);
            k.number = std::isnan(v) ? 0.0 : v + 0.0; // -0 equals 0
            break;
        }
        case SortRule::WholeNumbers:
            k.a = TextHelpers::leadingInt(text);
            break;
        case SortRule::Dates:
            if (const auto date = dateKey(text)) {
                k.number = 1; // after every text that is no date
                std::tie(k.a, k.b, k.c) = *date;
            } else {
                k.a = nameIndex(text);
            }
            break;
        case SortRule::Names:
            k.a = nameIndex(text);
            break;
        }
    }
    // The keys of slots 0 .. n - 1; names ranked among the column's texts.
    // Stopped while ranking, the names keep their indexes (no order).
    PagedArray<SortKey> finish(qsizetype n, const std::atomic<bool>& stop)
    {
        m_keys.resize(n);
        if (!m_texts.empty()) {
            const auto ranks
                = SqlTableModel::germanRanks(m_texts, [&stop] { return stop.load(std::memory_order_relaxed); });
            for (SortKey& k : m_keys) {
                if (ranks && k.number == 0)
                    k.a = (*ranks)[size_t(k.a)];
            }
        }
        return std::move(m_keys);
    }

private:
    // Names: each distinct text once, ranked at the end.
    qint64 nameIndex(const QString& text)
    {
        auto it = m_distinct.constFind(text);
        if (it == m_distinct.constEnd()) {
            it = m_distinct.insert(text, int(m_texts.size()));
            m_texts.push_back(text);
        }
        return *it;
    }

    SortRule m_rule;
    PagedArray<SortKey> m_keys;
    QHash<QString, int> m_distinct;
    std::vector<QString> m_texts;
};

// The table name of "SELECT * FROM <table> [WHERE|ORDER BY|LIMIT ...]", or
// nothing for any other query (joins, compounds, column lists).
std::optional<QString> selectAllTable(const QString& query)
{
    static const QRegularExpression form(
        QStringLiteral(
            R"(^\s*SELECT\s+\*\s+FROM\s+("[^"]+"|\[[^\]]+\]|`[^`]+`|\w+)(\s+(WHERE|ORDER|LIMIT)\b.*)?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression compound(
        QStringLiteral(R"(\b(UNION|INTERSECT|EXCEPT|JOIN|GROUP|SELECT)\b)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(query);
    if (!m.hasMatch() || compound.match(m.captured(2)).hasMatch())
        return std::nullopt;
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

QString withoutSemicolon(QString query)
{
    while (!query.isEmpty() && (query.back().isSpace() || query.back() == QLatin1Char(';')))
        query.chop(1);
    return query;
}

bool bindAll(SqlStatement& st, const QVariantList& params)
{
    bool ok = st.isValid();
    for (int i = 0; ok && i < params.size(); ++i)
        ok = st.bind(i + 1, params.at(i));
    return ok;
}

// The cells of the table's rows with these IDs (every column, ID first), in
// the order of the IDs, read in one statement; nothing when the read failed
// (the connection's error tells why). An ID no longer stored has no cells.
std::optional<QList<QStringList>> readById(
    SqlConnection& db, const QString& table, const QString& idColumn, const std::vector<qint64>& ids)
{
    QList<QStringList> rows;
    if (ids.empty())
        return rows;
    QHash<qint64, QStringList> byId;
    QStringList marks;
    for (size_t i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    SqlStatement st = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)")
                                     .arg(DbSchema::quoteIdentifier(table), DbSchema::quoteIdentifier(idColumn),
                                         marks.join(QLatin1Char(','))));
    bool ok = st.isValid();
    for (size_t i = 0; ok && i < ids.size(); ++i)
        ok = st.bind(int(i) + 1, ids[i]);
    while (ok && st.next()) {
        QStringList cells;
        cells.reserve(st.columnCount());
        for (int j = 0; j < st.columnCount(); ++j)
            cells << st.text(j);
        byId.insert(st.int64(0), cells);
    }
    if (!ok || st.lastStep() == SqlStatement::Step::Error)
        return std::nullopt;
    rows.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        rows << byId.value(id);
    return rows;
}

// True when the query orders or cuts its rows itself (then read in one pass).
bool ordersItself(const QString& query)
{
    static const QRegularExpression own(
        QStringLiteral(R"(\b(ORDER\s+BY|LIMIT|OFFSET)\b)"), QRegularExpression::CaseInsensitiveOption);
    return own.match(query).hasMatch();
}

// Calls row(st) for every row of "SELECT <columns> FROM <from>" (columns
// beginning with the ID, `from` a table or a parenthesised query with
// `params`), in blocks of SqlTableModel::kReadBlockRows rows by rising ID, so
// that the file is held only while one block is read; a query with an order
// or limit of its own in one pass. `pause` is called before each block.
// A reading of the program steps back from a block when a write of the
// program waits for it: the statement ends (the file is let go of at once),
// and once the write is done the block goes on after the last row read.
// False when a statement failed.
bool readInBlocks(SqlConnection& db, const QString& columns, const QString& id, const QString& from,
    const QVariantList& params, const std::function<void(SqlStatement& st)>& row, const std::atomic<bool>& stop,
    const std::function<void()>& pause)
{
    const auto stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
    const QString all = QStringLiteral("SELECT %1 FROM %2").arg(columns, from);
    if (ordersItself(from)) {
        if (pause)
            pause();
        SqlStatement st = db.prepare(all);
        bool ok = bindAll(st, params);
        while (ok && !stopped() && st.next())
            row(st);
        return ok && st.lastStep() != SqlStatement::Step::Error;
    }
    const QString block = all + QStringLiteral(" WHERE %1 > ? ORDER BY %1 LIMIT ?").arg(id);
    SqlConnection::StepBack stepBack(db);
    std::optional<qint64> last;
    bool steppedBack = false;
    for (;;) {
        if (pause && !std::exchange(steppedBack, false))
            pause();
        if (stopped())
            return true;
        int rows = 0;
        {
            // The first block starts below every ID.
            SqlStatement st = db.prepare(last ? block : all + QStringLiteral(" ORDER BY %1 LIMIT ?").arg(id));
            bool ok = bindAll(st, params);
            qsizetype next = params.size() + 1;
            if (ok && last)
                ok = st.bind(int(next++), *last);
            ok = ok && st.bind(int(next), SqlTableModel::kReadBlockRows);
            while (ok && !stopped() && !stepBack.asked() && st.next()) {
                last = st.int64(0);
                row(st);
                ++rows;
            }
            steppedBack = ok && stepBack.asked();
            if (!steppedBack && (!ok || st.lastStep() == SqlStatement::Step::Error))
                return false;
        }
        if (steppedBack) {
            stepBack.letWritesPass();
            continue;
        }
        if (rows < SqlTableModel::kReadBlockRows)
            return true;
    }
}

}

// Out of the anonymous namespace: a member of the model holds them.
namespace SqlTableModelRead {

// What a select reads, and the rows it gives.
struct FillPlan {
    QString query;
    QVariantList params;
    int keyColumn = -1;
    SqlTableModel::SortRule keyRule = SqlTableModel::SortRule::Names;
    // Keys are only made for the model's own rules, not for comparator hooks.
    bool hooks = false;
    bool integerId = false;
    QString storedTable;
    QStringList headings;
    std::function<void()> pause;
};

struct Fill {
    bool ok = false;
    bool byId = false;
    int fields = 0;
    PagedArray<qint64> ids;
    QList<QStringList> rows;
    bool withKeys = false;
    PagedArray<SqlTableModel::SortKey> keys;
    // Why a read over an open connection failed (not cut short), for the user,
    // and whether it was a lock (another program holds the file).
    QString failure;
    bool held = false;
};

Fill readFill(SqlConnection& db, const FillPlan& plan, const std::atomic<bool>& stop)
{
    Fill fill;
    if (!db.isOpen())
        return fill;
    KeyBuilder keys(plan.keyRule);
    SqlStatement st = db.prepare(plan.query);
    bool prepared = st.isValid();
    fill.ok = bindAll(st, plan.params);
    if (fill.ok) {
        fill.fields = st.columnCount();
        // Listed by reference when the rows are the table's own rows with
        // all its columns in order.
        const auto from = plan.integerId ? selectAllTable(plan.query) : std::nullopt;
        fill.byId
            = from && from->compare(plan.storedTable, Qt::CaseInsensitive) == 0 && fill.fields == plan.headings.size();
        for (int j = 0; fill.byId && j < fill.fields; ++j)
            fill.byId = st.columnName(j).compare(plan.headings.at(j), Qt::CaseInsensitive) == 0;
    }
    if (fill.ok && fill.byId) {
        // The IDs, and the sort keys of keyColumn in the same pass.
        fill.withKeys = plan.keyColumn >= 0 && plan.keyColumn < fill.fields && !plan.hooks;
        const QString id = DbSchema::quoteIdentifier(plan.headings.at(0));
        const QString key = fill.withKeys ? DbSchema::quoteIdentifier(plan.headings.at(plan.keyColumn)) : id;
        fill.ok = readInBlocks(
            db, id + QStringLiteral(", ") + key, id, QStringLiteral("(%1)").arg(withoutSemicolon(plan.query)),
            plan.params,
            [&](SqlStatement& row) {
                if (fill.withKeys)
                    keys.add(fill.ids.size(), row.text(1));
                fill.ids.append(row.int64(0));
            },
            stop, plan.pause);
        fill.ok = fill.ok && !stop;
        if (fill.ok && fill.withKeys)
            fill.keys = keys.finish(fill.ids.size(), stop);
    } else if (fill.ok) {
        while (!stop.load(std::memory_order_relaxed) && st.next()) {
            QStringList cells;
            cells.reserve(fill.fields);
            for (int j = 0; j < fill.fields; ++j)
                cells << st.text(j);
            fill.rows << cells;
        }
        fill.ok = !stop && st.lastStep() != SqlStatement::Step::Error;
    }
    // A query that does not compile (over a table not there) is the caller's
    // to tell; a lock may also stop the compiling (the schema not read yet).
    if (!fill.ok && !stop && (prepared || Datenbank::heldByOtherProgram(db.errorCode()))) {
        fill.failure = Module1::readFailureText(db);
        fill.held = Datenbank::heldByOtherProgram(db.errorCode());
    }
    return fill;
}

}

struct SqlTableModel::AsideJob {
    // Stops the work and the statement of its reading connection.
    SqlStop stop;
};

struct SqlTableModel::Refresh {
    SqlStop stop;
    // Set on the reading's thread once its work has ended (its result
    // handed over to the model's event queue).
    std::atomic<bool> ended {false};
    SqlConnection::Source source;
    SqlTableModelRead::FillPlan plan;
    bool ascending = true;
    // m_generation when it began: rows changed since make it useless.
    quint64 generation = 0;
    // A cell was written while it read (writeCell).
    bool written = false;
    // What it read: the rows, and their order sorted by plan.keyColumn.
    SqlTableModelRead::Fill fill;
    PagedArray<int> order;
    // The display pages on screen when it began (held, or waiting to be
    // read again), and their cells in the new order, read with the rows.
    QList<int> pageNumbers;
    QHash<int, Page> pages;
};

SqlTableModel::SqlTableModel(QObject* parent, SqlConnection* db)
    : QAbstractTableModel(parent)
    , m_db(db)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &SqlTableModel::readAgain);
}

SqlTableModel::~SqlTableModel()
{
    stopReading();
    for (const std::shared_ptr<Refresh>& job : std::as_const(m_refreshThreads)) {
        job->stop.stop();
        job->ended.wait(false);
    }
}

void SqlTableModel::stopReading()
{
    for (const std::shared_ptr<AsideJob>& job : std::as_const(m_jobs))
        job->stop.stop();
    dropRefresh();
}

bool SqlTableModel::refresh()
{
    // One under way reads what it was asked for once more.
    if (m_refresh) {
        m_refreshAgain = true;
        return true;
    }
    return m_byId && !m_query.isEmpty() && refresh(m_query, m_params, m_sortColumn, m_sortOrder);
}

bool SqlTableModel::refresh(const QString& query, const QVariantList& params, int sortColumn, Qt::SortOrder order)
{
    SqlConnection& db = connection();
    const auto table = tableHasIntegerId() ? selectAllTable(query) : std::nullopt;
    if (!m_readsAside || !table || table->compare(m_storedTable, Qt::CaseInsensitive) != 0 || m_comparator
        || m_rowComparator || !db.isOpen() || db.inTransaction() || db.source().path.isEmpty()) {
        return false;
    }
    const QString listing = withoutSemicolon(query);
    const bool ascending = order == Qt::AscendingOrder;
    if (m_refresh && m_refresh->plan.query == listing && m_refresh->plan.params == params
        && m_refresh->plan.keyColumn == sortColumn && m_refresh->ascending == ascending) {
        m_refreshAgain = true;
        return true;
    }
    // One under way for other rows ends unused.
    dropRefresh();
    startRefresh(listing, params, sortColumn, ascending);
    return true;
}

void SqlTableModel::startRefresh(const QString& query, const QVariantList& params, int sortColumn, bool ascending)
{
    auto job = std::make_shared<Refresh>();
    job->source = connection().source();
    job->plan.query = query;
    job->plan.params = params;
    job->plan.keyColumn = sortColumn;
    job->plan.keyRule = sortRule(std::max(sortColumn, 0));
    job->plan.integerId = tableHasIntegerId();
    job->plan.storedTable = m_storedTable;
    job->plan.headings = m_headings;
    job->plan.pause = m_readPause;
    job->ascending = ascending;
    job->generation = m_generation;
    job->pageNumbers = m_pages.keys();
    for (const int page : std::as_const(m_unreadPages)) {
        if (!m_pages.contains(page))
            job->pageNumbers << page;
    }
    m_refresh = job;
    m_refreshThreads << job;
    // The job lives until its work has ended, the model until then too (its
    // destructor waits): the result is handed over through the model's event
    // queue, dropped if the model is gone by then.
    ReadingThreads::instance().start([this, job] {
        {
            // A reading of the program, its opening too.
            const SqlConnection::OwnReading reading(job->stop.flag());
            SqlConnection aside;
            if (ReadAside::openAside(aside, job->source, false)) {
                if (job->stop.enter(aside)) {
                    job->fill = SqlTableModelRead::readFill(aside, job->plan, job->stop.flag());
                    orderRefresh(*job);
                    readRefreshPages(aside, *job);
                    job->stop.leave();
                }
            } else if (!job->stop.stopped()) {
                // Not opened (another program holds the file, say): as a read that failed.
                job->fill.failure
                    = Module1::readFailureText(job->source.path, aside.errorCode(), aside.errorMessage());
                job->fill.held = Datenbank::heldByOtherProgram(aside.errorCode());
            }
        }
        QMetaObject::invokeMethod(
            this, [this, job] { takeRefresh(job); }, Qt::QueuedConnection);
        job->ended = true;
        job->ended.notify_all();
    });
}

void SqlTableModel::orderRefresh(Refresh& job)
{
    SqlTableModelRead::Fill& fill = job.fill;
    const auto stopped = [&job] { return job.stop.stopped(); };
    if (!fill.ok || stopped())
        return;
    job.order.resize(fill.ids.size());
    std::iota(job.order.begin(), job.order.end(), 0);
    if (!fill.withKeys)
        return;
    const PagedArray<SortKey>& keys = fill.keys;
    const bool ascending = job.ascending;
    // Equal keys keep the order read (the slot's): sorted in place, without
    // the buffer of megabytes a stable sort takes from the heap.
    std::sort(job.order.begin(), job.order.end(), [&](int x, int y) {
        if (stopped())
            return false;
        const SortKey& a = keys[size_t(ascending ? x : y)];
        const SortKey& b = keys[size_t(ascending ? y : x)];
        return a < b || (!(b < a) && x < y);
    });
}

void SqlTableModel::readRefreshPages(SqlConnection& db, Refresh& job)
{
    SqlTableModelRead::Fill& fill = job.fill;
    if (!fill.ok || !fill.byId || job.pageNumbers.isEmpty() || job.stop.stopped())
        return;
    std::vector<qint64> ids;
    for (const int page : std::as_const(job.pageNumbers)) {
        const qsizetype first = qsizetype(page) * kPageRows;
        const qsizetype end = std::min<qsizetype>(first + kPageRows, job.order.size());
        if (job.stop.stopped())
            return;
        if (first >= end)
            continue;
        ids.clear();
        for (qsizetype row = first; row < end; ++row)
            ids.push_back(fill.ids[job.order[row]]);
        std::optional<QList<QStringList>> read = readById(db, job.plan.storedTable, job.plan.headings.at(0), ids);
        if (!read) {
            // The rows are not handed over without the cells on screen: the
            // rows listed stay shown until these can be read too.
            fill.ok = false;
            fill.failure = Module1::readFailureText(db);
            fill.held = Datenbank::heldByOtherProgram(db.errorCode());
            job.pages.clear();
            return;
        }
        job.pages[page].rows = std::move(*read);
    }
}

void SqlTableModel::dropRefresh()
{
    if (m_refresh)
        m_refresh->stop.stop();
    m_refresh.reset();
    m_refreshAgain = false;
}

void SqlTableModel::takeRefresh(const std::shared_ptr<Refresh>& job)
{
    // Its work has handed over its result and ends.
    job->ended.wait(false);
    m_refreshThreads.removeOne(job);
    if (job != m_refresh)
        return;
    SqlTableModelRead::Fill& fill = job->fill;
    const bool current = !job->stop.stopped() && job->generation == m_generation;
    if (current && !job->written && !fill.ok && fill.held) {
        // Another program holds the file: told once, and read again shortly.
        // The refresh stays under way meanwhile, the rows listed stay shown,
        // and a select(), sort() or other rows end it as they end any.
        tellNotRead(fill.failure);
        fill = SqlTableModelRead::Fill();
        job->order.clear();
        job->pages.clear();
        QTimer::singleShot(kRetryMs, this, [this, job] {
            if (job == m_refresh)
                startRefresh(job->plan.query, job->plan.params, job->plan.keyColumn, job->ascending);
        });
        return;
    }
    m_refresh.reset();
    const bool again = m_refreshAgain || job->written;
    m_refreshAgain = false;
    if (job->written) {
        // A cell was written while it read: its keys may be the old
        // values. It is read again, and the rows are taken from that one.
        fill = SqlTableModelRead::Fill();
        job->order.clear();
        job->pages.clear();
        startRefresh(job->plan.query, job->plan.params, job->plan.keyColumn, job->ascending);
        return;
    }
    const bool ok = fill.ok && fill.byId && current && job->order.size() == fill.ids.size();
    if (ok) {
        handOver(*job);
    } else if (current) {
        // Not read (a read error): told; the rows listed stay.
        tellNotRead(fill.failure);
    }
    fill = SqlTableModelRead::Fill();
    job->order.clear();
    job->pages.clear();
    if (again)
        startRefresh(job->plan.query, job->plan.params, job->plan.keyColumn, job->ascending);
    emit refreshed(ok);
}

void SqlTableModel::handOver(Refresh& job)
{
    // Not a reset: what the views hold (the chosen rows, the current cell,
    // an open editor) and the cells made editable follow their rows by ID;
    // a row no longer listed lets go of them.
    SqlTableModelRead::Fill& fill = job.fill;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    QList<qint64> fromIds;
    fromIds.reserve(from.size());
    for (const QModelIndex& i : from)
        fromIds << id(i.row());
    QHash<qint64, QSet<int>> editable;
    for (auto it = m_editable.cbegin(); it != m_editable.cend(); ++it)
        editable.insert(m_byId ? m_ids[it.key()] : Datenbank::leadingNumber(m_cells.at(it.key()).value(0)), it.value());

    m_ids = std::move(fill.ids);
    m_order = std::move(job.order);
    m_cells = QList<QStringList>();
    m_byId = true;
    m_query = job.plan.query;
    m_params = job.plan.params;
    m_editable.clear();
    dropPages();
    // The rows on screen show their cells as read with the rows.
    for (auto it = job.pages.begin(); it != job.pages.end(); ++it)
        keepPage(it.key(), std::move(*it));
    job.pages.clear();
    readingSucceeded();
    m_readFailure.clear();
    invalidateKeys();
    if (fill.withKeys) {
        m_keys = std::move(fill.keys);
        m_keyColumn = job.plan.keyColumn;
    }
    m_sortColumn = job.plan.keyColumn;
    m_sortOrder = job.ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    ++m_generation;

    // The new row of each ID asked for, in one pass over the rows.
    QHash<qint64, int> rowOfId;
    for (const qint64 i : std::as_const(fromIds))
        rowOfId.insert(i, -1);
    for (auto it = editable.cbegin(); it != editable.cend(); ++it)
        rowOfId.insert(it.key(), -1);
    for (qsizetype row = 0; !rowOfId.isEmpty() && row < m_order.size(); ++row) {
        if (const auto it = rowOfId.find(m_ids[m_order[row]]); it != rowOfId.end())
            *it = int(row);
    }
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype k = 0; k < from.size(); ++k) {
        const int row = rowOfId.value(fromIds[k], -1);
        to << (row >= 0 ? index(row, from[k].column()) : QModelIndex());
    }
    for (auto it = editable.cbegin(); it != editable.cend(); ++it) {
        if (const int row = rowOfId.value(it.key(), -1); row >= 0)
            m_editable.insert(m_order[row], it.value());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SqlTableModel::renumberRows(const IdChange& newId)
{
    dropRefresh();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    // The rows still stored keep their slots' order and move up over those
    // gone, in place: a million rows take no second copy.
    const qsizetype slotCount = m_byId ? m_ids.size() : m_cells.size();
    // The keys of the ID column are the old IDs: those are let go of.
    const bool keys = m_keyColumn > 0 && m_keys.size() == slotCount;
    PagedArray<int> slotNow;
    slotNow.resize(slotCount);
    qsizetype kept = 0;
    for (qsizetype slot = 0; slot < slotCount; ++slot) {
        const qint64 id = m_byId ? m_ids[slot] : Datenbank::leadingNumber(m_cells.at(slot).value(0));
        const std::optional<qint64> now = newId(id);
        slotNow[slot] = now ? int(kept) : -1;
        if (!now)
            continue;
        if (m_byId) {
            m_ids[kept] = *now;
        } else {
            m_cells[kept] = m_cells.at(slot);
            if (!m_cells[kept].isEmpty())
                m_cells[kept][0] = QString::number(*now);
        }
        if (keys)
            m_keys[kept] = m_keys[slot];
        ++kept;
    }
    if (m_byId)
        m_ids.resize(kept);
    else
        m_cells.resize(kept);
    // The rows kept keep their keys; without them the next sort reads them.
    if (keys)
        m_keys.resize(kept);
    else
        invalidateKeys();
    // The new row of each row a view holds.
    QHash<int, int> rowNow;
    for (const QModelIndex& i : from)
        rowNow.insert(i.row(), -1);
    qsizetype rows = 0;
    for (qsizetype row = 0; row < m_order.size(); ++row) {
        const int slot = slotNow[m_order[row]];
        if (const auto it = rowNow.find(int(row)); it != rowNow.end())
            *it = slot < 0 ? -1 : int(rows);
        if (slot >= 0)
            m_order[rows++] = slot;
    }
    m_order.resize(rows);
    QHash<int, QSet<int>> editable;
    for (auto it = m_editable.cbegin(); it != m_editable.cend(); ++it) {
        if (const int slot = slotNow[it.key()]; slot >= 0)
            editable.insert(slot, it.value());
    }
    m_editable = std::move(editable);
    dropPages();
    ++m_generation;

    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        const int row = rowNow.value(i.row(), -1);
        to << (row >= 0 ? index(row, i.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool SqlTableModel::run(const QString& info, bool needsDb, const Work& work)
{
    SqlConnection& db = connection();
    static const std::atomic<bool> never {false};
    if (!m_readsAside) {
        work(db, never);
        return true;
    }
    auto job = std::make_shared<AsideJob>();
    m_jobs << job;
    // Where it cannot go aside the work runs here, where nothing stops it.
    bool here = false;
    const bool finished = ReadAside::run(
        db, info,
        [&](SqlConnection& c, const std::atomic<bool>& stop) {
            here = &c == &db;
            work(c, here ? never : stop);
        },
        job->stop, ReadAside::Options {false, needsDb});
    m_jobs.removeOne(job);
    return finished || here;
}

SqlConnection& SqlTableModel::connection() const
{
    return m_db ? *m_db : Datenbank::DuvirOV();
}

bool SqlTableModel::setTable(const QString& table)
{
    SqlConnection& db = connection();
    const DbSchema::Names names = Module1::FieldNamesToHeaders(db, table);
    QStringList headings = names ? *names : QStringList();
    // The declared types, in the same column order, and whether ID is the
    // table's integer primary key (so a row is found again by its ID).
    QList<SortKind> kinds;
    QString stored;
    bool integerId = false;
    const DbSchema::Name name = headings.isEmpty() ? DbSchema::Name() : DbSchema::tableName(db, table);
    // Not read after all (another program took the file meanwhile): no
    // headings, looked up again at the next listing.
    const bool read = names.read() && name.read();
    if (!read)
        headings.clear();
    if (name) {
        stored = *name;
        SqlStatement st = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(DbSchema::quoteIdentifier(stored)));
        while (st.isValid() && st.next()) { // cid, name, type, notnull, dflt_value, pk
            if (kinds.isEmpty())
                integerId = st.text(2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && st.int64(5) == 1;
            else if (st.int64(5) != 0)
                integerId = false; // a primary key over more columns
            kinds << kindOfType(st.text(2));
        }
    }
    beginResetModel();
    m_table = table;
    m_headings = headings;
    m_kinds = kinds;
    m_storedTable = stored;
    m_integerId = integerId;
    if (!m_headings.isEmpty())
        m_columns = int(m_headings.size());
    m_editable.clear();
    invalidateKeys();
    endResetModel();
    return read;
}

bool SqlTableModel::tableHasIntegerId() const
{
    return m_integerId && !m_storedTable.isEmpty();
}

void SqlTableModel::resetRows()
{
    m_order.clear();
    m_ids.clear();
    m_cells.clear();
    m_query.clear();
    m_params.clear();
    m_editable.clear();
    dropPages();
    m_byId = false;
    m_sortColumn = -1;
    ++m_generation;
    invalidateKeys();
}

bool SqlTableModel::select(const QString& query, const QVariantList& params, int keyColumn)
{
    dropRefresh();
    SqlTableModelRead::FillPlan plan;
    plan.query = query;
    plan.params = params;
    plan.keyColumn = keyColumn;
    plan.keyRule = sortRule(std::max(keyColumn, 0));
    plan.hooks = m_comparator || m_rowComparator;
    plan.integerId = tableHasIntegerId();
    plan.storedTable = m_storedTable;
    plan.headings = m_headings;
    plan.pause = m_readPause;
    SqlTableModelRead::Fill fill;
    const quint64 generation = m_generation;
    const bool done = run(QStringLiteral("Die Liste wird gelesen."), true,
        [&](SqlConnection& db, const std::atomic<bool>& stop) { fill = SqlTableModelRead::readFill(db, plan, stop); });
    m_cancelled = !done || generation != m_generation;
    if (m_cancelled) {
        fill = SqlTableModelRead::Fill();
        return false;
    }
    m_readFailure = fill.failure;
    // Not read: no rows rather than the rows listed would say the table is
    // empty; they stay, in their order.
    if (readFailed())
        return false;
    readingSucceeded();

    beginResetModel();
    resetRows();
    if (fill.ok) {
        m_byId = fill.byId;
        m_ids = std::move(fill.ids);
        m_cells = std::move(fill.rows);
        m_query = fill.byId ? withoutSemicolon(query) : QString();
        m_params = fill.byId ? params : QVariantList();
        m_order.resize(fill.byId ? m_ids.size() : m_cells.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        if (fill.byId && fill.withKeys) {
            m_keys = std::move(fill.keys);
            m_keyColumn = keyColumn;
        }
    }
    m_columns = std::max({m_columns, int(m_headings.size()), fill.ok ? fill.fields : 0});
    endResetModel();
    return fill.ok;
}

void SqlTableModel::setRows(const QList<QStringList>& rows)
{
    dropRefresh();
    beginResetModel();
    resetRows();
    m_cells = rows;
    int fields = 0;
    for (const QStringList& cells : rows)
        fields = std::max(fields, int(cells.size()));
    m_order.resize(m_cells.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_columns = std::max({m_columns, int(m_headings.size()), fields});
    endResetModel();
}

bool SqlTableModel::setRowIds(const QList<qint64>& ids)
{
    dropRefresh();
    beginResetModel();
    resetRows();
    const bool ok = tableHasIntegerId();
    if (ok) {
        m_byId = true;
        m_ids = PagedArray<qint64>(ids);
        m_order.resize(m_ids.size());
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    endResetModel();
    return ok;
}

void SqlTableModel::clearRows()
{
    dropRefresh();
    beginResetModel();
    resetRows();
    endResetModel();
}

int SqlTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int SqlTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

void SqlTableModel::dropPages() const
{
    m_pages.clear();
    // Display pages of another order, or rows no longer listed.
    m_unreadPages.clear();
}

std::optional<SqlTableModel::Page> SqlTableModel::readPage(int page) const
{
    const int first = page * kPageRows;
    const int count = std::min(kPageRows, int(m_order.size()) - first);
    Page cells;
    if (count <= 0)
        return cells;
    std::vector<qint64> ids;
    ids.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        ids.push_back(m_ids[size_t(m_order[size_t(first + i)])]);
    SqlConnection& db = connection();
    if (!db.isOpen()) {
        cells.rows = QList<QStringList>(count);
        return cells;
    }
    std::optional<QList<QStringList>> read = readById(db, m_storedTable, m_headings.at(0), ids);
    if (!read)
        return std::nullopt;
    cells.rows = std::move(*read);
    return cells;
}

QHash<int, SqlTableModel::Page>::iterator SqlTableModel::keepPage(int page, Page cells) const
{
    // Room is made only for a page read: one that could not be read drops none.
    if (!m_pages.contains(page) && m_pages.size() >= kPagesKept) {
        auto oldest = m_pages.begin();
        for (auto p = m_pages.begin(); p != m_pages.end(); ++p) {
            if (p->used < oldest->used)
                oldest = p;
        }
        m_pages.erase(oldest);
    }
    m_unreadPages.remove(page);
    readingSucceeded();
    cells.used = ++m_pageClock;
    return m_pages.insert(page, std::move(cells));
}

void SqlTableModel::pageNotRead(int page, const QString& why, bool callerTells) const
{
    m_unreadPages.insert(page);
    if (!m_retry.isActive())
        m_retry.start();
    // A write of the program's own aside (a tidy, an import) is no other
    // program's: the rows show once it has ended, without a word. Should
    // another program hold the file by then, the retry tells it.
    if (!OwnLocks::refusedByOwnLock())
        tellNotRead(why, callerTells);
}

void SqlTableModel::tellNotRead(const QString& why, bool callerTells) const
{
    if (m_toldNotRead || why.isEmpty())
        return;
    m_toldNotRead = true;
    if (callerTells)
        return;
    QMetaObject::invokeMethod(
        const_cast<SqlTableModel*>(this), [why] { MessageSink::show(why, MessageSink::Kind::Error); },
        Qt::QueuedConnection);
}

void SqlTableModel::readAgain()
{
    const QList<int> pages = m_unreadPages.values();
    for (const int page : pages) {
        const int first = page * kPageRows;
        if (first >= m_order.size()) {
            m_unreadPages.remove(page);
            continue;
        }
        std::optional<Page> cells = readPage(page);
        // Still held: the others are too. Told if it was not yet (a page
        // first kept out by a write of the program's own).
        if (!cells) {
            pageNotRead(page, Module1::readFailureText(connection()), false);
            break;
        }
        keepPage(page, std::move(*cells));
        const int last = std::min(first + kPageRows, int(m_order.size())) - 1;
        emit dataChanged(index(first, 0), index(last, m_columns - 1), {Qt::DisplayRole, Qt::EditRole});
    }
    if (!m_unreadPages.isEmpty())
        m_retry.start();
}

const SqlTableModel::Page* SqlTableModel::heldPage(int page, Asker asker, QString* why) const
{
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // Not read a moment ago: for a paint the retry reads it, not every
        // paint; a reader of the row reads it now.
        if (asker == Asker::Paint && m_unreadPages.contains(page))
            return nullptr;
        std::optional<Page> cells = readPage(page);
        if (!cells) {
            // Not read (another program or a write of the program holds the
            // file): the rows show empty until the retry has read them.
            const QString text = Module1::readFailureText(connection());
            if (why)
                *why = text;
            pageNotRead(page, text, why != nullptr);
            return nullptr;
        }
        it = keepPage(page, std::move(*cells));
    }
    it->used = ++m_pageClock;
    return &*it;
}

const QStringList& SqlTableModel::rowCells(int row) const
{
    static const QStringList none;
    if (row < 0 || row >= m_order.size())
        return none;
    if (!m_byId)
        return m_cells.at(m_order[size_t(row)]);
    const Page* page = heldPage(row / kPageRows, Asker::Paint, nullptr);
    return page ? page->rows.at(row % kPageRows) : none;
}

std::optional<QStringList> SqlTableModel::cells(int row, QString* why) const
{
    if (row < 0 || row >= m_order.size())
        return QStringList();
    if (!m_byId)
        return m_cells.at(m_order[size_t(row)]);
    const Page* page = heldPage(row / kPageRows, Asker::Reader, why);
    if (!page)
        return std::nullopt;
    return page->rows.at(row % kPageRows);
}

std::optional<QStringList> SqlTableModel::cellsToActOn(int row) const
{
    QString why;
    std::optional<QStringList> read = cells(row, &why);
    if (!read)
        MessageSink::show(why, MessageSink::Kind::Error);
    return read;
}

SqlTableModel::RowReading SqlTableModel::rowReading(const std::optional<QList<int>>& rows) const
{
    RowReading reading;
    reading.m_listed = listed();
    reading.m_order = m_order;
    reading.m_rows = rows;
    return reading;
}

bool SqlTableModel::RowReading::read(
    SqlConnection& db, const std::function<bool(const Cells& cells)>& row, const std::atomic<bool>& stop) const
{
    const qsizetype count = size();
    // The slot of the i-th row to read; -1 for a row no longer listed.
    const auto slotOf = [&](qsizetype i) {
        const qsizetype r = m_rows ? m_rows->at(i) : i;
        return r >= 0 && r < m_order.size() ? m_order[r] : -1;
    };
    const auto stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
    // The cells of a block of rows, one after the other: their bytes, where
    // each cell ends, and where each row's cells begin (-1: not read).
    QByteArray bytes;
    std::vector<int> ends;
    const auto hand = [&](int first, int cellCount) {
        Cells cells;
        cells.m_bytes = bytes.constData();
        cells.m_ends = ends.data();
        cells.m_first = first;
        cells.m_count = cellCount;
        return row(cells);
    };
    if (!m_listed.byId) {
        for (qsizetype i = 0; i < count; ++i) {
            if (stopped())
                return false;
            const int slot = slotOf(i);
            if (slot < 0)
                continue;
            bytes.clear();
            ends.clear();
            for (const QString& cell : m_listed.cells.at(slot)) {
                bytes += cell.toUtf8();
                ends.push_back(int(bytes.size()));
            }
            if (!hand(0, int(ends.size())))
                return false;
        }
        return true;
    }
    if (!db.isOpen())
        return false;
    // A block whose IDs lie close together (a list in the order of its IDs,
    // or of a column that follows them) is read as one range of IDs, the
    // table's pages in turn; any other by its IDs. Each statement is made
    // once.
    const QString table = DbSchema::quoteIdentifier(m_listed.storedTable);
    const QString id = DbSchema::quoteIdentifier(m_listed.headings.at(0));
    SqlStatement range = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 BETWEEN ? AND ?").arg(table, id));
    SqlStatement byIds = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)")
                                        .arg(table, id, QStringList(kPageRows, QStringLiteral("?")).join(u',')));
    // The block's IDs with their places in it, sorted by ID, and the first
    // cell of each place's row (-1: not read).
    std::vector<std::pair<qint64, int>> places;
    std::vector<int> firstCell;
    int cellCount = 0;
    for (qsizetype from = 0; from < count; from += kPageRows) {
        if (m_listed.pause)
            m_listed.pause();
        if (stopped())
            return false;
        places.clear();
        for (qsizetype i = from; i < std::min<qsizetype>(from + kPageRows, count); ++i) {
            if (const int slot = slotOf(i); slot >= 0)
                places.emplace_back(m_listed.ids[slot], int(places.size()));
        }
        if (places.empty())
            continue;
        firstCell.assign(places.size(), -1);
        bytes.clear();
        ends.clear();
        std::sort(places.begin(), places.end());
        const qint64 first = places.front().first;
        const qint64 last = places.back().first;
        const bool close = last - first < 2 * qint64(places.size());
        SqlStatement& st = close ? range : byIds;
        bool ok = st.reset();
        if (close) {
            ok = ok && st.bind(1, first) && st.bind(2, last);
        } else {
            for (int k = 0; ok && k < kPageRows; ++k)
                ok = size_t(k) < places.size() ? st.bind(k + 1, places[size_t(k)].first) : st.bindNull(k + 1);
        }
        while (ok && st.next()) {
            const qint64 rowId = st.int64(0);
            const auto at = std::lower_bound(places.begin(), places.end(), std::make_pair(rowId, -1));
            if (at == places.end() || at->first != rowId)
                continue;
            firstCell[size_t(at->second)] = int(ends.size());
            cellCount = st.columnCount();
            for (int j = 0; j < cellCount; ++j) {
                bytes += st.utf8(j);
                ends.push_back(int(bytes.size()));
            }
        }
        if (!ok || st.lastStep() == SqlStatement::Step::Error) {
            // The other statement goes first: the failed one, made an end of
            // last, leaves its error with the connection.
            (close ? byIds : range) = SqlStatement();
            return false;
        }
        for (const int cell : firstCell) {
            if (cell >= 0 && !hand(cell, cellCount))
                return false;
        }
    }
    return true;
}

QString SqlTableModel::text(int row, int column) const
{
    return rowCells(row).value(column);
}

qint64 SqlTableModel::id(int row) const
{
    if (m_byId)
        return row >= 0 && row < m_order.size() ? m_ids[size_t(m_order[size_t(row)])] : 0;
    return Datenbank::leadingNumber(text(row, 0));
}

SqlTableModel::Listed SqlTableModel::listed() const
{
    return {m_byId, m_ids, m_cells, m_query, m_params, m_storedTable, m_headings, m_readPause};
}

bool SqlTableModel::readColumn(const Listed& rows, SqlConnection& db, int column,
    const std::function<void(int slot, const QString& text)>& cell, const std::atomic<bool>& stop)
{
    if (!rows.byId) {
        for (int slot = 0; slot < rows.cells.size() && !stop.load(std::memory_order_relaxed); ++slot)
            cell(slot, rows.cells.at(slot).value(column));
        return true;
    }
    if (!db.isOpen() || column < 0 || column >= rows.headings.size())
        return false;
    const QString id = DbSchema::quoteIdentifier(rows.headings.at(0));
    const QString from
        = rows.query.isEmpty() ? DbSchema::quoteIdentifier(rows.storedTable) : QStringLiteral("(%1)").arg(rows.query);
    // The rows come back in the order they were listed unless the table
    // changed since; then each ID is looked up.
    const PagedArray<qint64>& ids = rows.ids;
    std::vector<std::pair<qint64, int>> sorted;
    qsizetype next = 0;
    return readInBlocks(
        db, id + QStringLiteral(", ") + DbSchema::quoteIdentifier(rows.headings.at(column)), id, from,
        rows.query.isEmpty() ? QVariantList() : rows.params,
        [&](SqlStatement& st) {
            const qint64 rowId = st.int64(0);
            int slot = -1;
            if (next < ids.size() && ids[next] == rowId) {
                slot = int(next++);
            } else {
                if (sorted.empty()) {
                    sorted.reserve(ids.size());
                    for (qsizetype s = 0; s < ids.size(); ++s)
                        sorted.emplace_back(ids[s], int(s));
                    std::sort(sorted.begin(), sorted.end());
                }
                const auto found = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(rowId, -1));
                if (found == sorted.end() || found->first != rowId)
                    return;
                slot = found->second;
            }
            cell(slot, st.text(1));
        },
        stop, rows.pause);
}

void SqlTableModel::visitColumn(int column, const std::function<void(int row, const QString& text)>& cell) const
{
    if (!m_byId) {
        for (int row = 0; row < rowCount(); ++row)
            cell(row, text(row, column));
        return;
    }
    std::vector<int> rowOfSlot(m_order.size());
    for (qsizetype row = 0; row < m_order.size(); ++row)
        rowOfSlot[size_t(m_order[row])] = int(row);
    const std::atomic<bool> never {false};
    readColumn(
        listed(), connection(), column, [&](int slot, const QString& text) { cell(rowOfSlot[size_t(slot)], text); },
        never);
}

QVariant SqlTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(index.row(), index.column());
    case IdRole:
        return id(index.row());
    default:
        return QVariant();
    }
}

QVariant SqlTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns)
        return m_headings.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SqlTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (isCellEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SqlTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid))
        return false;
    return writeCell(index.row(), index.column(), value.toString());
}

void SqlTableModel::setCellEditable(int row, int column, bool editable)
{
    if (row < 0 || row >= m_order.size() || column < (m_idEditable ? 0 : 1) || column >= m_columns)
        return;
    const int slot = m_order[size_t(row)];
    if (m_editable.value(slot).contains(column) == editable)
        return;
    if (editable) {
        m_editable[slot].insert(column);
    } else {
        QSet<int>& cells = m_editable[slot];
        cells.remove(column);
        if (cells.isEmpty())
            m_editable.remove(slot);
    }
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {});
}

bool SqlTableModel::isCellEditable(int row, int column) const
{
    if (row < 0 || row >= m_order.size())
        return false;
    const auto it = m_editable.constFind(m_order[size_t(row)]);
    return it != m_editable.constEnd() && it->contains(column);
}

int SqlTableModel::companionColumn(int column) const
{
    // The hex code column of the group-fate tables, with its glyph column after it.
    if ((TextHelpers::sameText(m_table, u"GS") && column == 2)
        || (TextHelpers::sameText(m_table, u"GSP") && column == 3)) {
        return column + 1 < m_columns ? column + 1 : -1;
    }
    return -1;
}

bool SqlTableModel::writeCell(int row, int column, const QString& value, const std::optional<QString>& companion,
    const Datenbank::RowCheck& stillShown)
{
    if (row < 0 || row >= m_order.size() || column < (m_idEditable ? 0 : 1) || column >= m_columns)
        return false;
    const int next = companionColumn(column);
    QString nextValue;
    if (next >= 0 && companion) {
        nextValue = *companion;
    } else if (next >= 0) {
        // The companion as stored: a row that cannot be read is not written.
        const std::optional<QStringList> stored = cellsToActOn(row);
        if (!stored)
            return false;
        nextValue = stored->value(next);
    }
    QStringList stored;
    if (!Datenbank::UpdateCellValue(connection(), m_table, id(row), m_headings.value(column), value,
            next < 0 ? QString() : m_headings.value(next), nextValue, stillShown, &stored)) {
        return false;
    }
    // The row held takes the texts as stored, which a number column may have
    // changed ("007" is 7), and an edited ID: a check or write after this one
    // compares with the row as it is and finds it under its ID.
    const int slot = m_order[size_t(row)];
    const bool haveStored = !stored.isEmpty();
    if (m_byId && haveStored && column == 0)
        m_ids[slot] = stored.constFirst().toLongLong();
    QStringList* cells = nullptr;
    if (!m_byId) {
        cells = &m_cells[slot];
    } else if (auto page = m_pages.find(row / kPageRows); page != m_pages.end()) {
        cells = &page->rows[row % kPageRows];
    }
    if (cells) {
        if (haveStored)
            *cells = stored;
        while (cells->size() < m_columns)
            *cells << QString();
        if (!haveStored) {
            (*cells)[column] = value;
            if (next >= 0)
                (*cells)[next] = nextValue;
        }
    }
    if (m_keyColumn == column || (next >= 0 && m_keyColumn == next))
        invalidateKeys();
    // A reading under way may have read the row before the write.
    if (m_refresh)
        m_refresh->written = true;
    // An ID changes the ID role of every cell of the row.
    const int first = column == 0 ? 0 : column;
    const int last = column == 0 ? m_columns - 1 : (next < 0 ? column : next);
    emit dataChanged(index(row, first), index(row, last), {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void SqlTableModel::setComparator(Comparator comparator)
{
    m_comparator = std::move(comparator);
    invalidateKeys();
}

void SqlTableModel::setRowComparator(RowComparator comparator, ColumnsRead columnsRead)
{
    m_rowComparator = std::move(comparator);
    m_rowComparatorColumns = std::move(columnsRead);
    invalidateKeys();
}

void SqlTableModel::setSortRules(SortRules rules)
{
    m_rules = std::move(rules);
    invalidateKeys();
}

void SqlTableModel::setSortKind(int column, SortKind kind)
{
    if (column < 0)
        return;
    while (m_kinds.size() <= column)
        m_kinds << SortKind::Text;
    m_kinds[column] = kind;
    invalidateKeys();
}

SqlTableModel::SortKind SqlTableModel::sortKind(int column) const
{
    return m_kinds.value(column, SortKind::Text);
}

SqlTableModel::SortRule SqlTableModel::sortRule(int column) const
{
    if (m_rules)
        return m_rules(column);
    switch (sortKind(column)) {
    case SortKind::Number:
        return SortRule::Numbers;
    case SortKind::Date:
        return SortRule::Dates;
    case SortKind::Text:
        break;
    }
    return SortRule::Names;
}

int SqlTableModel::compareNumbers(const QString& a, const QString& b)
{
    return threeWay(TextHelpers::leadingNumber(a), TextHelpers::leadingNumber(b));
}

int SqlTableModel::compareDates(const QString& a, const QString& b)
{
    const auto ka = dateKey(a);
    const auto kb = dateKey(b);
    if (ka && kb)
        return threeWay(*ka, *kb);
    if (ka || kb)
        return ka ? 1 : -1;
    return compareNames(a, b);
}

int SqlTableModel::compareNames(const QString& a, const QString& b)
{
    return germanCollator().compare(a, b);
}

void SqlTableModel::sort(int column, Qt::SortOrder order)
{
    dropRefresh();
    m_cancelled = false;
    m_readFailure.clear();
    if (column < 0 || column >= m_columns)
        return;

    // Everything the work uses is copied: the model stays as it is until the
    // new order is known.
    const bool ascending = order == Qt::AscendingOrder;
    const Listed rows = listed();
    PagedArray<int> before = m_order;
    const bool haveKeys = m_keyColumn == column && m_keys.size() == m_order.size();
    // The rows on screen keep showing: the cells of the pages held are read
    // in their new order with the sort, and a sort that cannot read them
    // leaves the rows as they are.
    const QList<int> heldPages = rows.byId ? m_pages.keys() : QList<int>();
    QHash<int, Page> pages;
    PagedArray<SortKey> keys = haveKeys ? m_keys : PagedArray<SortKey>();
    const SortRule rule = sortRule(column);
    const Comparator comparator = m_comparator;
    const RowComparator rowComparator = m_rowComparator;
    const ColumnsRead columnsRead = m_rowComparatorColumns;
    const int columns = m_columns;
    PagedArray<int> sorted;
    bool keysMade = false;
    // Why a column could not be read whole (empty when it was).
    QString failure;
    const quint64 generation = m_generation;
    const bool needsDb = rows.byId && (rowComparator || comparator || !haveKeys || !heldPages.isEmpty());

    const auto work = [&](SqlConnection& db, const std::atomic<bool>& stop) {
        const auto stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
        // A row not read would sort by an empty text: no order at all then.
        const auto read = [&](int c, const std::function<void(int slot, const QString& text)>& cell) {
            if (failure.isEmpty() && !readColumn(rows, db, c, cell, stop))
                failure = Module1::readFailureText(db) + QStringLiteral(" Die Liste wurde nicht sortiert.");
            return failure.isEmpty();
        };
        sorted = before;
        if (rowComparator) {
            // Whole rows, or the cells the comparator reads, for this sort only.
            QList<QStringList> cells;
            if (!rows.byId && !columnsRead) {
                cells = rows.cells;
            } else {
                cells.resize(qsizetype(before.size()));
                QList<int> columnsToRead;
                if (columnsRead) {
                    columnsToRead = columnsRead(column);
                } else {
                    for (int c = 0; c < columns; ++c)
                        columnsToRead << c;
                }
                for (const int c : columnsToRead) {
                    const bool whole = read(c, [&](int slot, const QString& text) {
                        QStringList& row = cells[slot];
                        while (row.size() <= c)
                            row << QString();
                        row[c] = text;
                    });
                    if (!whole)
                        return;
                }
            }
            std::stable_sort(sorted.begin(), sorted.end(), [&](int x, int y) {
                if (stopped())
                    return false;
                const int c = rowComparator(cells.at(x), cells.at(y), column);
                return ascending ? c < 0 : c > 0;
            });
        } else if (comparator) {
            std::vector<QString> texts(before.size());
            if (!read(column, [&texts](int slot, const QString& text) { texts[size_t(slot)] = text; }))
                return;
            std::stable_sort(sorted.begin(), sorted.end(), [&](int x, int y) {
                if (stopped())
                    return false;
                const int c = comparator(texts[size_t(x)], texts[size_t(y)], column);
                return ascending ? c < 0 : c > 0;
            });
        } else {
            if (!haveKeys) {
                KeyBuilder builder(rule);
                if (!read(column, [&builder](int slot, const QString& text) { builder.add(slot, text); }))
                    return;
                keys = builder.finish(before.size(), stop);
                keysMade = true;
            }
            std::stable_sort(sorted.begin(), sorted.end(), [&](int x, int y) {
                if (stopped())
                    return false;
                return ascending ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(y)] < keys[size_t(x)];
            });
        }
        std::vector<qint64> ids;
        for (const int page : heldPages) {
            const qsizetype first = qsizetype(page) * kPageRows;
            const qsizetype end = std::min<qsizetype>(first + kPageRows, sorted.size());
            if (stopped() || first >= end)
                continue;
            ids.clear();
            for (qsizetype row = first; row < end; ++row)
                ids.push_back(rows.ids[sorted[row]]);
            std::optional<QList<QStringList>> read = readById(db, rows.storedTable, rows.headings.at(0), ids);
            if (!read) {
                failure = Module1::readFailureText(db) + QStringLiteral(" Die Liste wurde nicht sortiert.");
                return;
            }
            pages[page].rows = std::move(*read);
        }
    };
    const bool done = run(QStringLiteral("Die Liste wird sortiert."), needsDb, work);
    m_cancelled = !done || generation != m_generation;
    if (m_cancelled)
        return;
    // Not read whole: the rows keep their order, and no key read is kept.
    m_readFailure = failure;
    if (readFailed())
        return;
    if (keysMade) {
        m_keys = std::move(keys);
        m_keyColumn = column;
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    if (!from.isEmpty()) {
        std::vector<int> rowOfSlot(sorted.size());
        for (qsizetype row = 0; row < sorted.size(); ++row)
            rowOfSlot[size_t(sorted[row])] = int(row);
        to.reserve(from.size());
        for (const QModelIndex& i : from)
            to << index(rowOfSlot[size_t(m_order[size_t(i.row())])], i.column());
    }
    m_order = std::move(sorted);
    ++m_generation;
    dropPages();
    for (auto it = pages.begin(); it != pages.end(); ++it)
        keepPage(it.key(), std::move(*it));
    m_sortColumn = column;
    m_sortOrder = order;
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
