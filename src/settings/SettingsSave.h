#pragma once
// The save step of the settings window ("Speichern"), without widgets: the
// pages store their fields, the preferences are written, the AC clock or the
// open chart and ephemeris windows show the result. The window closes itself
// when save() returns true.

#include <QString>

#include <functional>

class SettingsPage;
struct ChartState;

namespace SettingsSave {

// The pages in the order the save step takes them over.
struct Pages {
    SettingsPage* display = nullptr; // "Darstellung": the trigger-factor box
    SettingsPage* fonts = nullptr; // "Fonts": the glyph fields
    SettingsPage* orbs = nullptr; // "Orbis"
    SettingsPage* acClock = nullptr; // "AC-Uhr": the home place
    SettingsPage* other = nullptr; // "Sonstiges": web addresses, signature
};

// What the save step reaches outside the settings.
struct Services {
    // Rewrites the glyph texts of GS and GSP from the glyph letters.
    std::function<bool()> updateGlyphColumns;
    // Writes every preference key and the preferences file; false on failure.
    std::function<bool()> savePrefs;
    // Restarts the AC clock (computes and shows the chart of the moment).
    std::function<void()> runAcUhr;
    // The open chart window redraws and the open ephemeris window repaints.
    std::function<void()> refreshWindows;
    // Writes the preferences store to its file once more.
    std::function<bool()> saveFile;
};

// The settings window's redraw (RedrawHoroskop): the chart page is drawn
// anew (chartEvents().displayChanged()) when the chart window is open;
// otherwise nothing happens and no window is opened.
void redrawChart(const ChartState& state);

// The message after a failed writing of the preferences.
QString saveFailedMessage();

// The program's services: Datenbank::UpDateGSPandGS, Module1::PrefsSave,
// `runAcUhr`, one chartEvents().displayChanged(), PreferenceX::Prefs().Save().
Services programServices(std::function<void()> runAcUhr);

// In this order: every page is asked canStore() (a refusal ends here, nothing
// changed, false); the display page, the fonts page, the glyph columns when
// the glyph font was set (Flg_FontChanged), the orbs, the AC-clock place and
// the other page store; the preferences are written (a failure is reported
// and the step goes on); the running AC clock restarts, or else the chart and
// ephemeris windows refresh when one of them is open; the preferences file is
// written once more. Returns true.
bool save(const Pages& pages, ChartState& state, const Services& services);

}
