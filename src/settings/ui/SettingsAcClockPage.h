#pragma once
// The page "AC-Uhr" of the settings window: the home place of the AC clock
// (elements 1..6 of Module1.Acuhr). Filled when the window opens (load()),
// tested (canStore()) and taken over (store()) only by "Speichern".
//
// "Orte" opens the places window for this page: the page is its partner
// (PlacePartner), the places window takes the place from here and hands the
// chosen one back. Latitude and longitude are emptied while it is open and
// come back when it closes without a place. The entry record of the chart
// being worked on is not touched.

#include "entry/PlacePartner.h"
#include "settings/AcClockPlace.h"
#include "settings/SettingsPage.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class WindowRegistry;

class SettingsAcClockPage : public QWidget, public SettingsPage, public PlacePartner {
    Q_OBJECT
public:
    SettingsAcClockPage(WindowRegistry& windows, QWidget* parent = nullptr);

    // AcUhr_GetVars: the fields from elements 1..6; an empty time-zone name
    // becomes "Europe/Berlin" in the setting itself.
    void load(ChartState& state);
    // Longitude, latitude and time-zone name in a form the AC clock can use;
    // otherwise the page shows itself with the field marked and its message.
    bool canStore() override;
    // AcUhr_SetVars: elements 1..6 from the fields as they stand.
    void store(ChartState& state) override;

    // "Orte": the places window for this page.
    void BtnOrtSuchen_Action();

    // PlacePartner.
    Road placeRoad() const override { return Road::Settings; }
    QString placeText(Field field) const override;
    void setPlaceText(Field field, const QString& text) override;
    void focusPlaceField(Field field) override;
    std::optional<Moment> zoneMoment() const override { return std::nullopt; }
    void resetSummerHours(bool hide) override { Q_UNUSED(hide); }
    void placeHandedBack() override { m_placeTaken = true; }
    QObject* partnerObject() override { return this; }

    // Controls, named as in the window design.
    QLineEdit* GebLand() const { return m_GebLand; }
    QLineEdit* GebOrt() const { return m_GebOrt; }
    QLineEdit* GeoLaenge() const { return m_GeoLaenge; }
    QLineEdit* GeoBreite() const { return m_GeoBreite; }
    QLineEdit* GebTZN() const { return m_GebTZN; }
    QLineEdit* GebZeitZone() const { return m_GebZeitZone; }
    QPushButton* BtnOrtSuchen() const { return m_BtnOrtSuchen; }
    QLabel* err() const { return m_err; }

signals:
    // The page asks to be shown (a field refused by canStore()).
    void showRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* fieldOf(Field field) const;
    // The texts of the six fields in the order of AcClockPlace::Field.
    std::array<QString, AcClockPlace::kFieldCount> fieldTexts() const;
    void placesWindowClosed();

    WindowRegistry& m_windows;
    QLineEdit* m_GebLand = nullptr;
    QLineEdit* m_GebOrt = nullptr;
    QLineEdit* m_GeoLaenge = nullptr;
    QLineEdit* m_GeoBreite = nullptr;
    QLineEdit* m_GebTZN = nullptr;
    QLineEdit* m_GebZeitZone = nullptr;
    QPushButton* m_BtnOrtSuchen = nullptr;
    QLabel* m_err = nullptr;
    // Latitude and longitude before the places window emptied them.
    QString m_keptBreite;
    QString m_keptLaenge;
    bool m_placeTaken = false;
};
