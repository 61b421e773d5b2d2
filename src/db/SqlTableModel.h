#pragma once
// The rows of one SELECT over a table of the program's database as a table
// model: every cell is the field's text (column c is field c + 1 of the query,
// with a SELECT * column 0 holding the ID), the headings are the table's column
// names, and an edited cell is written back to its table row at once.
//
// A query "SELECT * FROM <table> ..." over the table set with setTable (whose
// ID is its integer primary key) is listed by reference: the model keeps per
// row only the ID and, once sorted, the sort key of that column; the cells of
// the rows on screen are read when asked for, a page of rows at a time by ID
// with bound parameters, and pages out of use are dropped again. Any other
// query, and rows handed in by setRows, are held as texts.
//
// Sorting goes through a comparator hook; the default compares by the column's
// rule (numbers as numbers, dates by signed year, month and day, texts in
// German collation), with the rules taken from the declared column types unless
// set by the caller. The rules work on a key made once per row and column;
// a comparator hook is asked for every comparison. Rows that compare equal keep
// their order.
//
// A list that may hold very many rows reads aside (setReadsAside): select()
// and sort() then read and sort on a thread of their own, over a connection
// of their own to the same file with the same key, while the window's event
// loop turns; past a second a progress window offers "Abbruch". Either call
// still returns only when it is done, and the model changes only then: cut
// short, it keeps its rows and order. refresh() reads the listed rows again
// without anyone waiting for it. Rows listed by reference are read in blocks
// by ID, so that the file is held only a block at a time, and a reading
// aside steps back from its block as soon as a save of the program waits
// for it (SqlConnection::OwnReading, StepBack). The big sets of a list (its
// IDs, order and sort keys) have memory of their own (PagedArray), handed
// back to the system as soon as they are let go of, so that readings do not
// make the program grow.
//
// A read that fails (another program holds the file, a read error) is never
// taken for rows that are not there: the rows and their order stay as they
// were. Cells of the rows on screen that could not be read show empty, are
// told once, and are read again every kRetryMs until they can be, then shown
// without anyone asking; a refresh that meets another program's lock is told
// once and waits for the file the same way, still under way. The rows on
// screen are read with the refresh, so that rows listed before stay shown
// until their change can be read. Only a paint shows a row empty while it
// waits: whatever acts on a row asks cells(), which reads it now and can
// say that it could not.

#include "db/Datenbank.h"
#include "db/PagedArray.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SqlConnection;

class SqlTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The row's ID (the number at the start of column 0), for any cell of the row.
    static constexpr int IdRole = Qt::UserRole + 1;

    enum class SortKind { Text, Number, Date };
    // The rules a column can sort by: German collation, the number at the
    // start of the text, the same cut to a whole number, a date.
    enum class SortRule { Names, Numbers, WholeNumbers, Dates };
    using SortRules = std::function<SortRule(int column)>;

    // Negative when a sorts before b, 0 when equal, positive after.
    using Comparator = std::function<int(const QString& a, const QString& b, int column)>;
    // The same over whole rows (every cell of both rows, column 0 the ID), for
    // rules that look at more than the sorted column. Takes precedence.
    using RowComparator = std::function<int(const QStringList& a, const QStringList& b, int column)>;
    // The columns a row comparator reads when sorting by `column`; the others
    // reach it empty. Without it a sort hands it every cell of every row.
    using ColumnsRead = std::function<QList<int>(int column)>;

signals:
    // A refresh() ended; ok false when it could not read (the rows stay).
    void refreshed(bool ok);

public:
    // Rows of one page of cells read together.
    static constexpr int kPageRows = 128;
    // Pages kept; the one used longest ago is dropped for a new one.
    static constexpr int kPagesKept = 24;
    // Rows listed by reference are read in blocks of this many rows by ID;
    // the file is held (a shared lock, which keeps writers out) only while
    // one block is read, and a reading aside lets go of it at once for a
    // write of the program.
    static constexpr int kReadBlockRows = 16384;
    // How often rows that could not be read, and a refresh kept out by
    // another program's lock, are tried again.
    static constexpr int kRetryMs = 500;

    // db: the connection read and written; nullptr means the program's
    // connection Datenbank::DuvirOV() at the time of use.
    explicit SqlTableModel(QObject* parent = nullptr, SqlConnection* db = nullptr);
    ~SqlTableModel() override;

    void setConnection(SqlConnection* db) { m_db = db; }
    SqlConnection& connection() const;

    // The table edited cells are written to. Headings and sort kinds come from
    // its schema; the column count becomes the table's column count (at least).
    // An unknown table leaves no headings. False when the schema could not be
    // read (another program's lock, say): no headings either, so that the
    // next listing of the table looks them up again.
    bool setTable(const QString& table);
    QString table() const { return m_table; }
    QStringList headings() const { return m_headings; }

    // Reading aside (see above); off by default. A connection without a file
    // (in memory) or inside a transaction is read on the calling thread.
    void setReadsAside(bool on) { m_readsAside = on; }
    bool readsAside() const { return m_readsAside; }
    // True while a select() or sort() waits for its work aside.
    bool reading() const { return !m_jobs.isEmpty(); }
    // Called on the reading's thread before each block of rows a select(),
    // sort() or RowReading reads from the file (tests hold a reading there).
    void setReadPause(std::function<void()> pause) { m_readPause = std::move(pause); }
    // Cuts short every select() and sort() working aside, and a refresh()
    // (the window closes).
    void stopReading();

    // Reads the rows of the last select() again aside, sorted as they are
    // now, and returns at once: nothing waits for it and no input is held
    // back. The model shows its rows until the new ones are read, then takes
    // them in one change of the layout, not a reset: the indexes the views
    // hold (the chosen rows, the current cell, an open editor) and the cells
    // made editable follow their rows by ID, and let go where the ID is no
    // longer listed; then it emits refreshed(). Asked again while one runs,
    // one more follows it, for all the asks of that time; a cell written
    // while one runs (writeCell) makes it read again before the rows are
    // taken. A select(), sort(), setRows(), setRowIds() or clearRows()
    // meanwhile ends it unused. False, nothing started, unless the rows are
    // listed by reference from a query, read aside, sorted by the model's own
    // rules, over a connection with a file.
    bool refresh();
    // The same for the rows of "SELECT * FROM <the model's table> ..." sorted
    // by sortColumn (none when negative), whatever the model lists now (also
    // no rows); one under way for other rows ends unused.
    bool refresh(const QString& query, const QVariantList& params, int sortColumn, Qt::SortOrder order);
    bool refreshing() const { return m_refresh != nullptr; }
    // The table's rows were deleted or renumbered here (the tidy step):
    // `newId` gives the ID a listed row has now, or nothing for a row no
    // longer stored. The rows keep their order, those no longer stored go,
    // in one change of the layout as a refresh hands over: what the views
    // hold follows its row, and lets go where the row went. A refresh under
    // way ends unused (it read the IDs as they were).
    using IdChange = std::function<std::optional<qint64>(qint64 id)>;
    void renumberRows(const IdChange& newId);
    // Whether the last select() or sort() was cut short ("Abbruch",
    // stopReading(), or rows replaced while it worked); the model then kept
    // its rows and order.
    bool cancelled() const { return m_cancelled; }

    // Runs the query with its "?" parameters bound in order and replaces the
    // rows with its result. When the query cannot run (it does not compile),
    // the model holds no rows and false is returned; when it could not read
    // (readFailed()) or was cut short, it keeps its rows and order and false
    // is returned. The column count is the
    // larger of the headings and the query's fields. keyColumn: a column the
    // rows are sorted by next, whose sort keys are read in the same pass.
    bool select(const QString& query, const QVariantList& params = {}, int keyColumn = -1);
    // Whether the last select() that was not cut short, or a sort() since,
    // failed reading over an open connection (another program's lock, a read error
    // of the disk), not an empty result; and the German text telling why
    // (Module1::readFailureText; for a sort followed by "Die Liste wurde
    // nicht sortiert."). A query that does not compile (a table not there) is
    // no read failure. A sort that could not read every row's cell, or the
    // cells of the rows on screen in their new order, keeps the rows, their
    // order and sort column, and keeps none of the keys it read.
    bool readFailed() const { return !m_readFailure.isEmpty(); }
    QString readFailure() const { return m_readFailure; }
    // Replaces the rows with rows read elsewhere (each the texts of one row,
    // column 0 the ID), in one reset; no sort column afterwards.
    void setRows(const QList<QStringList>& rows);
    // Replaces the rows with the table's rows of these IDs, in this order, in
    // one reset; no sort column afterwards. False (and no rows) when the model
    // has no table with an integer ID.
    bool setRowIds(const QList<qint64>& ids);
    void clearRows();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole on a data column (not column 0) writes the value (see writeCell).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    qint64 id(int row) const;
    // The cells of a listed row (column 0 the ID), read now if they are not
    // held; nothing when they could not be read. The row is then read again
    // as one on screen would be. Given `why`, the caller is told why in German
    // and tells the user (an act refused: one message for it); without it the
    // model tells the user, once, as it tells rows on screen not read.
    std::optional<QStringList> cells(int row, QString* why = nullptr) const;
    // The same for a row the user acts on (a click, an editor, a write):
    // when it cannot be read the user is told why, one message for the act,
    // and nothing is returned.
    std::optional<QStringList> cellsToActOn(int row) const;
    class RowReading;
    // The listed rows `rows` (display rows, in this order), or every row in
    // list order when none are given, to be read as they are stored: see
    // RowReading.
    RowReading rowReading(const std::optional<QList<int>>& rows = std::nullopt) const;
    // Whether cells of rows shown could not be read and are being read again.
    bool rowsUnread() const { return !m_unreadPages.isEmpty(); }
    // Every row's cell in `column` with its row index, rows in no particular
    // order; reads the column once.
    void visitColumn(int column, const std::function<void(int row, const QString& text)>& cell) const;

    // Whether the rows are listed by reference (cells read on demand).
    bool readsOnDemand() const { return m_byId; }
    // Pages of cells held now; dropPages() lets go of all of them (and of
    // those waiting to be read again).
    int pagesHeld() const { return int(m_pages.size()); }
    void dropPages() const;

    // Cells are plain until made editable; the ID column only after
    // setIdEditable(true). Selecting new rows makes every cell plain again.
    void setCellEditable(int row, int column, bool editable);
    bool isCellEditable(int row, int column) const;

    // Writes value into the table row with this row's ID, in the column named by
    // the heading. The code column of GS (2) and GSP (3) is written together with
    // the glyph column after it: `companion` when given, else that cell's text.
    // On success the row's cells take the texts as stored (a number column
    // stores "007" as 7) and, with the ID column written, id() the new ID;
    // on failure they keep the stored values, the error has been reported to the user and false is returned.
    // `stillShown` as for Datenbank::UpdateCellValue (a row found changed
    // writes nothing and says nothing).
    bool writeCell(int row, int column, const QString& value, const std::optional<QString>& companion = std::nullopt,
        const Datenbank::RowCheck& stillShown = {});
    // The column after `column` that is written with it, or -1.
    int companionColumn(int column) const;

    void setComparator(Comparator comparator);
    void setRowComparator(RowComparator comparator, ColumnsRead columnsRead = {});
    // Rules by column, in place of those of the declared types.
    void setSortRules(SortRules rules);
    // Lets the ID column be edited and written like the other columns (a list
    // that maintains the table itself); off by default.
    void setIdEditable(bool on) { m_idEditable = on; }
    bool idEditable() const { return m_idEditable; }
    void setSortKind(int column, SortKind kind);
    SortKind sortKind(int column) const;
    SortRule sortRule(int column) const;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The program's sort rules, also used by the default comparator.
    // Numbers: the number at the start of the text (none reads as 0).
    static int compareNumbers(const QString& a, const QString& b);
    // Dates "dd.MM.yyyy" with a signed year and an optional " jul": by year,
    // month, day. A text without two points is no date and sorts first.
    static int compareDates(const QString& a, const QString& b);
    // Names in German collation, letter case only breaking ties.
    static int compareNames(const QString& a, const QString& b);
    // The rank of each text among all of them in German collation (texts the
    // collation holds equal share a rank), as the name keys of a sort use it.
    // Asks `stopped` at the first step and every kRankAskEvery steps after
    // (a text's collation key, a comparison); nothing once it said true.
    static constexpr int kRankAskEvery = 4096;
    static std::optional<std::vector<qint64>> germanRanks(
        const std::vector<QString>& texts, const std::function<bool()>& stopped = {});

    // A sort key of one cell under a rule: keys compare as the rule compares
    // their texts. Names are ranked among the column's texts by the model.
    struct SortKey {
        double number = 0;
        qint64 a = 0;
        qint64 b = 0;
        qint64 c = 0;
        friend bool operator<(const SortKey& x, const SortKey& y)
        {
            if (x.number != y.number)
                return x.number < y.number;
            if (x.a != y.a)
                return x.a < y.a;
            if (x.b != y.b)
                return x.b < y.b;
            return x.c < y.c;
        }
    };

private:
    struct Page {
        QList<QStringList> rows;
        quint64 used = 0;
    };
    // The rows as listed, a copy a read on another thread can use.
    struct Listed {
        bool byId = false;
        PagedArray<qint64> ids;
        QList<QStringList> cells;
        QString query;
        QVariantList params;
        QString storedTable;
        QStringList headings;
        std::function<void()> pause;
    };
    struct AsideJob;
    struct Refresh;
    using Work = std::function<void(SqlConnection& db, const std::atomic<bool>& stop)>;

    void resetRows();
    // The cells of display page `page` in the current order, read from the
    // file; nothing when they could not be read (the connection's error
    // tells why).
    std::optional<Page> readPage(int page) const;
    QHash<int, Page>::iterator keepPage(int page, Page cells) const;
    // The page held, read now when it is not (a paint waits for the retry
    // of a page that could not be read); null when it could not be read,
    // `why`, when given, then telling why (see cells()).
    enum class Asker { Paint, Reader };
    const Page* heldPage(int page, Asker asker, QString* why) const;
    // A page on screen could not be read (`why` telling why): read again by
    // the retry, and told (tellNotRead) unless a write of the program's own
    // kept it out; `callerTells` as for cells() with `why`.
    void pageNotRead(int page, const QString& why, bool callerTells) const;
    // The one place that decides whether the user is told that rows could
    // not be read: once, until a reading succeeds again, whatever refused
    // them first. `callerTells`: the caller, handed why, tells it for an act
    // of the user (counted as told); else the message goes out from the
    // event loop, never inside a paint.
    void tellNotRead(const QString& why, bool callerTells = false) const;
    // A reading succeeded: the next refusal is told again.
    void readingSucceeded() const { m_toldNotRead = false; }
    // Reads the pages that could not be read, and shows each one read.
    void readAgain();
    void startRefresh(const QString& query, const QVariantList& params, int sortColumn, bool ascending);
    // The refresh under way ends unused (its thread winds down on its own).
    void dropRefresh();
    void takeRefresh(const std::shared_ptr<Refresh>& job);
    // On the refresh's thread: the order of the rows it read, and the cells
    // of its display pages in that order (a failure as the fill's).
    static void orderRefresh(Refresh& job);
    static void readRefreshPages(SqlConnection& db, Refresh& job);
    void handOver(Refresh& job);
    const QStringList& rowCells(int row) const;
    // The cell's text for a paint; empty for a row whose cells could not be
    // read (what acts on a row asks cells()).
    QString text(int row, int column) const;
    Listed listed() const;
    // Calls cell(slot, text) for the cell of every listed row in `column`,
    // until stop. False when a block could not be read (rows not visited).
    static bool readColumn(const Listed& rows, SqlConnection& db, int column,
        const std::function<void(int slot, const QString& text)>& cell, const std::atomic<bool>& stop);
    // Runs work over the model's database: aside when reading aside (with a
    // connection of its own when needsDb), else here over connection().
    // False when it was cut short.
    bool run(const QString& info, bool needsDb, const Work& work);
    void invalidateKeys() { m_keys.clear(), m_keyColumn = -1; }
    bool tableHasIntegerId() const;

    SqlConnection* m_db = nullptr;
    QString m_table;
    QStringList m_headings;
    QList<SortKind> m_kinds;
    int m_columns = 0;
    Comparator m_comparator;
    RowComparator m_rowComparator;
    ColumnsRead m_rowComparatorColumns;
    SortRules m_rules;
    bool m_idEditable = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    // The table's stored name and whether its column 0 is the integer primary key.
    QString m_storedTable;
    bool m_integerId = false;

    // A row is a slot: its place in the order the rows were listed in.
    // m_order[display row] is the slot shown there.
    PagedArray<int> m_order;
    bool m_byId = false;
    PagedArray<qint64> m_ids; // by reference: the slot's ID
    QList<QStringList> m_cells; // held as texts: the slot's cells
    QString m_query; // by reference: the query the IDs came from (empty: setRowIds)
    QVariantList m_params;
    QHash<int, QSet<int>> m_editable; // slot -> editable columns

    // By reference: pages of cells by display page, and the sort keys of one
    // column by slot.
    mutable QHash<int, Page> m_pages;
    mutable quint64 m_pageClock = 0;
    // Display pages that could not be read, tried again by m_retry.
    mutable QSet<int> m_unreadPages;
    mutable QTimer m_retry;
    // Told that the list could not be read, since the last reading that succeeded.
    mutable bool m_toldNotRead = false;
    int m_keyColumn = -1;
    PagedArray<SortKey> m_keys;

    bool m_readsAside = false;
    std::function<void()> m_readPause;
    bool m_cancelled = false;
    QString m_readFailure;
    // Counts the changes of the rows or their order: work done aside on
    // rows that changed meanwhile is dropped.
    quint64 m_generation = 0;
    QList<std::shared_ptr<AsideJob>> m_jobs;
    // The refresh under way, whether one more is asked for, and every
    // refresh whose work has not ended yet.
    std::shared_ptr<Refresh> m_refresh;
    bool m_refreshAgain = false;
    QList<std::shared_ptr<Refresh>> m_refreshThreads;
};

// Listed rows as they were when it was made, read again from the file a
// block at a time (an export writing each block as it is read): it holds no
// cells, only a copy of the list's IDs and order that costs nothing while the
// model keeps them, and may be read on any thread however the model changes
// meanwhile.
class SqlTableModel::RowReading {
public:
    // One row's cells as read, column 0 the ID: the text stored, in UTF-8
    // (as SQLite gives a cell as text), valid during the call it is handed to.
    class Cells {
    public:
        int size() const { return m_count; }
        // Empty past the last column.
        QByteArrayView utf8(int column) const
        {
            if (column < 0 || column >= m_count)
                return {};
            const int from = m_first > 0 || column > 0 ? m_ends[m_first + column - 1] : 0;
            return QByteArrayView(m_bytes + from, m_ends[m_first + column] - from);
        }
        QString text(int column) const { return QString::fromUtf8(utf8(column)); }

    private:
        friend class RowReading;
        const char* m_bytes = nullptr;
        const int* m_ends = nullptr;
        int m_first = 0;
        int m_count = 0;
    };

    // The rows to read.
    qsizetype size() const { return m_rows ? m_rows->size() : m_order.size(); }
    // Whether reading needs the file (rows listed by reference).
    bool readsFile() const { return m_listed.byId; }
    // Calls row() with the cells of each row (column 0 the ID) as stored now,
    // in order, reading kPageRows rows at a time over `db` (the model's read
    // pause before each block); rows no longer stored are left out. False
    // when a block could not be read (the connection's error tells why), or
    // when row() returned false or `stop` was set.
    bool read(SqlConnection& db, const std::function<bool(const Cells& cells)>& row, const std::atomic<bool>& stop) const;

private:
    friend class SqlTableModel;
    Listed m_listed;
    PagedArray<int> m_order;
    std::optional<QList<int>> m_rows;
};
