// The conversions of the chart road on any text and any number: date texts and
// Julian days (both ways), universal time of a zone, time, angle and
// coordinate texts, number texts, the engine's moment text.
//
// Input: lines 0-5 date, time, longitude, latitude, zone, summer hours; line 6
// a number text; the first eight bytes are also read as a raw double (NaN,
// infinities and huge values included).

#include "FuzzInput.h"

#include "core/Calendar.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/EngineCommand.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

// A date written from a Julian day reads back to the same day.
void roundTrip(double jd, bool julian)
{
    const std::optional<JdDate> d = Module1::jdToDate(jd, julian);
    if (!d)
        return;
    if (d->month < 1 || d->month > 12 || d->day < 1 || d->day > 31 || !(d->hour >= 0.0 && d->hour < 24.0))
        FuzzInput::fail("date fields out of range", QString::number(jd, 'g', 17));
    const double back = Module1::Mjdate1(d->day, d->month, d->year, julian, d->hour);
    // Doubles near 1e11 days keep about 1e-5 of a day.
    if (!(std::fabs(back - jd) <= 1e-4 + std::fabs(jd) * 1e-15))
        FuzzInput::fail("Julian day does not come back", QString::number(jd, 'g', 17) + u' ' + QString::number(back, 'g', 17));
}

void numberTexts(double x)
{
    (void)TextHelpers::formatNumber(x, u"+##.####");
    (void)TextHelpers::formatNumber(x, u"-###0.0");
    (void)Module1::RealToTime(x);
    (void)Module1::RealToGeo(x, u"B");
    (void)Module1::RealToGeo(x, u"L");
    for (int mode : {0, 3, 4, 5, 8})
        (void)Module1::RealToGradTK(x, mode);
    roundTrip(x, false);
    roundTrip(x, true);
    (void)Module1::Calc_JD2Date(x);
    (void)Module1::gregorianDayOfJd(x);
    (void)Module1::Trunc(x);
    if (const auto m = EngineCommand::engineMoment(x)) {
        static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d(\\.\\d{1,4})?$"));
        if (!time.match(m->time).hasMatch())
            FuzzInput::fail("engine time text", m->time);
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    resetChartState();
    const QStringList l = FuzzInput::lines(data, size, 7);

    double raw = 0.0;
    if (size >= sizeof raw)
        std::memcpy(&raw, data, sizeof raw);
    numberTexts(raw);
    const double number = TextHelpers::leadingNumber(l[6]);
    numberTexts(number);
    (void)TextHelpers::leadingInt(l[6]);

    const QString& date = l[0];
    (void)Module1::parseDateText(date);
    bool julian = false;
    if (const auto jd = Module1::julianDay(date, Module1::TimeStrToReal(l[1]), CalendarMode::Auto, &julian))
        roundTrip(*jd, julian);
    (void)Module1::Calc_JD(date, number);
    (void)Module1::DateFromAge(date, number);
    (void)Module1::DateFromAge(date, raw);
    (void)Module1::AlterAusDatum(date, l[1], l[6], QDate(2020, 1, 1));
    (void)Module1::GeoToReal(l[2]);
    (void)Module1::GradStrToReal(l[3]);

    UTInput in;
    in.date = date;
    in.time = l[1];
    in.longitude = l[2];
    in.latitude = l[3];
    in.zone = l[4];
    in.summer = l[5];
    const UTResult r = Module1::computeUniversalTime(in);
    if (r.ok) {
        static const QRegularExpression time(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
        if (!time.match(r.utTime).hasMatch())
            FuzzInput::fail("UT text", r.utTime);
        if (std::fabs(r.offset) > 2.0 * Module1::kMaxZoneHours)
            FuzzInput::fail("zone offset beyond any zone", QString::number(r.offset));
    } else if (r.error.isEmpty()) {
        FuzzInput::fail("refusal without a message", in.zone);
    }
    return 0;
}
