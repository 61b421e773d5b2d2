#pragma once
// The settings window: five pages on a tab panel ("Darstellung", "AC-Uhr",
// "Orbis", "Fonts", "Sonstiges") and the buttons "Abbruch" and "Speichern".
//
// Registry slot Einstellungen (SettingsUi::install registers it; the menu
// item "Einstellungen..." opens it and carries its check mark). Made filled
// from the settings: the pages' controls first, then the open step
// (Event_Open). Most controls change their setting at once; what only
// "Speichern" takes over lives in the pages (SettingsPage) and is stored by
// SettingsSave::save. "Abbruch", Escape and the close box only close the
// window. Return presses no button. The window repaints on
// chartEvents().displayChanged() (the chart toolbar's minute-ring toggle).

#include "app/ui/AppWindow.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsSave.h"
#include "settings/ui/SettingsHooks.h"

class QPushButton;
class QTabWidget;
class SettingsAcClockPage;
class SettingsDisplayPage;
class SettingsFontsPage;
class SettingsOrbPage;
class SettingsOtherPage;
class WindowRegistry;
struct AppContext;

class Einstellungen : public AppWindow {
    Q_OBJECT
public:
    // Made and filled, not yet shown (WindowRegistry::open shows it).
    Einstellungen(AppContext& ctx, const SettingsUi::Hooks& hooks);
    ~Einstellungen() override;

    // "Speichern": true when the pages were taken over and the window closed;
    // false when a page refused its fields (the window stays open).
    bool BtnOk_Action();
    // "Abbruch": the window closes, nothing is taken over.
    void BtnAbbrechen_Action();
    // The chart page redrawn when the chart window is open.
    static void RedrawHoroskop();

    QTabWidget* TabPanel1() const { return m_TabPanel1; }
    QPushButton* BtnOk() const { return m_BtnOk; }
    QPushButton* BtnAbbrechen() const { return m_BtnAbbrechen; }
    SettingsDisplayPage* displayPage() const { return m_display; }
    SettingsOrbPage* orbPage() const { return m_orbs; }
    SettingsAcClockPage* acClockPage() const { return m_acClock; }
    SettingsFontsPage* fontsPage() const { return m_fonts; }
    SettingsOtherPage* otherPage() const { return m_other; }

private:
    void buildControls();
    void Event_Open();

    AppContext& m_ctx;
    WindowRegistry& m_windows;
    SettingsSave::Services m_services;
    QWidget* m_central = nullptr;
    QTabWidget* m_TabPanel1 = nullptr;
    QPushButton* m_BtnAbbrechen = nullptr;
    QPushButton* m_BtnOk = nullptr;
    SettingsDisplayPage* m_display = nullptr;
    SettingsOrbPage* m_orbs = nullptr;
    SettingsAcClockPage* m_acClock = nullptr;
    SettingsFontsPage* m_fonts = nullptr;
    SettingsOtherPage* m_other = nullptr;
};
