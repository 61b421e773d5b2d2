/*
 * Wraps the Swiss Ephemeris library's global state for one engine run. The constructor sets the
 * data path and the method flag, and the destructor closes the library. body computes one position
 * with its speed and counts each call. The flags each result returns are compared with the method
 * asked for, so fallbackWarning can afterwards report missing data files.
 */
#include "transits/engine/SweEphemeris.h"

#include <swephexp.h>

namespace {
// The method bits of a flag word; only these are compared when the library reports which method it
// used.
constexpr int kMethodBits = SEFLG_JPLEPH | SEFLG_SWIEPH | SEFLG_MOSEPH;
}

EngineEphemeris::EngineEphemeris(const std::string& folder, TransitsRequest::Method method, const std::string& jplFile)
    : m_jplFile(jplFile)
{
    swe_set_ephe_path(folder.empty() ? nullptr : folder.c_str());
    switch (method) {
    case TransitsRequest::Method::Swiss:
        m_flags = SEFLG_SWIEPH;
        break;
    case TransitsRequest::Method::Moshier:
        m_flags = SEFLG_MOSEPH;
        break;
    case TransitsRequest::Method::Jpl:
        m_flags = SEFLG_JPLEPH;
        // An empty file name selects the library's default JPL file, which the warning then names.
        swe_set_jpl_file(jplFile.empty() ? SE_FNAME_DFT : jplFile.c_str());
        break;
    }
}

EngineEphemeris::~EngineEphemeris()
{
    swe_close();
}

std::optional<EngineEphemeris::BodyState> EngineEphemeris::body(int body, double jdUt)
{
    ++m_evaluations;
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    // SEFLG_SPEED makes xx[3] the daily speed in longitude. Every call is counted, failed ones
    // included.
    const int ret = swe_calc_ut(jdUt, body, m_flags | SEFLG_SPEED, xx, serr);
    if (ret < 0) {
        m_lastError = serr;
        return std::nullopt;
    }
    noteUsedFlags(ret);
    return BodyState {xx[0], xx[3]};
}

void EngineEphemeris::noteUsedFlags(int returnedFlags)
{
    const int asked = m_flags & kMethodBits;
    const int used = returnedFlags & kMethodBits;
    if (asked == used)
        return;
    // Both flags can be set at once; fallbackWarning reports the Moshier fallback first.
    if (used == SEFLG_MOSEPH)
        m_filesMissing = true;
    if (asked == SEFLG_JPLEPH)
        m_jplMissing = true;
}

std::string EngineEphemeris::fallbackWarning() const
{
    if (m_filesMissing)
        return "Warnung: Die Ephemeridendateien wurden nicht gefunden; gerechnet wurde mit der Moshier-Methode.";
    if (m_jplMissing)
        return "Warnung: Die JPL-Datei " + (m_jplFile.empty() ? std::string(SE_FNAME_DFT) : m_jplFile)
            + " wurde nicht gefunden; gerechnet wurde mit den Swiss-Ephemeris-Dateien.";
    return std::string();
}

std::string EngineEphemeris::bodyName(int body)
{
    char name[AS_MAXCH] = {};
    swe_get_planet_name(body, name);
    return name;
}
