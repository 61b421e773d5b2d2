/*
 * Runs the three derived charts: the Septar, the equinox or ingress chart and the body-on-angle
 * chart. Each Sel function checks for a radix and asks to leave the chart, takes a Snapshot,
 * rebuilds the entry from the radix copy, asks an engine runner for the event's moment, writes it
 * into the entry, marks its mode shown and recomputes the chart; any failure after the snapshot
 * calls rollback. release and cancel bring the radix back from a copy through radixBack. m_shown
 * tracks which mode is on show, and the chart events turn the modes off when the radix is
 * replaced.
 */
#include "derived/DerivedModes.h"

#include "core/Calendar.h"
#include "core/ChartEvents.h"
#include "core/Conversions.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "derived/AequinoxChart.h"
#include "derived/BodyOnAngle.h"
#include "derived/SeptarChart.h"
#include "engine/AcClock.h"
#include "engine/AgePoint.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"

#include <algorithm>
#include <cmath>

QString DerivedModes::badRadixDateText()
{
    return QStringLiteral("Das Radix-Datum konnte nicht korrekt verwendet werden.");
}

QString DerivedModes::noEventText()
{
    return QStringLiteral("Kein Ereignis gefunden.");
}

DerivedModes::DerivedModes(QObject* parent)
    : QObject(parent)
{
    // Empty runners get the defaults for swetest, transits, compute and stopClock; calcAktp gets
    // no default, so finishShown skips it unless a caller supplies one.
    setRunners({});
    // Seeded here so that availabilityChanged fires only on a real change and never for the first
    // event.
    m_lastAvailable = radixAvailable();
    // A new radix (entered, loaded, cleared): every mode Off.
    connect(&chartEvents(), &ChartEvents::derivedChartsCleared, this, &DerivedModes::allOff);
    const auto availability = [this] {
        const bool now = radixAvailable();
        if (now != m_lastAvailable) {
            m_lastAvailable = now;
            emit availabilityChanged(now);
        }
    };
    // Connected before radixReplaced on the same signal, so Qt runs the availability check first.
    connect(&chartEvents(), &ChartEvents::chartChanged, this, availability);
    connect(&chartEvents(), &ChartEvents::derivedChartsCleared, this, availability);
    connect(&chartEvents(), &ChartEvents::chartChanged, this, &DerivedModes::radixReplaced);
}

void DerivedModes::radixReplaced()
{
    // A chart of another radix (the AC clock's) took the derived chart's
    // place: the derived charts belong to the old radix, and neither a
    // release nor a dialog's "Abbruch" puts that radix back over the new one.
    ChartState& s = m1();
    // m_radix is the radix copy saved by showOnly; while tmp_Eing still equals it, the chart
    // change came from the derived chart itself and nothing is turned off.
    if (!derivedOnShow() || s.entry.tmp_Eing == m_radix)
        return;
    s.mode.flg_sept = false;
    s.mode.flg_Aeq = false;
    s.mode.flg_PAx = false;
    allOff();
    // Only the flags and shown marks change and nothing is recomputed, so a display signal is
    // enough.
    emit chartEvents().displayChanged();
}

void DerivedModes::setRunners(Runners runners)
{
    m_run = std::move(runners);
    // Each empty member is filled on its own, so a caller can replace some runners and keep the
    // default for the rest.
    if (!m_run.swetest)
        m_run.swetest = [](const QString& a) { return Java::CallAndGetSwetestResult1(a); };
    if (!m_run.transits)
        m_run.transits = [](const QString& a) { return Java::CallAndGetTransitsResult1(a); };
    if (!m_run.compute)
        m_run.compute = [](bool newUT) { return Module1::ShellAntwort(newUT); };
    if (!m_run.stopClock)
        m_run.stopClock = [] {
            // The clock is stopped when either the flag or the clock says it runs; the flag is
            // cleared in both cases.
            if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
                AcClock::instance().StopAcUhr();
            m1().mode.Flg_ACUhr = false;
        };
}

bool DerivedModes::flag(DerivedMode mode)
{
    const ModeFlags& f = m1().mode;
    switch (mode) {
    case DerivedMode::Septar:
        return f.flg_sept;
    case DerivedMode::Aequinox:
        return f.flg_Aeq;
    case DerivedMode::PlMC:
        return f.flg_PAx;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

bool DerivedModes::derivedOnShow() const
{
    return m_shown[0] || m_shown[1] || m_shown[2];
}

bool DerivedModes::radixAvailable()
{
    // A radix counts as present when the first-name field of the radix copy is not blank.
    return !m1().entry.tmp_Eing[EingField::VorName].trimmed().isEmpty();
}

DerivedModes::Snapshot DerivedModes::snapshot() const
{
    const ChartState& s = m1();
    // Besides the chart state, the shown marks and the three globals saved by leaveRadix go into
    // the snapshot, because leaveRadix and showOnly change them.
    return Snapshot {s.entry, s.chart, s.mode, s.derived, s.trigger, m_shown, RxHorRecNr, Rx, RxBBKommValue};
}

void DerivedModes::rollback(const Snapshot& snap)
{
    ChartState& s = m1();
    // Compared before the restore: a different engine reply or entry means the chart was
    // recomputed and needs a full redraw, otherwise a display signal is enough.
    const bool recomputed = s.chart.HTTPantwort != snap.chart.HTTPantwort || s.entry.Eing != snap.entry.Eing;
    s.entry = snap.entry;
    s.chart = snap.chart;
    // The clock stopped by the computation stays stopped.
    const bool clock = s.mode.Flg_ACUhr;
    const int timer = s.mode.Timerflag;
    s.mode = snap.mode;
    s.mode.Flg_ACUhr = clock;
    s.mode.Timerflag = timer;
    s.derived = snap.derived;
    s.trigger = snap.trigger;
    RxHorRecNr = snap.rxHorRecNr;
    Rx = snap.rx;
    RxBBKommValue = snap.rxBBKommValue;
    // setShown emits shownChanged only for the marks that differ from the snapshot.
    for (DerivedMode m : {DerivedMode::Septar, DerivedMode::Aequinox, DerivedMode::PlMC})
        setShown(m, snap.shown[index(m)]);
    if (recomputed)
        ChartEngine::redraw();
    else
        emit chartEvents().displayChanged();
}

void DerivedModes::setShown(DerivedMode mode, bool shown)
{
    if (m_shown[index(mode)] == shown)
        return;
    m_shown[index(mode)] = shown;
    emit shownChanged(mode, shown);
}

void DerivedModes::showOnly(DerivedMode mode)
{
    // Remembered so that radixReplaced can tell this chart's own changes from a new radix.
    m_radix = m1().entry.tmp_Eing;
    for (DerivedMode m : {DerivedMode::Septar, DerivedMode::Aequinox, DerivedMode::PlMC})
        setShown(m, m == mode);
}

bool DerivedModes::leaveChart()
{
    // Any window can refuse the leave; the caller then changes nothing.
    if (!chartEvents().mayLeaveChart())
        return false;
    // The radix on show keeps the comment a comment window left in it: the
    // derived charts start from the radix copy, and the radix comes back
    // from there.
    ChartState& s = m1();
    if (!derivedOnShow())
        s.entry.tmp_Eing[EingField::Kommentar] = s.entry.Eing[EingField::Kommentar];
    return true;
}

void DerivedModes::leaveRadix()
{
    ChartState& s = m1();
    // Saved only when leaving the radix itself: going from one derived chart to another keeps the
    // radix's values saved at the first step.
    if (!derivedOnShow()) {
        RxHorRecNr = s.entry.HorRecNr;
        Rx = s.mode.Flg_Komment;
        RxBBKommValue = s.windows.isOpen(WindowSlot::Kommentar);
    }
    s.entry.HorRecNr = 0;
    s.mode.Flg_Komment = false;
    // The derived chart has no record number and no comment.
    markAnotherChart(s.entry);
}

void DerivedModes::stopClock()
{
    if (m_run.stopClock)
        m_run.stopClock();
}

void DerivedModes::finishShown()
{
    // The trigger computation runs only when its flag is set and a runner is given.
    if (m1().trigger.Flg_Aktp && m_run.calcAktp)
        m_run.calcAktp();
    ChartEngine::redraw();
}

// Puts back the record number and comment flag that leaveRadix saved, marks the chart as a radix
// ("Ra") and recomputes it; newUT is passed on to the compute runner.
void DerivedModes::radixBack(bool newUT)
{
    ChartState& s = m1();
    s.entry.HorRecNr = RxHorRecNr;
    s.mode.Flg_Komment = Rx;
    s.entry.HorArt = QStringLiteral("Ra");
    markAnotherChart(s.entry);
    m_run.compute(newUT);
    finishShown();
}

void DerivedModes::click(DerivedMode mode)
{
    if (isShown(mode))
        release(mode);
    else
        press(mode);
}

bool DerivedModes::press(DerivedMode mode)
{
    const DerivedParams& d = m1().derived;
    switch (mode) {
    case DerivedMode::Septar:
        return SelSept();
    case DerivedMode::Aequinox:
        return SelAequinox();
    case DerivedMode::PlMC:
        // The body-on-angle chart is chosen from the body and angle stored with the derived
        // parameters.
        return SelPlMC(d.sel_P, d.sel_M);
    }
    return false;
}

void DerivedModes::release(DerivedMode mode)
{
    // Nothing happens when the mode is not on show or when the chart may not be left.
    if (!isShown(mode) || !leaveChart())
        return;
    ChartState& s = m1();
    const EingRecord& copy = mode == DerivedMode::Septar ? s.entry.TmpS_Eing
        : mode == DerivedMode::Aequinox                  ? s.entry.tmpA_Eing
                                                         : s.entry.tmpP_Eing;
    // The mode's copy holds the radix; an emptied one never replaces the chart.
    if (!copy[EingField::VorName].trimmed().isEmpty()) {
        if (mode == DerivedMode::Septar)
            Module1::TmpS2Eing();
        else if (mode == DerivedMode::Aequinox)
            Module1::TmpA2Eing();
        else
            Module1::TmpP2Eing();
    } else if (radixAvailable()) {
        // With an empty mode copy, the general radix copy is used, and only when it holds a radix.
        Module1::Tmp2Eing();
    }
    setShown(mode, false);
    // The body-on-angle chart may have changed the zone text: universal time
    // from the radix's zone again.
    radixBack(mode == DerivedMode::PlMC);
}

void DerivedModes::cancel(DerivedMode mode)
{
    // The derived chart on show stays, its mode with it, while a window
    // working on it keeps it.
    if (derivedOnShow() && !leaveChart())
        return;
    ChartState& s = m1();
    switch (mode) {
    case DerivedMode::Septar:
        s.mode.flg_sept = false;
        break;
    case DerivedMode::Aequinox:
        s.mode.flg_Aeq = false;
        break;
    case DerivedMode::PlMC:
        s.mode.flg_PAx = false;
        break;
    }
    if (!derivedOnShow()) {
        // The radix is on show: only the mode goes.
        emit chartEvents().displayChanged();
        return;
    }
    // The derived chart on show goes, whichever mode it belongs to.
    allOff();
    if (radixAvailable())
        Module1::Tmp2Eing();
    radixBack(false);
}

void DerivedModes::allOff()
{
    for (DerivedMode m : {DerivedMode::Septar, DerivedMode::Aequinox, DerivedMode::PlMC})
        setShown(m, false);
}

bool DerivedModes::SelPlMC(int body, int angle)
{
    // Rows 0..11 of plzt and the four angles; anything else is refused without a message.
    if (body < 0 || body > 11 || angle < 0 || angle > 3)
        return false;
    if (!radixAvailable()) {
        MessageSink::show(badRadixDateText());
        return false;
    }
    if (!leaveChart())
        return false;
    const Snapshot before = snapshot();
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    // Order matters: the radix is copied into Eing, the clock stops, that radix is saved as the
    // mode's copy, and only then are the radix values saved and the entry marked as another chart.
    Module1::Tmp2Eing();
    stopClock();
    Module1::EingToTmpP();
    leaveRadix();
    s.mode.flg_PAx = true;
    // Row name, a blank and the angle: body row 0 with angle 1 gives the row-0 name followed by "
    // MC".
    s.entry.HorArt = s.tables.plzt.value(body) + QLatin1Char(' ') + BodyOnAngle::angleName(angle);
    e[EingField::HTitel] = s.entry.HorArt;

    // The Sun on the meridian needs no search: noon or midnight in local true time ("WOZ"), no
    // summer time.
    if (BodyOnAngle::sunOnMeridian(body, angle)) {
        e[EingField::GebZeit] = angle == BodyOnAngle::MC ? QStringLiteral("12:00:00") : QStringLiteral("00:00:00");
        e[EingField::ZZ] = QStringLiteral("WOZ");
        e[EingField::SZ] = QStringLiteral("0");
    } else if (BodyOnAngle::searched(body)) {
        const QString date = e[EingField::GebDatum];
        // The calendar in which the chart computation reads the radix date
        // (Calc_JD's rule): the engine searches from that day and answers in
        // that calendar, and the chart reads the answer in it again.
        const CalendarMode mode = s.mode.flg_Aeq ? CalendarMode::Gregorian
            : s.entry.Flg_Jul                    ? CalendarMode::Julian
                                                 : CalendarMode::Auto;
        bool julian = false;
        // julianDay reports through julian which calendar it used for the date; engineDate then
        // writes the date in that calendar.
        const bool readable = Module1::julianDay(date, 0.0, mode, &julian).has_value();
        const std::optional<QString> from = BodyOnAngle::engineDate(date, julian);
        if (!readable || !from) {
            rollback(before);
            MessageSink::show(badRadixDateText());
            return false;
        }
        const QString cmd = BodyOnAngle::command(body, angle, *from, Module1::GeoToReal(e[EingField::OrtLaenge]),
            Module1::GeoToReal(e[EingField::OrtBreite]));
        const QString reply = m_run.swetest(cmd);
        // An empty reply means the runner failed.
        if (reply.isEmpty()) {
            // The runner has shown its message.
            rollback(before);
            return false;
        }
        const std::optional<EngineMoment> m = BodyOnAngle::readReply(reply, angle);
        if (!m) {
            rollback(before);
            MessageSink::show(noEventText());
            return false;
        }
        // A Julian date keeps the radix's " jul" mark, and gets it after the
        // reform, where a date without it would be read as Gregorian.
        const DateFields radix = Module1::parseDateText(date);
        const DateFields event = Module1::parseDateText(m->date);
        // Example: a Julian date without the mark whose event falls before the reform gets no
        // mark; an event after the reform gets " jul", since without it the date would be read as
        // Gregorian.
        const bool mark = julian && (radix.julMark || !Module1::isBeforeReform(event.day, event.month, event.year));
        e[EingField::GebDatum] = mark ? m->date + QStringLiteral(" jul") : m->date;
        e[EingField::GebZeit] = m->time;
        e[EingField::SZ] = QStringLiteral("0");
        e[EingField::ZZ] = QStringLiteral("UT 0");
    }
    showOnly(DerivedMode::PlMC);
    // newUT true: universal time is taken from the "UT 0" zone written above.
    if (!m_run.compute(true)) {
        rollback(before);
        return false;
    }
    finishShown();
    return true;
}

bool DerivedModes::computeFromTransitMoment()
{
    ChartState& s = m1();
    const bool julian = s.entry.Flg_Jul;
    // The computation runs with the Julian flag off, and the radix's flag is put back afterwards,
    // whether or not the computation succeeded.
    s.entry.Flg_Jul = false;
    const bool ok = m_run.compute(true);
    s.entry.Flg_Jul = julian;
    return ok;
}

bool DerivedModes::SelSept()
{
    if (!radixAvailable()) {
        MessageSink::show(badRadixDateText());
        return false;
    }
    if (!leaveChart())
        return false;
    const Snapshot before = snapshot();
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    stopClock();
    // Always from the radix, also while another derived chart is on show.
    Module1::Tmp2Eing();
    // The radix is computed first because the Septar base is the longitude in pl[0] of that chart.
    if (!m_run.compute(false)) {
        rollback(before);
        return false;
    }
    // A blank Septar number becomes "10".
    if (s.derived.septNrStr.trimmed().isEmpty())
        s.derived.septNrStr = QStringLiteral("10");
    // septbase and startDatum are globals; fail puts their earlier values back.
    const QString oldBase = septbase;
    const QString oldStart = startDatum;
    septbase = SeptarChart::longitudeText(s.chart.pl[0]);
    Module1::EingToTmpS();
    const std::optional<double> n = SeptarChart::number(s.derived.septNrStr);
    const std::optional<QString> start
        = SeptarChart::startDate(e[EingField::GebDatum], n.value_or(TextHelpers::leadingNumber(s.derived.septNrStr)));
    // Every failure below goes through here: it restores the globals, rolls the state back, and
    // shows the message unless it is empty.
    const auto fail = [&](const QString& message) {
        septbase = oldBase;
        startDatum = oldStart;
        rollback(before);
        if (!message.isEmpty())
            MessageSink::show(message);
        return false;
    };
    if (!start)
        return fail(badRadixDateText());
    startDatum = *start;
    antwortStr = m_run.transits(SeptarChart::command(septbase, startDatum));
    if (antwortStr.isEmpty())
        return fail(QString()); // the runner has shown its message
    const std::optional<EngineMoment> m = SeptarChart::readReply(antwortStr);
    if (!m)
        return fail(noEventText());

    // Unlike SelPlMC, the radix values are saved only once an event was found; rollback restores
    // them on any later failure.
    leaveRadix();
    s.mode.flg_sept = true;
    e[EingField::GebDatum] = m->date;
    e[EingField::GebZeit] = m->time;
    e[EingField::ZZ] = QStringLiteral("UT 0");
    e[EingField::SZ] = QStringLiteral("0");
    // The trimmed number and ".Septar", for example "10.Septar".
    e[EingField::HTitel] = s.derived.septNrStr.trimmed() + QStringLiteral(".Septar");
    s.entry.HorArt = QStringLiteral("Se");
    s.entry.HTypNr = 4;
    showOnly(DerivedMode::Septar);
    // The triggers are set before the computation, so it works with them.
    septarTriggers();
    if (!computeFromTransitMoment())
        return fail(QString());
    finishShown();
    return true;
}

void DerivedModes::septarTriggers()
{
    ChartState& s = m1();
    TriggerState& t = s.trigger;
    // The row the chart window's rhythm popup shows (a stored row past a
    // shorter list shows the last one).
    if (t.rhList.isEmpty())
        return;
    // A stored row past the list shows the last one: RhPos 7 with 5 rows gives row 4, and a
    // negative RhPos gives row 0.
    const int row = std::clamp(t.RhPos, 0, int(t.rhList.size()) - 1);
    // A row whose leading number is 0 selects no rhythm, and the triggers stay as they are.
    if (TextHelpers::leadingNumber(t.rhList.at(row)) == 0.0)
        return;
    AgePoint::RhythmSel(t, t.rhList, row);
    AgePoint::Calc_Ausl(t.AuslDatum, s.chart.pl, s.chart.Hs, t.rhythmus, int(std::trunc(t.AuslOffs)), -1);
}

bool DerivedModes::SelAequinox()
{
    if (!radixAvailable()) {
        MessageSink::show(badRadixDateText());
        return false;
    }
    ChartState& s = m1();
    DerivedParams& d = s.derived;
    const std::optional<QString> degree = AequinoxChart::degree(d.AequKl);
    const std::optional<QString> year = AequinoxChart::year(d.AequJr);
    // The dialog lets no other choice through.
    if (!degree || !year || AequinoxChart::bodyCode(d.AequPl).isEmpty())
        return false;
    if (!leaveChart())
        return false;
    const Snapshot before = snapshot();
    EingRecord& e = s.entry.Eing;
    Module1::Tmp2Eing();
    // The radix's flags field is decoded before the copy and encoded again after it, so the copy
    // and the entry get flags that EingToTmpA and leaveRadix may have changed.
    s.entry.HFlags = TextHelpers::leadingInt(e[EingField::Flags]);
    Module1::HFlags_Decode(s.entry.HFlags);
    Module1::EingToTmpA(); // also flg_Aeq
    leaveRadix();
    s.entry.HFlags = Module1::HFlags_Encode();
    e[EingField::Flags] = QString::number(s.entry.HFlags);
    stopClock();
    // The radix's year stays the choice: the toolbar computes the same year later.
    d.AequJr = year->isEmpty() ? AequinoxChart::yearOfDate(e[EingField::GebDatum]) : *year;
    const QString reply = m_run.transits(AequinoxChart::command(d.AequPl, *degree, d.AequJr));
    if (reply.isEmpty()) {
        rollback(before);
        return false;
    }
    const std::optional<EngineMoment> m = AequinoxChart::readReply(reply);
    if (!m) {
        rollback(before);
        MessageSink::show(noEventText());
        return false;
    }
    e[EingField::GebDatum] = m->date;
    e[EingField::GebZeit] = m->time;
    e[EingField::ZZ] = QStringLiteral("UT 0");
    e[EingField::SZ] = QStringLiteral("0");
    // Body row 0 is the Sun: "Äquinoktium" with the year; any other body gives "Ingress" with its
    // row name and the degree as typed followed by "º".
    if (d.AequPl == 0) {
        e[EingField::VorName] = QStringLiteral("Äquinoktium");
        e[EingField::NachName] = d.AequJr;
        s.entry.HorArt = QStringLiteral("Ae");
        s.entry.HTypNr = 2;
    } else {
        e[EingField::NachName] = QStringLiteral("Ingress");
        e[EingField::VorName]
            = s.tables.plzt.value(d.AequPl) + QLatin1Char(' ') + d.AequKl.trimmed() + QStringLiteral("º");
        s.entry.HorArt = QStringLiteral("In");
        s.entry.HTypNr = 3;
    }
    e[EingField::HTitel] = e[EingField::VorName];
    showOnly(DerivedMode::Aequinox);
    if (!computeFromTransitMoment()) {
        rollback(before);
        return false;
    }
    finishShown();
    return true;
}
