#include "transits/engine/SweEphemeris.h"

#include <swephexp.h>

namespace {
constexpr int kMethodBits = SEFLG_JPLEPH | SEFLG_SWIEPH | SEFLG_MOSEPH;
}

SweEphemeris::SweEphemeris(const QString& folder, TransitsRequest::Method method, const QString& jplFile)
    : m_jplFile(jplFile)
{
    const QByteArray path = folder.toLocal8Bit();
    swe_set_ephe_path(folder.isEmpty() ? nullptr : path.data());
    switch (method) {
    case TransitsRequest::Method::Swiss:
        m_flags = SEFLG_SWIEPH;
        break;
    case TransitsRequest::Method::Moshier:
        m_flags = SEFLG_MOSEPH;
        break;
    case TransitsRequest::Method::Jpl: {
        m_flags = SEFLG_JPLEPH;
        const QByteArray file = jplFile.toLocal8Bit();
        swe_set_jpl_file(jplFile.isEmpty() ? SE_FNAME_DFT : file.data());
        break;
    }
    }
}

SweEphemeris::~SweEphemeris()
{
    swe_close();
}

std::optional<SweEphemeris::BodyState> SweEphemeris::body(int body, double jdUt)
{
    ++m_evaluations;
    double xx[6] = {};
    char serr[AS_MAXCH] = {};
    const int ret = swe_calc_ut(jdUt, body, m_flags | SEFLG_SPEED, xx, serr);
    if (ret < 0) {
        m_lastError = QString::fromLocal8Bit(serr);
        return std::nullopt;
    }
    noteUsedFlags(ret);
    return BodyState {xx[0], xx[3]};
}

void SweEphemeris::noteUsedFlags(int returnedFlags)
{
    const int asked = m_flags & kMethodBits;
    const int used = returnedFlags & kMethodBits;
    if (asked == used)
        return;
    if (used == SEFLG_MOSEPH)
        m_filesMissing = true;
    if (asked == SEFLG_JPLEPH)
        m_jplMissing = true;
}

QString SweEphemeris::fallbackWarning() const
{
    if (m_filesMissing)
        return QStringLiteral("Warnung: Die Ephemeridendateien wurden nicht gefunden; gerechnet wurde mit der "
                              "Moshier-Methode.");
    if (m_jplMissing)
        return QStringLiteral("Warnung: Die JPL-Datei %1 wurde nicht gefunden; gerechnet wurde mit den "
                              "Swiss-Ephemeris-Dateien.")
            .arg(m_jplFile.isEmpty() ? QStringLiteral(SE_FNAME_DFT) : m_jplFile);
    return QString();
}

QString SweEphemeris::bodyName(int body)
{
    char name[AS_MAXCH] = {};
    swe_get_planet_name(body, name);
    return QString::fromLatin1(name);
}
