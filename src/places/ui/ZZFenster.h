#pragma once
// The zone table window: the rows of table ZeitZonen matching the birth-data
// zone, local mean and true time zones worked out for the birth place, new
// rows, and the chosen zone handed back to the birth-data window (its partner,
// handed in right after WindowRegistry::open; places/ZoneTable.h).
//
// Registry slot ZZFenster (PlacesUi::install registers it; the birth-data
// window's "?" opens it), position key "ZeitZonen". Not modal.

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "entry/PlacePartner.h"
#include "places/ZoneTable.h"

#include <QPointer>

class ChosenRow;
class DesignForm;
class KeptListPosition;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class SqlConnection;
class SqlTableModel;
struct AppContext;

class ZZFenster : public AppWindow, public MenuCommandTarget, public PlacePartnerClient {
    Q_OBJECT
public:
    explicit ZZFenster(AppContext& ctx);
    ~ZZFenster() override;

    // The partner's zone is looked up in the table.
    void setPlacePartner(PlacePartner* partner) override;

    ZoneTable::ZoneRow fields() const;

    void ZZListe_CellClick(const QModelIndex& cell);
    void BtnNeu_Action();
    void BtnShowall_Action();
    // "Ok": the zone handed back, the window closed.
    void isOK();
    void BtnZZAbbruch_Action();
    void BtnZZHelp_Action();

    void enableMenuItems() override;

    QTableView* ZZListe() const { return m_ZZListe; }
    SqlTableModel* model() const;
    QLineEdit* EditZZ() const { return m_EditZZ; }
    QLineEdit* EditZZBeschr() const { return m_EditZZBeschr; }
    QLineEdit* EditZZGrenze() const { return m_EditZZGrenze; }
    QLineEdit* EditZZStd() const { return m_EditZZStd; }
    QLineEdit* EditSZStd() const { return m_EditSZStd; }
    QLabel* Meldung() const { return m_Meldung; }
    QPushButton* BtnNeu() const { return m_BtnNeu; }
    QPushButton* BtnZZHelp() const { return m_BtnZZHelp; }
    QPushButton* BtnShowall() const { return m_BtnShowall; }
    QPushButton* BtnZZAbbruch() const { return m_BtnZZAbbruch; }
    QPushButton* BtnZZOk() const { return m_BtnZZOk; }

protected:
    void escapePressed() override;

private:
    void buildControls();
    void setFields(const ZoneTable::ZoneRow& row);
    // The list row as stored now; nothing, told, when it cannot be read.
    std::optional<ZoneTable::ZoneRow> rowAt(int row) const;
    int selectedRow() const;
    void fill(const QString& query, const QVariantList& params);
    PlacePartner* partner() const;
    SqlConnection& db() const;

    DesignForm* m_form = nullptr;
    QTableView* m_ZZListe = nullptr;
    QLineEdit* m_EditZZ = nullptr;
    QLineEdit* m_EditZZBeschr = nullptr;
    QLineEdit* m_EditZZGrenze = nullptr;
    QLineEdit* m_EditZZStd = nullptr;
    QLineEdit* m_EditSZStd = nullptr;
    QPushButton* m_BtnNeu = nullptr;
    QLabel* m_Meldung = nullptr;
    QPushButton* m_BtnZZHelp = nullptr;
    QPushButton* m_BtnShowall = nullptr;
    QPushButton* m_BtnZZAbbruch = nullptr;
    QPushButton* m_BtnZZOk = nullptr;
    KeptListPosition* m_listPosition = nullptr;
    ChosenRow* m_chosen = nullptr; // the row whose values the fields hold

    PlacePartner* m_partner = nullptr;
    QPointer<QObject> m_partnerObject;
};
