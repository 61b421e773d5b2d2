#pragma once
// The preference keys: every setting of the chart state that the preferences
// file keeps, with its key and value kind. Reading copies each stored value into
// its setting and leaves a setting whose key is missing as it was; a stored list
// shorter than the setting's list is filled up from the setting's own entries,
// and a stored number outside the range the program can use is ignored.

#include "app/NamedStrings.h"
#include "core/ChartState.h"

#include <QList>

namespace PrefKeys {

enum class Kind { Text, Boolean, Integer, Double, Colour, TextList, BooleanList, DoubleList };

struct Key {
    const char* readKey; // as reading passes it
    const char* saveKey; // as saving passes it (another letter case for ten keys)
    Kind kind;
};

// All keys in the order of reading (58).
QList<Key> keys();

// Every key present in the store into its setting; then the four help addresses
// from entries 0 to 3 of "Pfade" (those the list has).
void read(const NamedStrings& prefs, ChartState& state);
// Every setting under its key; an empty text or list removes its key.
void store(NamedStrings& prefs, const ChartState& state);

}

namespace Module1 {
// Start-up: the preferences of PreferenceX::Prefs() into m1(). Returns true.
bool PrefsGet();
// m1() into PreferenceX::Prefs(), then the preferences file is written. Returns
// false when the file could not be written (the store keeps the values).
bool PrefsSave();
}
