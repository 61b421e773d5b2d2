#pragma once
// Multi-column lists over database tables: a QTableView showing an
// SqlTableModel (db/SqlTableModel.h), which holds the rows, the headings and
// the cells made editable, and writes an edited cell back to its table row.
// These functions fill a list from a query, find a row by ID, start in-place
// editing and ask before a delete. Column 0 holds the row's ID,
// column c the table's field c + 1.

#include <QPoint>
#include <QString>
#include <QVariantList>

#include <functional>

class QTableView;
class QWidget;
class SqlConnection;
class SqlTableModel;

namespace Datenbank {

// The list's model; a list without one gets an SqlTableModel (owned by the
// view) and shows whole rows, one selected at a time, its cell editors
// keeping what the user types (CellEditorDelegate).
SqlTableModel* listModel(QTableView* list);

struct PopulateOptions {
    // Values of the query's "?" parameters.
    QVariantList params;
    // Chooses the row to select, once the list is filled and sorted (-1 for
    // none): the places window looks up the place typed in its own list.
    std::function<int()> chooseRow;
    // DuvirOV() when not given.
    SqlConnection* db = nullptr;
    // Called when the query gives no row (the table editor, while it opens,
    // puts the focus on its import button).
    std::function<void()> whenEmpty;
};

// Fills the list from a query over all columns of the table (SELECT * ...),
// sorts it by sortColumn (none when negative) and selects a row and scrolls
// it to the top: the one chosen (see PopulateOptions); else for Orte the
// first, for other tables the row whose ID equals the row count. Returns that
// row's index (-1 when none); 0 when the query or the sort fails, which is
// told to the user unless the reading was cut short (the model's
// readFailed()). A query that could not read leaves the rows listed and the
// row chosen as they were; one that does not compile, or a sort that fails,
// leaves the list empty. The headings and sort rules are those of the table's schema.
int PopulateListBox1(QTableView* list, const QString& table, const QString& query, int sortColumn,
    const PopulateOptions& options = PopulateOptions());

// After a sort of the list's model: the heading's mark shows the order the
// rows have, the one asked for or, when the sort was cut short or could not
// read every row, the one they kept; a sort not read whole is told in German
// (the model's readFailure()). True when the rows are sorted as asked.
bool markSort(QTableView* list);

// A click on a heading of the list sorts its rows by that column, a second
// click on the same heading turns the order round; markSort after each.
void sortByHeadings(QTableView* list);

// Column count and headings from the table's columns ("ID" first).
void FieldNamesToHeaders(SqlConnection& db, QTableView* list, const QString& table);

// Selects and scrolls to the top the first row whose column 0 reads as id;
// returns the selected row index afterwards (-1 for none).
int LocateIDinListe(QTableView* list, qint64 id);

// Opens the in-place editor on columns 1 .. last of the row; row -1 only tells
// the user to choose a row. An editor opens only on a row that can be read
// now, with its values as stored; a row that cannot be read (another program
// holds the file) is told and opens none, here and below.
void EditListe(QTableView* list, int row);
// The cell becomes editable and opens its editor; false when it did not.
bool EditCell(QTableView* list, int row, int column);
// The cell under the mouse (or at a point of the list's viewport) becomes
// editable and opens its editor, or plain again; both remember the cell in
// state().row_clicked / column_clicked.
void MakeCellEditable(QTableView* list, QWidget* window = nullptr);
void MakeCellNotEditable(QTableView* list, QWidget* window = nullptr);
// True when the cell's editor opened.
bool MakeCellEditableAt(QTableView* list, const QPoint& viewportPos);
void MakeCellNotEditableAt(QTableView* list, const QPoint& viewportPos);

// Writes the edited cell back to the row of its ID in the list's table (for
// the code column of GS and GSP with the glyph column beside it): an editor
// still open on the cell hands its text to the model, which writes it (a
// confirmed editor has done so already). When the write fails the error is
// shown and the cell shows its stored value again. Returns the row's ID.
qint64 UpdateLBCell(int row, int column, QTableView* list, const QString& table);

// "Wollen Sie ( what) wirklich löschen?"; true for "Löschen".
bool ConfirmDelete(const QString& what);

}
