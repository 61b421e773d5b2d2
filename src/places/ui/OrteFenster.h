#pragma once
// The places window: the places of one country from table Orte, looked up by
// the name typed, with the record operations "Neu", "Ändern" (cells edited in
// place) and "Löschen!". It takes its partner's place when the partner hands
// itself in (setPlacePartner, right after WindowRegistry::open) and hands the
// chosen place back on "Ok" (places/PlaceExchange.h).
//
// Registry slot OrteFenster (PlacesUi::install registers it), position key
// "Ort suchen". Application-modal, shown without blocking its opener. Sizes
// of the design are points of 72 per inch, used as pixels.

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "entry/PlacePartner.h"
#include "places/PlaceExchange.h"
#include "places/PlaceFields.h"
#include "places/PlaceLookup.h"
#include "places/ZoneNames.h"

#include <QPointer>
#include <QSet>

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
class WindowRegistry;
struct AppContext;

class OrteFenster : public AppWindow, public MenuCommandTarget, public PlacePartnerClient, public ZoneNamePartner {
    Q_OBJECT
public:
    explicit OrteFenster(AppContext& ctx);
    ~OrteFenster() override;

    // The partner's place becomes the window's; the list shows its country
    // with the place found selected.
    void setPlacePartner(PlacePartner* partner) override;
    PlacePartner* partner() const;

    PlaceFields fields() const;

    // The list of the country in EditLand with the name in EditOrtName looked up.
    void Fill_OrteListe();
    void Fill_EingabeFelder();
    // "Ok": true when the place was handed back and the window closed.
    bool PruefenUndClose();
    void WriteOrtNeu();
    void BtnOrtAbbruch_Action();
    void BtnOrtDelete_Action();
    void BtnOrtChange_Action();
    void BtnSuchTZN_Action();
    void BtnOrteInternet_Action();
    void OrteListe_CellClick(const QModelIndex& cell);
    void EditLand_LostFocus();

    void enableMenuItems() override;

    // The partner of the time-zone name window.
    QString zoneCountry() const override;
    void setZoneCountry(const QString& code) override;
    QString zoneLongitude() const override;
    QString zoneLatitude() const override;
    void setZoneNameField(const QString& name) override;
    void setZoneField(const QString& zone) override;
    bool hasPlaceRows() const override;
    std::optional<QString> storeZoneName(const QString& name) override;
    void focusNewPlace() override;
    QObject* zonePartnerObject() override { return this; }

    // Controls, named as in the window design.
    QTableView* OrteListe() const { return m_OrteListe; }
    SqlTableModel* model() const;
    QLineEdit* EditOrtName() const { return m_EditOrtName; }
    QLineEdit* EditOrtBreite() const { return m_EditOrtBreite; }
    QLineEdit* EditOrtLaenge() const { return m_EditOrtLaenge; }
    QLineEdit* EditLand() const { return m_EditLand; }
    QLineEdit* EditZZ() const { return m_EditZZ; }
    QLineEdit* EditTZName() const { return m_EditTZName; }
    QLabel* err() const { return m_err; }
    QPushButton* BtnOrtOk() const { return m_BtnOrtOk; }
    QPushButton* BtnOrtAbbruch() const { return m_BtnOrtAbbruch; }
    QPushButton* BtnSuchOrt() const { return m_BtnSuchOrt; }
    QPushButton* BtnSuchTZN() const { return m_BtnSuchTZN; }
    QPushButton* BtnOrteInternet() const { return m_BtnOrteInternet; }
    QPushButton* BtnOrtDelete() const { return m_BtnOrtDelete; }
    QPushButton* BtnOrtNeu() const { return m_BtnOrtNeu; }
    QPushButton* BtnOrtChange() const { return m_BtnOrtChange; }
    int lastListPos() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void escapePressed() override;

private:
    void buildControls();
    void connectHandlers();
    void setFields(const PlaceFields& f, bool withZone);
    // The six fields from the list row as stored now, the row chosen; false,
    // told and nothing changed, when the row cannot be read.
    bool fillFromRow(int row, bool withZone);
    // The list query and look-up; the row found, -1 for none (the name stays,
    // the coordinate and zone fields are emptied but for what the user typed,
    // the message line says so).
    int lookUp();
    int selectedRow() const;
    void setEditableRow(int row, bool editable);
    QLineEdit* fieldOf(PlacePartner::Field field) const;
    SqlConnection& db() const;
    // The present moment (the context's clock) for the zone of the settings
    // road and of a row click.
    PlaceExchange::Clock clock() const;

    DesignForm* m_form = nullptr;
    QTableView* m_OrteListe = nullptr;
    QLineEdit* m_EditOrtName = nullptr;
    QPushButton* m_BtnSuchOrt = nullptr;
    QLineEdit* m_EditOrtBreite = nullptr;
    QLineEdit* m_EditOrtLaenge = nullptr;
    QLineEdit* m_EditLand = nullptr;
    QLineEdit* m_EditZZ = nullptr;
    QLineEdit* m_EditTZName = nullptr;
    QPushButton* m_BtnSuchTZN = nullptr;
    QLabel* m_err = nullptr;
    QPushButton* m_BtnOrteInternet = nullptr;
    QPushButton* m_BtnOrtDelete = nullptr;
    QPushButton* m_BtnOrtNeu = nullptr;
    QPushButton* m_BtnOrtChange = nullptr;
    QPushButton* m_BtnOrtAbbruch = nullptr;
    QPushButton* m_BtnOrtOk = nullptr;

    // The coordinate and zone-name fields the user typed into (or chose a zone
    // name for) since the window last filled them from a place: a look-up
    // that finds nothing keeps their texts.
    QSet<const QLineEdit*> m_typed;
    // The message line's text of the last look-up, about the name it looked up.
    QString m_lookUpMessage;
    // Inhabitants of the shipped places: of several towns of the name typed
    // the look-up takes the most populous.
    PlaceLookup::Populations m_populations;
    KeptListPosition* m_listPosition = nullptr;
    ChosenRow* m_chosen = nullptr; // the row whose place the fields hold
    PlacePartner* m_partner = nullptr;
    QPointer<QObject> m_partnerObject;
    AppContext& m_ctx;
    WindowRegistry& m_windows;
};
