#pragma once

#include "transits/engine/TransitsRequest.h"

#include <string>

// The Swiss Ephemeris library set up for one run of the engine: data folder
// and method. Positions are geocentric, tropical and apparent, with their
// daily speed, at a moment in UT. Every computation of a body is counted, so
// that tests can bound the work of a search without a clock. The library keeps
// global state: one object at a time.
class EngineEphemeris {
public:
    struct BodyState {
        double longitude = 0; // degrees, [0, 360)
        double speed = 0; // degrees per day
    };

    // folder: empty for the library's own search path.
    EngineEphemeris(const std::string& folder, TransitsRequest::Method method, const std::string& jplFile = {});
    ~EngineEphemeris();
    EngineEphemeris(const EngineEphemeris&) = delete;
    EngineEphemeris& operator=(const EngineEphemeris&) = delete;

    // Empty when the library cannot compute the body then (outside its data).
    std::optional<BodyState> body(int body, double jdUt);

    // The flag word for the library's other functions (eclipses).
    int flags() const { return m_flags; }
    long long evaluations() const { return m_evaluations; }
    void countEvaluations(long long n) { m_evaluations += n; }
    // The library's last error text.
    const std::string& lastError() const { return m_lastError; }
    // Notes the method the library used for a result; a poorer one than asked
    // for (data files missing) gives a warning.
    void noteUsedFlags(int returnedFlags);
    // "Warnung: ..." when the data asked for was missing, else empty.
    std::string fallbackWarning() const;

    static std::string bodyName(int body);

private:
    int m_flags = 0;
    long long m_evaluations = 0;
    std::string m_lastError;
    std::string m_jplFile;
    bool m_filesMissing = false; // fell back to the Moshier method
    bool m_jplMissing = false; // fell back from the JPL file to the Swiss Ephemeris files
};

#ifdef QT_CORE_LIB
#include <QString>

// The same for Qt callers.
class SweEphemeris {
public:
    SweEphemeris(const QString& folder, TransitsRequest::Method method, const QString& jplFile = QString())
        : m_eph(folder.toStdString(), method, jplFile.toStdString())
    {
    }
    EngineEphemeris& engine() { return m_eph; }
    QString fallbackWarning() const { return QString::fromStdString(m_eph.fallbackWarning()); }
    static QString bodyName(int body) { return QString::fromStdString(EngineEphemeris::bodyName(body)); }

private:
    EngineEphemeris m_eph;
};
#endif
