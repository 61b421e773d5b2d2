#pragma once
// Multi-column lists (QTableWidget) over database tables: filling from a query,
// headings from the schema, finding a row by ID or place name, in-place cell
// editing with the write-back to the table, and the question before a delete.
// Column 0 holds the row's ID, column c the table's field c + 1.

#include <QPoint>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QTableWidget;
class QWidget;
class SqlConnection;

namespace Datenbank {

struct PopulateOptions {
    // Values of the query's "?" parameters.
    QVariantList params;
    // For table Orte: the place name typed in the open places or settings
    // window; the first row whose name begins with it is selected. Without it
    // the first row is.
    std::optional<QString> ortName;
    // DuvirOV() when not given.
    SqlConnection* db = nullptr;
    // Called when the query gives no row (the table editor, while it opens,
    // puts the focus on its import button).
    std::function<void()> whenEmpty;
};

// Fills the list from a query over all columns of the table (SELECT * ...),
// sorts it by sortColumn (none when negative) and selects a row: for Orte by
// place name (see PopulateOptions), else the row whose ID equals the row count.
// Returns that row's index (-1 when none matched); 0 and an empty list when the
// query fails. The cells keep their stored text for UpdateLBCell.
int PopulateListBox1(QTableWidget* list, const QString& table, const QString& query, int sortColumn,
    const PopulateOptions& options = PopulateOptions());

// Column count and headings from the table's columns ("ID" first).
void FieldNamesToHeaders(SqlConnection& db, QTableWidget* list, const QString& table);

// Selects and scrolls to the top the first row whose column 0 reads as id;
// returns the selected row index afterwards (-1 for none).
int LocateIDinListe(QTableWidget* list, qint64 id);
// The same for the first row whose column 1 begins with name (letter case
// ignored); an empty name matches the first row.
int LocateOrtinListe(QTableWidget* list, const QString& name);

// Opens the in-place editor on columns 1 .. last of the row; row -1 only tells
// the user to choose a row.
void EditListe(QTableWidget* list, int row);
// The cell under the mouse (or at a point of the list's viewport) becomes
// editable and opens its editor, or plain again; both remember the cell in
// state().row_clicked / column_clicked.
void MakeCellEditable(QTableWidget* list, QWidget* window = nullptr);
void MakeCellNotEditable(QTableWidget* list, QWidget* window = nullptr);
void MakeCellEditableAt(QTableWidget* list, const QPoint& viewportPos);
void MakeCellNotEditableAt(QTableWidget* list, const QPoint& viewportPos);

// Writes the edited cell back to the row of its ID in table (for the code
// column of GS and GSP with the glyph column beside it). When the write fails
// the error is shown and the cell shows its stored value again. Returns the ID.
qint64 UpdateLBCell(int row, int column, QTableWidget* list, const QString& table);

// "Wollen Sie ( what) wirklich löschen?"; true for "Löschen".
bool ConfirmDelete(const QString& what);

}
