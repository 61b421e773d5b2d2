#pragma once
// The age point: two points leave a start point of the chart at birth and
// travel through the houses, one house per rhythm period, in opposite
// directions (or one degree per year). For a reference date or a degree to be
// reached this gives the three trigger points, the age and the texts of the
// age-point table.

#include "core/ChartState.h"
#include "engine/Aspects.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <span>

struct AgePointInput {
    QString birthDate; // entry field 3, "dd.MM.yyyy" (" jul" allowed)
    QString chartKind; // entry field 16; "3.Septar" counts from the birth date
    QString datum; // reference date, used when degree < 0
    std::span<const double> pl; // 12 body longitudes
    double lilith = 0.0; // start index 24
    std::span<const double> hs; // cusps 1-12 at 0-11, cusp 1 again at 12
    std::span<const double> hswidth;
    double rhythm = 7.0; // periods per house, > 0
    double auslfaktor = 1.0; // years per unit: 1 ("J") or 1/12 ("M")
    QString unit = QStringLiteral("J");
    bool gradProJahr = false; // one degree per year instead of the houses
    int start = 0; // 0-11 cusps 1-12, 12-23 bodies, 24 Lilith
    double degree = -1.0; // >= 0: the age at which this degree is reached
    QDate today; // for dates written without a year
    std::span<const int> aspwert;
    std::span<const double> orbis;
};

struct AgePointResult {
    double age = 0.0; // years
    std::array<double, 4> AuslP {}; // 0 start, 1 forward, 2 backward; 3 unused
    std::array<QString, 4> aktuell; // texts 0-3 of the age-point table
    QString subtitle3; // entry field 19, "Aktuell: " + date
    AspectMatrix auslAsp {};
};

namespace AgePoint {

// The start longitude of a start index (Lilith for 24; others outside 0-24
// start at cusp 1).
double startLongitude(std::span<const double> pl, std::span<const double> hs, double lilith, int start);

// Age in years at which the age point, started at `start`, reaches degree x.
double AlterAusGrad(double x, std::span<const double> hs, std::span<const double> hswidth, std::span<const double> pl,
    double lilith, double rhythm, int start, double auslfaktor, bool gradProJahr);

AgePointResult Calc_Ausl(const AgePointInput& in);

// Applies the selected row of a rhythm list ("  7 J", "  6 M", "  1 G").
void RhythmSel(TriggerState& t, const QStringList& rows, int selected);

// Applies a rhythm popup of the trigger dialog: nothing for a row whose number
// is 0 (false); else RhythmSel, then the chart window's rhythm popup gets the
// row RhPos through `setChartRhythmRow` (its change handler recomputes).
bool RhythmChange(
    TriggerState& t, const QStringList& rows, int selected, const std::function<void(int)>& setChartRhythmRow);

// On the shared state: computes and stores AuslP, aktuell 0-3, field 19 and auslAsp.
void Calc_Ausl(const QString& datum, std::span<const double> bodies, std::span<const double> cusps, double rhythm,
    int start, double degree);

}
