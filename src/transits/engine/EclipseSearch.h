#pragma once

#include "transits/engine/TransitsProgram.h"
#include "transits/engine/TransitsRequest.h"

// Lunar and solar eclipses, found by the Swiss Ephemeris library. The reply:
// line 0 the command words; then per lunar eclipse two lines
//   kind (8 characters) "lunar eclipse" TAB " d.MM.yyyy" TAB "hh:mm:ss.s" TAB
//   umbral/penumbral magnitude TAB "saros s/m" TAB Julian day
//   the contacts (partial, total, penumbral begin and end), starting with blanks
// and per solar eclipse three lines
//   kind (8 characters) ["non-central "] " d.MM.yyyy" TAB "hh:mm:ss.s" TAB
//   magnitude TAB "saros s/m" TAB Julian day
//   TAB the contacts
//   TAB longitude TAB latitude (of the greatest eclipse) TAB duration there
//   ("4 min 28.03 sec"; empty for partial and non-central eclipses).
// Times are UT at the greatest eclipse.
namespace EclipseSearch {

// Kind word ("total", "central", ...; empty for all) to the library's flags.
int lunarKinds(const std::string& kind);
int solarKinds(const std::string& kind);

ProgramResult run(const TransitsRequest& req);

// "-137°39'58\"" for an angle in degrees.
std::string angle(double degrees);
// "1 min 8.30 sec".
std::string duration(double seconds);

}

#ifdef QT_CORE_LIB
#include <QString>

namespace EclipseSearch {

inline QString angleText(double degrees)
{
    return QString::fromStdString(angle(degrees));
}
inline QString durationText(double seconds)
{
    return QString::fromStdString(duration(seconds));
}

}
#endif
