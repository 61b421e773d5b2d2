#pragma once
// A page of the settings window as its save step ("Speichern") reaches it.
// The fields a page shows are taken over only by the save step: it first asks
// every page whether its fields can be stored, and changes nothing when one
// says no; then it lets the pages store in the fixed order of
// SettingsSave::save. The defaults store nothing and never refuse.

struct ChartState;

class SettingsPage {
public:
    virtual ~SettingsPage();

    // False when a field cannot be stored: the page then shows itself, marks
    // the field, tells why and gives it the focus.
    virtual bool canStore();
    // Copies the page's fields into the settings.
    virtual void store(ChartState& state);
};
