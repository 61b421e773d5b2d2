#pragma once
// The time-zone name window: the countries of table Laender in a popup and the
// zone names of the chosen country from table TimeZones. A click on a zone
// name hands it to the places window (its partner and parent) and stores it
// with the selected place (places/ZoneNames.h).
//
// Registry slot TZName (PlacesUi::install registers it; only the places
// window's "?" opens it), position key "„Suche TZName“" (left and top only;
// the height follows the number of zone names). Not modal: as a child window
// of the application-modal places window it takes input while that is open.

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "entry/CountryTable.h"

#include <QList>
#include <QPointer>

class ChosenRow;
class DesignForm;
class QComboBox;
class QModelIndex;
class QPushButton;
class QTableView;
class SqlConnection;
class SqlTableModel;
class ZoneNamePartner;
struct AppContext;

class TZName : public AppWindow, public MenuCommandTarget {
    Q_OBJECT
public:
    // `parent`: the window whose fields the partner stands for.
    TZName(AppContext& ctx, ZoneNamePartner* partner, QWidget* parent);
    ~TZName() override;

    void ShowTZNames();
    void PopUpLaender_Change();
    void LBTZNames_CellClick(const QModelIndex& cell);

    void enableMenuItems() override;

    QComboBox* PopUpLaender() const { return m_PopUpLaender; }
    QTableView* LBTZNames() const { return m_LBTZNames; }
    SqlTableModel* model() const;
    QPushButton* BtnOk() const { return m_BtnOk; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }
    QString iso_land() const { return m_iso_land; }
    QString tzn() const { return m_tzn; }

private:
    void buildControls();
    void fillCountries();
    ZoneNamePartner* partner() const;
    SqlConnection& db() const;

    AppContext& m_ctx;
    DesignForm* m_form = nullptr;
    QComboBox* m_PopUpLaender = nullptr;
    QTableView* m_LBTZNames = nullptr;
    QPushButton* m_BtnCancel = nullptr;
    QPushButton* m_BtnOk = nullptr;

    QList<CountryRow> m_countries; // the popup's rows
    QString m_iso_land = QStringLiteral("DE");
    QString m_tzn;
    ChosenRow* m_chosen = nullptr; // the list row selected by the program or an accepted click
    ZoneNamePartner* m_partner = nullptr;
    QPointer<QObject> m_partnerObject;
};
