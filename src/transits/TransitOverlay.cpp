#include "transits/TransitOverlay.h"

#include "core/Calendar.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"

namespace TransitOverlay {

namespace {

QString twoDigits(int n)
{
    return TextHelpers::formatNumber(n, u"00");
}

QString dateText(const QDate& d)
{
    return Module1::formatDate(d.day(), d.month(), d.year());
}

QString timeText(const QTime& t)
{
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

// Runs the chart computation for the overlay with the engine moment
// `utDate` at the UT of field 13, then puts the radix back. `localDate` and
// `localTime` are what the overlay's record shows.
bool run(const QString& utDate, const QString& localDate, const QString localTime)
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    e[EingField::Subtitle2] = subtitle(localDate);
    s.mode.Flg_Trans = true;
    s.mode.flg_TrWait = false;
    s.mode.flg_ShowActTr = true;
    s.mode.flg_TrNeu = true;
    // The moment's date is read in its own calendar, not the radix's.
    s.entry.Flg_Jul = false;
    e[EingField::GebDatum] = utDate;
    e[EingField::UTDatum].clear();
    const bool ok = Module1::ShellAntwort(false, Module1::ChartRun::TransitMoment);
    if (ok) {
        s.entry.TrEing[EingField::GebDatum] = localDate;
        s.entry.TrEing[EingField::GebZeit] = localTime;
    }
    Module1::TmpT2Eing();
    s.mode.flg_TrNeu = false;
    if (!ok) {
        s.mode.Flg_Trans = false;
        s.mode.flg_ShowActTr = false;
    }
    return ok;
}

}

QString subtitle(const QString& date)
{
    return QStringLiteral("Transite: ") + date;
}

QString normaliseDate(const QString& date)
{
    const std::optional<double> jd = Module1::julianDay(date, 0.0, CalendarMode::Gregorian);
    if (!jd)
        return QString();
    const std::optional<JdDate> d = Module1::jdToDate(*jd);
    return d ? Module1::formatDate(d->day, d->month, d->year) : QString();
}

bool fromNow(const QDateTime& nowUtc)
{
    ChartState& s = m1();
    const QStringList& home = s.tables.Acuhr;
    const QDateTime utc = nowUtc.toUTC();
    // The wall clock of the AC-clock place on that day, summer or winter.
    const QDateTime wall = homeClockTime(utc);

    Module1::EingToTmpT();
    EingRecord& e = s.entry.Eing;
    const QString localDate = dateText(wall.date());
    const QString localTime = timeText(wall.time());
    e[EingField::GebZeit] = localTime;
    e[EingField::OrtBreite] = home.value(2);
    e[EingField::OrtLaenge] = home.value(3);
    e[EingField::Land] = home.value(4);
    e[EingField::ZZ] = homeZoneText(localDate, localTime);
    e[EingField::SZ].clear();
    e[EingField::UTZeit] = timeText(utc.time());
    return run(dateText(utc.date()), localDate, localTime);
}

bool fromDate(const QString& date, const QString& time, QString* normalised)
{
    ChartState& s = m1();
    const QString day = normaliseDate(date);
    if (day.isEmpty()) {
        MessageSink::show(QStringLiteral("Fehlerhaftes Datum."));
        return false;
    }
    if (normalised)
        *normalised = day;
    const QStringList& home = s.tables.Acuhr;
    EingRecord& e = s.entry.Eing;

    QString utDate = day;
    QString utTime = e[EingField::UTZeit]; // an empty time keeps the chart's UT of day
    QString zone;
    if (!time.trimmed().isEmpty()) {
        // The time on the AC-clock place's clocks of that day, summer or
        // winter; a time the clocks skipped has shown its message.
        zone = homeZoneText(day, time);
        if (zone.isEmpty())
            return false;
        UTInput in;
        in.date = day;
        in.time = time;
        in.latitude = home.value(2);
        in.longitude = home.value(3);
        in.zone = zone;
        in.gregorianOnly = true;
        const UTResult ut = Module1::computeUniversalTime(in);
        if (!ut.ok) {
            MessageSink::show(ut.error.isEmpty() ? QStringLiteral("Fehlerhaftes Datum.") : ut.error);
            return false;
        }
        utDate = Module1::formatDate(ut.utParts.day, ut.utParts.month, ut.utParts.year);
        utTime = ut.utTime;
    }

    Module1::EingToTmpT();
    e[EingField::GebZeit] = time;
    e[EingField::Land] = home.value(4);
    e[EingField::ZZ] = zone;
    e[EingField::SZ].clear();
    e[EingField::UTZeit] = utTime;
    return run(utDate, day, time);
}

void awaitStoredChart()
{
    ModeFlags& m = m1().mode;
    m.flg_TrNeu = true;
    m.Flg_Trans = true;
    m.flg_TrWait = true; // no overlay drawn until the list loads a row
    m.flg_ShowActTr = false;
    m.flg_ShowHorTr = true;
}

void cancel()
{
    ModeFlags& m = m1().mode;
    m.flg_TrNeu = true;
    m.Flg_Trans = false;
    m.flg_TrWait = false;
    m.flg_ShowHorTr = false;
}

}
