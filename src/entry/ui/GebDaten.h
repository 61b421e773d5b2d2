#pragma once
// The birth-data window: names, chart kind, ephemeris, data type and source,
// date with the "v.C" and "jul" toggles, time, country, place with latitude
// and longitude, zone and the preview of universal time. "Berechnen" hands the
// fields to BirthAcceptance, which checks them all before anything changes.
//
// Registry slot GebDaten (EntryUi::install registers it; the menu command
// "Neues Horoskop" and the chart window's "Neu" open it): works on its own copy
// of the entry (ChartState::draft, core/BirthEntry.h), taken from the chart's
// entry when made or filled by an AAF read before; only "Berechnen" puts it
// into the chart; closing otherwise ("Abbrechen", Escape, the close box) drops
// it, ends the AAF mode and deletes the window. Logic lives in vk_entry
// (BirthAcceptance, EntryZone, EntryControls, CountryTable); this class reads
// and writes the controls. It reaches other windows only through the window
// registry (places, zone table and comment windows) and tells
// them of its opening and closing through chartEvents(). Positions and font
// sizes of the design are points of 72 per inch, used as pixels. Sources:
// GebDaten.cpp (layout, open, close, acceptance), GebDatenFields.cpp (the
// handlers of the fields).

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "entry/EntryForm.h"
#include "entry/PlacePartner.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class WindowRegistry;
struct AppContext;

class GebDaten : public AppWindow, public MenuCommandTarget, public PlacePartner {
    Q_OBJECT
public:
    // Made filled from its copy of the entry, not yet shown (WindowRegistry::open shows it).
    explicit GebDaten(AppContext& ctx);
    ~GebDaten() override;

    // The window's texts and choices as the acceptance reads them.
    EntryForm form() const;

    // "Berechnen": true when the chart was computed and the window closed.
    bool BtnOk_Action();
    void BtnClear_Action();
    void BtnAbbrechen_Action();
    // Refreshes UT_Zeit and UT_Date (and completes a zone word with its hours).
    void Calc_NewUT();
    void SetLand(const QString& code);
    // The country field and the popup in one step: the popup names the
    // code's country, none for no code or an unknown one.
    void showLand(const QString& code);
    // A text in the message line under the fields, wrapped; the window grows
    // when it needs more lines than there is room for.
    void showMessage(const QString& text);
    void SelPopUpLnd();

    void enableMenuItems() override;
    // The quit's close asks for the words of the comment window and for those
    // put into the copy before (closeEvent): the quit asks this window before
    // it closes the chart window and the list.
    bool asksBeforeClose() const override;

    // The place fields as the places window's partner (GebDatenFields.cpp).
    Road placeRoad() const override { return Road::BirthData; }
    QString placeText(Field field) const override;
    void setPlaceText(Field field, const QString& text) override;
    void focusPlaceField(Field field) override;
    std::optional<Moment> zoneMoment() const override;
    void resetSummerHours(bool hide) override;
    void placeHandedBack() override;
    void setUniversalTime(const QString& text) override;
    void setSummerHours(const QString& text) override;
    QObject* partnerObject() override { return this; }

    // Controls, named as in the window design.
    QLabel* err() const { return m_err; }
    QLineEdit* Vorname() const { return m_Vorname; }
    QLineEdit* Nachname() const { return m_Nachname; }
    QLineEdit* GebDatum() const { return m_GebDatum; }
    QLineEdit* GebZeit() const { return m_GebZeit; }
    QLineEdit* GebLand() const { return m_GebLand; }
    QLineEdit* GebOrt() const { return m_GebOrt; }
    QLineEdit* GeoLaenge() const { return m_GeoLaenge; }
    QLineEdit* GeoBreite() const { return m_GeoBreite; }
    QLineEdit* GebZeitZone() const { return m_GebZeitZone; }
    QLineEdit* GebSomZeit() const { return m_GebSomZeit; }
    QLineEdit* GebTZN() const { return m_GebTZN; }
    QLineEdit* UT_Zeit() const { return m_UT_Zeit; }
    QLineEdit* UT_Date() const { return m_UT_Date; }
    QComboBox* PopupArt() const { return m_PopupArt; }
    QComboBox* PopupEph() const { return m_PopupEph; }
    QComboBox* popTyp() const { return m_popTyp; }
    QComboBox* popQuelle() const { return m_popQuelle; }
    QComboBox* PopupLand() const { return m_PopupLand; }
    QToolButton* Btn_BC() const { return m_Btn_BC; }
    QToolButton* BBjul() const { return m_BBjul; }
    QPushButton* BtnOk() const { return m_BtnOk; }
    QPushButton* BtnAbbrechen() const { return m_BtnAbbrechen; }
    QPushButton* BtnClear() const { return m_BtnClear; }
    QPushButton* BtnOrtSuche() const { return m_BtnOrtSuche; }
    QPushButton* BtnZZSuche() const { return m_BtnZZSuche; }

    double UTZeitKorr() const { return m_UTZeitKorr; }
    int newephIndex() const { return m_newephIndex; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Dropped files of any kind are taken and ignored.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void fillPopups();
    void Event_Open();
    void Event_Close();
    // The comment window when its close may ask (words typed and not put anywhere).
    AppWindow* askingCommentWindow() const;
    void ClearEingFelder();
    void Chk2SetBBJul();

    // Field handlers (GebDatenFields.cpp).
    void GebDatum_TextChange();
    void GebZeitZone_LostFocus();
    void GebSomZeit_TextChange();
    void GebLand_LostFocus();
    void Btn_BC_Action();
    void PopupEph_Change();
    void PopupArt_Change();
    void BtnOrtSuche_Action();
    void BtnZZSuche_Action();

    void setText(QLineEdit* field, const QString& text);
    QLineEdit* placeField(Field field) const;
    void markError(QWidget* field, bool colour);
    static void setErrorColour(QLineEdit* field);
    static void setWhite(QLineEdit* field);

    QWidget* m_central = nullptr;
    QPushButton* m_BtnClear = nullptr;
    QComboBox* m_PopupArt = nullptr;
    QComboBox* m_PopupEph = nullptr;
    QLineEdit* m_Vorname = nullptr;
    QLineEdit* m_Nachname = nullptr;
    QComboBox* m_popTyp = nullptr;
    QLineEdit* m_GebDatum = nullptr;
    QToolButton* m_Btn_BC = nullptr;
    QToolButton* m_BBjul = nullptr;
    QLineEdit* m_GebZeit = nullptr;
    QLineEdit* m_GebLand = nullptr;
    QComboBox* m_PopupLand = nullptr;
    QLineEdit* m_GebOrt = nullptr;
    QPushButton* m_BtnOrtSuche = nullptr;
    QLineEdit* m_GeoLaenge = nullptr;
    QLineEdit* m_GeoBreite = nullptr;
    QLineEdit* m_GebZeitZone = nullptr;
    QPushButton* m_BtnZZSuche = nullptr;
    QLabel* m_Label11 = nullptr;
    QLineEdit* m_GebSomZeit = nullptr;
    QLineEdit* m_GebTZN = nullptr;
    QComboBox* m_popQuelle = nullptr;
    QLineEdit* m_UT_Zeit = nullptr;
    QLineEdit* m_UT_Date = nullptr;
    QLabel* m_err = nullptr;
    QPushButton* m_BtnAbbrechen = nullptr;
    QPushButton* m_BtnOk = nullptr;

    double m_UTZeitKorr = 0.0;
    int m_newephIndex = 0;
    bool m_Flg_Clear = false;
    bool m_inUT = false; // Calc_NewUT runs (its own writes do not start it again)

    WindowRegistry& m_windows;
};
