#pragma once
// Zone texts of the birth-data window: a word, one blank and the hours to add to
// local time to get universal time ("MEZ -1", "UT 0", "LMT -0,8933"), with the
// summer-time hours in a field of their own. Also the preview of universal time
// and the year range of each ephemeris.

#include "engine/EngineRuns.h"

#include <QString>

#include <optional>

namespace EntryZone {

enum class WordClass { Universal, LocalMean, LocalTrue, Other };

// Class of a zone word (whole word, letter case ignored): "UT", "UTC", "GMT",
// "WET", "WEZ" universal; "LMT", "MOZ", "WMT" local mean; "LAT", "WOZ" local true.
WordClass classify(const QString& word);

// First blank-separated word of a zone text, and the rest after it without its
// leading blanks.
QString zoneWord(const QString& zone);
QString zoneRest(const QString& zone);

// Leaving the zone field: a lone universal word gets " 0" (summer hours "0");
// the text is rebuilt as word, one blank, rest ("MEZ   -1" -> "MEZ -1",
// "MEZ" -> "MEZ ", "" -> " ").
struct Tidied {
    QString zone;
    std::optional<QString> summer; // set when the summer field changes
};
Tidied tidyOnLeave(const QString& zone);

// Completion of a zone text at acceptance: false for an empty text; a text of
// two or more words stays; one universal word gets " 0" (summer "0"), any
// other word one trailing blank.
struct Completed {
    bool ok = false;
    QString zone;
    std::optional<QString> summer;
};
Completed GDFCheckZeitZone(const QString& zone);

// Summer hours are always written negative: "1" -> "-1", "2.5" -> "-2,5" (the
// program's German number), a value of 0 (or an empty text) stays as it is.
// Empty result when the text needs no change.
std::optional<QString> summerSign(const QString& summer);

// Hours of a zone text's second word; empty when it is missing or not a number.
std::optional<double> zoneHours(const QString& zone);

// The zone text with its hours worked out for universal, local mean and local
// true time (summer hours "0"); other words are left as they are.
struct Resolved {
    QString zone;
    QString summer;
    bool changed = false;
};
Resolved resolve(const QString& zone, const QString& summer, const QString& date, const QString& time,
    const QString& longitude, const QString& latitude);

// Hours added to local time to get UT: zone hours minus the absolute summer
// hours (a missing number counts 0).
double offsetHours(const QString& zone, const QString& summer);

// True when the zone hours (a missing number counts 0) and the summer hours
// lie within -14 ... +14, as for every zone of the world.
bool hoursInRange(const QString& zone, const QString& summer);

// Preview of universal time: the resolved zone, the UT time "hh:mm:ss" and the
// UT date when its day differs from the local date (else empty). Zone or
// summer hours out of range give no times but the message for the zone field;
// an empty time gives no times.
struct Preview {
    Resolved zone;
    double offset = 0.0; // UTZeitKorr
    QString utTime;
    QString utDate;
    QString zoneError; // "Eingabefehler! Wertebereich überschritten." or empty
};
Preview previewUT(const QString& date, const QString& time, const QString& zone, const QString& summer,
    const QString& longitude, const QString& latitude, bool julian);

// True when the year of a date text lies outside the ephemeris: from |year|
// 3000 on for Moshier (0) and DE422 (2), 5400 for DE406 (1); for DE431 (3)
// outside the years its files cover (files.de431FirstYear ... LastYear), or
// from |year| 13200 on while those are unknown; other indexes never.
bool chk_jplRange(const QString& date, int ephIndex, const EphemerisFiles& files = {});
// The message shown for such a date (five lines); the DE431 line names the
// years of the files present when they are known.
QString rangeMessage(const EphemerisFiles& files);
// The same for the data files found at start-up (Java::ephemerisFiles()).
QString rangeMessage();

}
