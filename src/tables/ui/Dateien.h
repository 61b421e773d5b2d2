#pragma once
// The table editor: lists one table of the program's database, sorts it by
// column, edits its cells in place (each finished edit is written at once),
// inserts, deletes and tidies rows, and exports and imports table text files.
// Registry slot WindowSlot::Dateien, position key "Datenbank bearbeiten".
// The work itself is TableEditor (tables/TableEditor.h); the window wires it
// to the list and the buttons. Its file dialogs are the context's.
//
// Listing Horoskope, it reads the rows again when another window changes them
// (chartEvents().storedChartsChanged), and a delete or cell edit first checks
// that the row under the ID still holds the number and names listed, else
// writes nothing, says so and reads the rows again.

#include "app/ui/AppWindow.h"
#include "core/LaterOnce.h"

#include <QList>
#include <QSize>
#include <QVariantList>

#include <functional>
#include <optional>

struct AppContext;
class DesignForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class SqlConnection;
class SqlTableModel;
namespace Datenbank {
struct StoredNames;
}

class Dateien : public AppWindow {
    Q_OBJECT
public:
    explicit Dateien(AppContext& ctx, QWidget* parent = nullptr);
    ~Dateien() override;

    // Lists the table (names compare without regard to letter case); a table
    // the editor may not touch lists nothing. The rows are read aside while
    // the window keeps painting (past a second with a progress window and
    // "Abbruch"); cut short, the list is empty and the label says so.
    void SelTable(const QString& table);
    // True from the window's creation until its first listing has ended (the
    // window shows first; its rows follow), and while rows are read aside.
    bool listing() const;
    void ListeMitID(bool show);
    void SetBBPls(bool visible);
    void zeigen_id();

    QString TableName() const { return m_tableName; }
    qint64 recnr() const { return m_recnr; }
    qint64 hrecnr() const { return m_hrecnr; }
    int lastListPos() const { return m_lastListPos; }

    QTableView* list() const { return LB1; }
    SqlTableModel* model() const;
    QComboBox* popup() const { return PopupMenu1; }
    QLabel* recordsLabel() const { return AnzahlRecs; }
    QPushButton* button(const QString& objectName) const;
    QToolButton* glyphButton(int index) const { return m_bbpl.value(index); }
    // The in-place editor open in the list, if any.
    QLineEdit* openEditor() const;

    // The handlers (buttons and list), callable from tests.
    void cellClicked(int row);
    void doubleClickAt(const QPoint& viewportPos);
    void dropTextAt(const QPoint& viewportPos, const QString& text);
    void BtnChange_Action();
    void BtnInsert_Action();
    void BBPl_Action(int index);
    void BtnDelete_Action();
    void DeleteAllRecs(const QString& table);
    void BtnVacuum_Action();
    void BtnExport_Action();
    void BtnExportOne_Action();
    void DatenImport1();
    void scrollToFirst();
    void scrollToLast();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr QSize kDesignSize {707, 615};
    void buildControls();
    void fillPopup();
    void updateCount();
    void selectionChanged();
    void listAtOpen();
    // Fills the list (Datenbank::PopulateListBox1). False when the filling was
    // cut short (the list is then empty and the label says so), could not
    // read (told; the rows listed stay) or the window was closed meanwhile:
    // the caller's next steps are skipped. `listedAsStored`: the rows listed
    // are the table as it now is (the list followed a change of the
    // window's own that was made); cut short, they stay, as if read.
    bool refill(const QString& query, int sortColumn, const QVariantList& params = {}, bool listedAsStored = false);
    // Whether the list shows every row of the table, as last read.
    bool listsWholeTable() const;
    // The database could not be read: said, no rows, the label says so; when
    // another program holds it, the table is listed once it is free
    // (listWhenFree).
    void listUnread();
    // Nothing listed since the window opened, as another program held the
    // file: lists the table chosen at the opening, without a word, once the
    // file can be read again.
    void listWhenFree();
    // Whether another program holds the file now (the tables cannot be
    // looked up for its lock).
    bool heldElsewhere() const;
    void sortBy(int column, Qt::SortOrder order);
    // The tidy step (TableEditor::tidyTable) on the listed table, the rows
    // `deleted` just before let go of and the others listed under their new
    // IDs (under the IDs they had when it failed or was cut short).
    // `followed`, when given, is the ID of a row the caller follows: it
    // becomes the row's ID now, or nothing when the row is no longer stored.
    enum class Tidied { Renumbered, NotRenumbered, WindowClosed };
    Tidied tidy(const QList<qint64>& deleted, std::optional<qint64>* followed = nullptr);
    // Runs work that turns the event loop (reading aside, the tidy step).
    // Closed meanwhile, the window stays until the work has returned and is
    // deleted then; false is returned when it was closed.
    bool stillOpenAfter(const std::function<void()>& work);
    SqlConnection& db() const;
    // Another window changed table Horoskope: listed, its rows are read
    // again at the next turn of the event loop (once for several changes).
    void horoskopeChanged();
    // Reads the rows again as last listed, unless work is under way (that
    // asks again when done).
    void relist();
    // Nothing written to these rows (`what`): they no longer hold what the
    // list shows. Says so and reads the rows again.
    void rowsChanged(const QList<Datenbank::StoredNames>& rows, const QString& what);

    AppContext& m_ctx;
    QString m_tableName;
    qint64 m_recnr = 0;
    qint64 m_hrecnr = 0;
    int m_lastListPos = 0;
    // The row of the last press, when it could not be read (told then): the
    // view sees nothing of what that press began (a drag, the releases, the
    // double-click, which says nothing more), until the next press.
    int m_pressRefused = -1;
    // A listing waits for the file another program holds (listWhenFree).
    bool m_waitingForFile = false;
    bool m_opening = true;
    int m_working = 0;
    bool m_closedWhileWorking = false;
    // The query last listed, and whether the rows changed elsewhere since.
    QString m_query;
    QVariantList m_params;
    bool m_stale = false;
    // relist() at the next turn of the event loop.
    LaterOnce m_relistSoon {this, [this] { relist(); }};
    // A refresh of the model ended: its rows are shown, the rows chosen
    // meanwhile still chosen (the model keeps them by ID).
    void refreshed(bool ok);
    // The current row's screen line as the rows were about to change.
    int m_handOverLine = 0;
    // After a delete: the row of ID `above` chosen (the row that stood just
    // above the topmost deleted row, under its new ID); without it the row
    // a filling chooses.
    void chooseAfterDelete(std::optional<qint64> above);
    // The table listed has been read once (a reading that fails after it
    // keeps the rows and their count).
    bool m_listed = false;

    DesignForm* m_form = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QLabel* AnzahlRecs = nullptr;
    QTableView* LB1 = nullptr;
    QLabel* GSPHText = nullptr;
    QList<QToolButton*> m_bbpl;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnID_zeigen = nullptr;
};

namespace TablesUi {
// Registers the table editor for WindowSlot::Dateien.
void registerTableEditor(AppContext& ctx);
}
