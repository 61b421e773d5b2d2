#pragma once
// The texts and choices of the birth-data window as one value, so the checks and
// the acceptance can run without the window.

#include <QString>

struct EntryForm {
    QString vorname; // Vorname
    QString nachname; // Nachname
    QString datum; // GebDatum, "dd.MM.yyyy", may end in " jul"
    QString zeit; // GebZeit, "hh:mm:ss"
    QString ort; // GebOrt
    QString breite; // GeoBreite, "48.03.25 N"
    QString laenge; // GeoLaenge, "013.24.38 O"
    QString land; // GebLand, two-letter code
    QString zone; // GebZeitZone, "MEZ -1"
    QString sommer; // GebSomZeit, summer hours ("-1", "0" or empty)
    QString tzName; // GebTZN, "Europe/Berlin"
    QString chartKindRow; // text of the selected PopupArt row
    int ephChoice = 0; // newephIndex: 0 Moshier, 1 DE406, 2 DE422, 3 DE431
    bool julian = false; // "jul" pressed (Flg_Jul)
    bool cleared = false; // "Leeren" was used in this window (Flg_Clear)
};
