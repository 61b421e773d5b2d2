#pragma once
// The six place fields of the places window, as the user sees them.

#include <QString>

struct PlaceFields {
    QString ortName; // EditOrtName
    QString breite; // EditOrtBreite, latitude text "48.08.00 N"
    QString laenge; // EditOrtLaenge, longitude text "011.34.00 O"
    QString land; // EditLand, country code "DE"
    QString zz; // EditZZ, zone text "CET -1"
    QString tzName; // EditTZName, "Europe/Berlin"
};
