#pragma once
// Reading the reply of a chart run. The engine answers one line per body
// (lines 0-10 Sun to mean node with their daily speed, 11 true node, 12 mean
// apogee, 13 osculating apogee, 14 nutation, 15 obliquity, 16 delta T), then the
// cusps 1-12 (lines 17-28), Ascendant, MC and ARMC (line 31) and further house
// points. Its "error:" lines may stand among the data lines and its warnings
// after them; both are taken out before the data lines are counted.

#include <QList>
#include <QString>
#include <QStringList>

struct ChartValues {
    QList<double> pl; // 12 longitudes in degrees: Sun..Pluto, mean node, opposite node
    QList<double> hs; // 18: cusps 1-12 at 0-11, cusp 1 again at 12, zeros at 13-17
    QStringList plr; // 12 motion marks: "R" retrograde, "D" stationary, " " direct
    double trueNode = 0; // true lunar node, degrees (the mean node when the reply has none)
    double lilith = 0; // osculating lunar apogee, degrees
    double nutation = 0; // degrees
    double eklyptic = 0; // obliquity of the ecliptic, degrees
    double deltaT = 0; // seconds of time
    double ramc = 0; // ARMC, degrees
    double sternzeit = 0; // sidereal time, hours (ARMC / 15)
};

struct ParsedReply {
    bool ok = false;
    ChartValues values;
    QString errorText; // the engine's "error:" messages, one a line, without the word
    QString failureText; // why the reply cannot be used (German); empty when ok
    bool porphyryFallback = false; // the engine computed Porphyry cusps in place of the house system asked for
};

struct ReplyLines {
    QStringList data; // the reply without the engine's message lines
    QStringList errorLines; // texts after "error:"
    QString warningText; // from the first warning to the end of the reply
};

namespace EngineReply {

inline constexpr double kRetrograd = -0.0004; // degrees per day
inline constexpr double kStationaer = 0.0004;

ReplyLines splitLines(const QString& reply);

// Position of the first engine warning ("warning:" or "Warnung"), or -1.
qsizetype warningPosition(const QString& output);

// Reads a chart reply into a local result and checks it: every line read must
// be there and hold numbers, and the ten bodies must have positions (an engine
// that cannot compute a date writes zeros). Nothing global is touched.
ParsedReply parseChart(const QString& reply, double retrograd = kRetrograd, double stationaer = kStationaer);

// The motion mark of a daily speed.
QString motionMark(double speed, double retrograd = kRetrograd, double stationaer = kStationaer);

// The engine's error messages of a reply, or empty.
QString extractErr(const QString& reply);

}
