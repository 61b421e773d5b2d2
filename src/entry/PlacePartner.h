#pragma once
// The window a place is chosen for: the places window takes the caller's place
// from it when it opens and hands the chosen place back into it on "Ok". The
// birth-data window and the AC-clock page of the settings window implement it.
//
// The opener hands itself in right after opening the places window:
//
//   AppWindow* w = windows.open(WindowSlot::OrteFenster);
//   if (auto* client = dynamic_cast<PlacePartnerClient*>(w))
//       client->setPlacePartner(this);
//
// The places window keeps the partner only as long as partnerObject() lives.

#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;

class PlacePartner {
public:
    enum class Field {
        Ort, // place name
        Breite, // latitude text
        Laenge, // longitude text
        Land, // two-letter country code
        Zone, // zone text ("MEZ -1")
        ZoneName, // time-zone name ("Europe/Berlin")
        Quelle, // source of the data (focus only)
    };

    // BirthData: the place is checked and the zone of the birth moment offered;
    // Settings: the place is taken as it is with the zone of the present moment.
    enum class Road { BirthData, Settings };

    // Local date ("dd.MM.yyyy") and time ("hh:mm:ss") the zone is worked out for.
    struct Moment {
        QString date;
        QString time;
    };

    virtual ~PlacePartner() = default;

    virtual Road placeRoad() const = 0;
    virtual QString placeText(Field field) const = 0;
    virtual void setPlaceText(Field field, const QString& text) = 0;
    virtual void focusPlaceField(Field field) = 0;
    // The moment of the chart; none: the present moment.
    virtual std::optional<Moment> zoneMoment() const = 0;
    // Empties the summer hours (field and entry record); `hide` also hides the
    // field and its caption (the new zone carries them).
    virtual void resetSummerHours(bool hide) = 0;
    // After a hand-back: the place and zone fields are enabled and shown anew.
    virtual void placeHandedBack() { }
    // The zone table window's hand-back: the universal time display
    // ("hh:mm:ss") and the summer hours; a partner without them ignores them.
    virtual void setUniversalTime(const QString& text) { Q_UNUSED(text); }
    virtual void setSummerHours(const QString& text) { Q_UNUSED(text); }
    // The object whose life bounds the partner's.
    virtual QObject* partnerObject() = 0;
};

// A window serving a partner (the places window).
class PlacePartnerClient {
public:
    virtual ~PlacePartnerClient() = default;
    virtual void setPlacePartner(PlacePartner* partner) = 0;
};
