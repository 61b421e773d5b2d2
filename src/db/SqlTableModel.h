#pragma once
// The rows of one SELECT over a table of the program's database as a table
// model: every cell is the field's text (column c is field c + 1 of the query,
// with a SELECT * column 0 holding the ID), the headings are the table's column
// names, and an edited cell is written back to its table row at once.
//
// Sorting goes through a comparator hook; the default compares by the column's
// kind (numbers as numbers, dates by signed year, month and day, texts in
// German collation), with the kinds taken from the declared column types unless
// set by the caller. Rows that compare equal keep their order.

#include <QAbstractTableModel>
#include <QCollator>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class SqlConnection;

class SqlTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The row's ID (the number at the start of column 0), for any cell of the row.
    static constexpr int IdRole = Qt::UserRole + 1;

    enum class SortKind { Text, Number, Date };

    // Negative when a sorts before b, 0 when equal, positive after.
    using Comparator = std::function<int(const QString& a, const QString& b, int column)>;
    // The same over whole rows (every cell of both rows, column 0 the ID), for
    // rules that look at more than the sorted column. Takes precedence.
    using RowComparator = std::function<int(const QStringList& a, const QStringList& b, int column)>;

    // db: the connection read and written; nullptr means the program's
    // connection Datenbank::DuvirOV() at the time of use.
    explicit SqlTableModel(QObject* parent = nullptr, SqlConnection* db = nullptr);

    void setConnection(SqlConnection* db) { m_db = db; }
    SqlConnection& connection() const;

    // The table edited cells are written to. Headings and sort kinds come from
    // its schema; the column count becomes the table's column count (at least).
    // An unknown table leaves no headings.
    void setTable(const QString& table);
    QString table() const { return m_table; }
    QStringList headings() const { return m_headings; }

    // Runs the query with its "?" parameters bound in order and replaces the
    // rows with its result. When the query cannot run or fails while reading,
    // the model holds no rows and false is returned. The column count is the
    // larger of the headings and the query's fields.
    bool select(const QString& query, const QVariantList& params = {});
    // Replaces the rows with rows read elsewhere (each the texts of one row,
    // column 0 the ID), in one reset; no sort column afterwards.
    void setRows(const QList<QStringList>& rows);
    void clearRows();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole on a data column (not column 0) writes the value (see writeCell).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString text(int row, int column) const;
    qint64 id(int row) const;

    // Cells are plain until made editable; the ID column only after
    // setIdEditable(true). Selecting new rows makes every cell plain again.
    void setCellEditable(int row, int column, bool editable);
    bool isCellEditable(int row, int column) const;

    // Writes value into the table row with this row's ID, in the column named by
    // the heading. The code column of GS (2) and GSP (3) is written together with
    // the glyph column after it: `companion` when given, else that cell's text.
    // On success the cells take the new values; on failure they keep the stored
    // values, the error has been reported to the user and false is returned.
    bool writeCell(int row, int column, const QString& value, const std::optional<QString>& companion = std::nullopt);
    // The column after `column` that is written with it, or -1.
    int companionColumn(int column) const;

    void setComparator(Comparator comparator) { m_comparator = std::move(comparator); }
    void setRowComparator(RowComparator comparator) { m_rowComparator = std::move(comparator); }
    // Lets the ID column be edited and written like the other columns (a list
    // that maintains the table itself); off by default.
    void setIdEditable(bool on) { m_idEditable = on; }
    bool idEditable() const { return m_idEditable; }
    void setSortKind(int column, SortKind kind);
    SortKind sortKind(int column) const;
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

private:
    struct Row {
        QStringList cells;
        QSet<int> editable;
    };
    int compare(const QString& a, const QString& b, int column) const;

    SqlConnection* m_db = nullptr;
    QString m_table;
    QStringList m_headings;
    QList<SortKind> m_kinds;
    QList<Row> m_rows;
    int m_columns = 0;
    Comparator m_comparator;
    RowComparator m_rowComparator;
    bool m_idEditable = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
