#pragma once
// The horoscope list window: every stored horoscope of table Horoskope in a
// list (column c = table column c, ID hidden), searched by the beginning of a
// chosen column, sorted by a click on a heading (the rules of HoroskopSort),
// deleted row by row, and loaded by "zeigen" or a double click as the chart
// being worked on, the transit overlay or the house-comparison chart, as the
// mode flags stand at that moment (StoredChartLoader).
//
// Registry slot SucheHoroskop, key "Suche Horoskop" (SearchUi::install). The
// chart window's "Laden" and the menu item "Horoskope ..." share the slot's
// action; "SucheSpezial" is the action of slot SucheSpezial. A load changes
// the chart state and announces it (chartEvents()); the list sets nothing in
// another window. Positions are points of the design, used as pixels.
//
// The list holds the IDs of its rows. When the stored horoscopes change
// elsewhere (chartEvents().storedChartsChanged), and after a delete of its
// own, it reads its rows again, aside and without holding the user up while
// it lists every stored horoscope (its rows on screen until the new ones are
// read, the chart chosen meanwhile still chosen after them); and a delete or
// load checks first that the row under the ID still
// holds the number and names the list shows, else does nothing, says so and
// reads the rows again.

#include "app/ui/AppWindow.h"
#include "app/ui/ChartCompanions.h"
#include "core/LaterOnce.h"
#include "db/DbSchema.h"
#include "db/HoroskopRecord.h"

#include <QStringList>
#include <QVariantList>

#include <optional>

class DesignForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class SqlTableModel;
class WindowRegistry;
struct AppContext;

class SucheHoroskop : public AppWindow, public HoroscopeListComparison {
    Q_OBJECT
public:
    explicit SucheHoroskop(AppContext& ctx);
    ~SucheHoroskop() override;

    // Loads the selected row in the current mode; false when no row is selected.
    bool ShowHoroskop();
    // "zeigen": loads the selected row and closes the window.
    void BtnZeigen_Action();
    void BtnAbbrechen_Action();
    void BtnSuchen_Action();
    void BtnClear_Action();
    void BtnHorDelete_Action();
    void BtnFirstR_Action();
    void BtnLastR_Action();
    // Every stored horoscope again, sorted by the last heading clicked, with
    // the chart chosen before still chosen (after a save). Like every
    // filling of the list, a reading cut short ("Abbruch" in the progress
    // window, the window closing) leaves the list empty and the record label
    // reading "Records: abgebrochen".
    void refill();
    // The same at a later turn of the event loop (after a save, which does
    // not wait for it): while every stored horoscope is listed, read aside
    // (SqlTableModel::refresh) with the rows on screen meanwhile; one reading
    // for all the changes told while one runs.
    void refillSoon();
    // "Records: " and the list's row count, then `suffix`.
    void showRecordCount(const QString& suffix = QString());
    // Every stored horoscope, sorted by the record number (column 1).
    void listAll();
    // The rows of a special search (all columns, ID first) and the count.
    void showRows(const QList<QStringList>& rows);
    // The same for the stored horoscopes of these IDs, in this order; the
    // list reads the cells of the rows it shows.
    void showRowIds(const QList<qint64>& ids);
    // No rows (the special search empties the list before it reads).
    void clearList();
    // A reading cut short: no rows rather than some, and the record label
    // reading "Records: abgebrochen".
    void showCancelled();
    // The line describing the special search's criteria.
    void setDescription(const QString& text);
    // The rows listed are hits of the special search (showRows, showRowIds).
    bool showsSearchHits() const { return m_rows == Rows::Hits; }

    // "HsVgl ist aktiv" pressed and shown, or released and hidden.
    void setComparison(bool on) override;

    // The column the search looks in, and its list column.
    QString Feldname() const { return m_Feldname; }
    int FeldIndex() const { return m_FeldIndex; }
    // Rows the last clicked row stood below the top visible row.
    int lastListPos() const { return m_lastListPos; }
    int selectedRow() const;
    int topRow() const;

    QTableView* LB2() const { return m_LB2; }
    SqlTableModel* model() const { return m_model; }
    QLineEdit* SuchFeld() const { return m_SuchFeld; }
    QComboBox* FeldPopup() const { return m_FeldPopup; }
    QPushButton* BtnSuchen() const { return m_BtnSuchen; }
    QPushButton* BtnZeigen() const { return m_BtnZeigen; }
    QPushButton* BtnAbbrechen() const { return m_BtnAbbrechen; }
    QPushButton* BtnHorDelete() const { return m_BtnHorDelete; }
    QPushButton* BtnNeu() const { return m_BtnNeu; }
    QToolButton* BtnSucheSpezial() const { return m_BtnSucheSpezial; }
    QToolButton* BBHsVergleich() const { return m_BBHsVergleich; }
    QLabel* AnzahlRecs() const { return m_AnzahlRecs; }
    // One line describing the criteria of the special search.
    QLineEdit* Beschrtxt() const { return m_Beschrtxt; }

signals:
    // The window moved (a docked panel follows it).
    void moved();
    // "SucheSpezial" pressed: the special search docks below the list.
    void dockRequested();
    // The stored horoscopes changed while the list showed hits of the special
    // search: they are to be searched again.
    void hitsOutdated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override;

private:
    // The heading without sort mark and the count of a batch of rows shown.
    void showBatch();
    // Lists the rows of a query over Horoskope sorted by sortColumn; false
    // when the reading was cut short (the list then empty and saying so).
    bool fill(const QString& query, int sortColumn, const QVariantList& params = {});
    // The first filling, once the window shows.
    void fillAtOpen();
    void buildControls();
    void connectHandlers();
    void LB2_Open();
    void FeldPopup_Open();
    void FeldPopup_Change(int row);
    void SuchFeld_TextChange(const QString& text);
    void LB2_SortColumn(int column);
    void LB2_Change(int row);
    void LB2_DoubleClick();
    void BBHsVergleich_Action(bool down);
    void Event_Open();
    void enableRowButtons();
    void BtnSucheSpezial_Action(bool down);
    // The special search opened or closed: the column search is off while it is open.
    void specialSearchOpen(bool open);
    void scrollToTop(int row);
    // The stored horoscopes changed: the rows are read again at the next
    // turn of the event loop (once for several changes).
    void storedChartsChanged();
    // Every stored horoscope again after the window moved, unless the special
    // search has opened meanwhile or rows are read or sorted.
    void refillAfterMoves();
    // Reads the rows again as they were last listed, unless rows are being
    // read or sorted now (those ask again when done).
    void relist();
    // The ID, number and names the list shows in `row`; nothing when the row
    // could not be read (another program holds the file), `why` telling why.
    std::optional<Datenbank::StoredNames> shownRow(int row, QString* why = nullptr) const;
    // The row chosen as listed, for an act on it; nothing (said) when the
    // row could not be read.
    std::optional<Datenbank::StoredNames> shownForAct(int row) const;
    // Nothing done (`what`): the row no longer holds what the list showed.
    // Says so and reads the rows again.
    void rowChanged(const Datenbank::StoredNames& shown, const QString& what);

    AppContext& m_ctx;
    WindowRegistry& m_windows;
    QString m_Feldname = QStringLiteral("NachName");
    int m_FeldIndex = 3;
    int m_lastListPos = 0;
    // Moves of one event-loop turn relist once.
    LaterOnce m_moveRefillSoon {this, [this] { refillAfterMoves(); }};
    // Rows were put in the list (the first filling is then not needed).
    bool m_filled = false;
    // A filling has read the rows once (a reading that fails after it keeps
    // the rows and their count).
    bool m_listed = false;
    // Where the rows came from: the query of the last filling that read them
    // (its parameters and sort column), or the special search. A filling
    // that could not read leaves it as it was.
    enum class Rows { None, Query, Hits };
    Rows m_rows = Rows::None;
    struct Listing {
        QString query;
        QVariantList params;
        int sort = 1;
    };
    Listing m_listing;
    // The filling asked for and not yet read: read next by the filling under
    // way (one asked for meanwhile takes its place), or by relist() after a
    // sort; let go of when rows come from elsewhere.
    std::optional<Listing> m_asked;
    // The stored horoscopes changed since the rows were read.
    bool m_stale = false;
    // relist() at the next turn of the event loop.
    LaterOnce m_relistSoon {this, [this] { relist(); }};
    // The next relist() is a refill() (a save asked for it).
    bool m_refillSoon = false;
    // A refresh of the model ended: its rows are shown with the chart chosen
    // still chosen (rowsMoved).
    void refreshed(bool ok);
    // The rows changed their order or were read again under the choice.
    void rowsMoved();
    // The chart chosen: taken whenever a row is chosen (a click, a key, the
    // row a filling chooses), not when the rows move under it, and let go of
    // when no row is chosen or the rows no longer list it (sameChart).
    std::optional<Datenbank::StoredNames> m_choice;
    // The screen line of the chosen row as the rows were about to change.
    int m_handOverLine = 0;
    // The rows are read again after a delete here (the row chosen after it
    // when the chosen chart has gone).
    bool m_deleted = false;
    // The chart chosen (its ID, number and names as listed); whether a row
    // lists that chart (its ID still names it; nothing when the row could not
    // be read); the row of that chart chosen, if listed.
    std::optional<Datenbank::StoredNames> chosen() const;
    DbSchema::Answer sameChart(int row, const Datenbank::StoredNames& chart) const;
    void choose(const std::optional<Datenbank::StoredNames>& chart);
    // The next relist() reads here (a row no longer as listed).
    bool m_readHere = false;

    QWidget* m_central = nullptr;
    DesignForm* m_form = nullptr;
    QToolButton* m_BtnSucheSpezial = nullptr;
    QLineEdit* m_SuchFeld = nullptr;
    QComboBox* m_FeldPopup = nullptr;
    QPushButton* m_BtnClear = nullptr;
    QPushButton* m_BtnSuchen = nullptr;
    QPushButton* m_BtnNeu = nullptr;
    QTableView* m_LB2 = nullptr;
    SqlTableModel* m_model = nullptr;
    QPushButton* m_BtnZeigen = nullptr;
    QPushButton* m_BtnAbbrechen = nullptr;
    QLabel* m_AnzahlRecs = nullptr;
    QPushButton* m_BtnFirstR = nullptr;
    QPushButton* m_BtnLastR = nullptr;
    QLineEdit* m_Beschrtxt = nullptr;
    QToolButton* m_BBHsVergleich = nullptr;
    QPushButton* m_BtnHorDelete = nullptr;
};
