#pragma once
// The derived-chart modes of the chart window: a chart derived from the radix
// (the Septar, the equinox or ingress chart, the chart of a body on an angle)
// shown in the radix's place and the radix brought back.
//
// Each mode is Off, Shown (its chart is in the entry record) or Kept (its
// chart was computed for this radix, the radix is shown again); its flag
// (flg_sept, flg_Aeq, flg_PAx) is true while Shown or Kept. At most one mode is
// Shown: each computation puts the other two out of view. Every computation
// starts from the saved radix copy tmp_Eing; while a derived chart is shown the
// radix also waits in the mode's own copy, and its record number and comment
// state in RxHorRecNr, Rx, RxBBKommValue, written only when the radix leaves
// the screen. A derived chart on show is never a stored chart: record 0, no
// comment.
//
// The controller works on the chart state only. shownChanged() tells the window
// layer to set the mode's toolbar button and menu mark; doing so runs nothing
// here: only press(), release() (a user's click) and the dialogs' commands do.
// A computation that fails shows one message and leaves the chart, the entry
// record and every mode as they were; so does one without a saved radix.
// When a chart of another radix replaces the derived chart on show (the AC
// clock), every mode goes Off and the old radix is not put back. Before each
// computation that changes the chart shown, a comment window on it finishes
// with it (chartEvents().chartLeaving()), and its edits stay with the radix;
// a comment window that keeps the chart (its save dialog cancelled) leaves
// everything as it is.

#include "core/ChartState.h"
#include "derived/EngineMoment.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

enum class DerivedMode { Septar = 0, Aequinox = 1, PlMC = 2 };

class DerivedModes : public QObject {
    Q_OBJECT
public:
    // What the computations run; tests put fakes in.
    struct Runners {
        std::function<QString(const QString&)> swetest; // Java::CallAndGetSwetestResult1
        std::function<QString(const QString&)> transits; // Java::CallAndGetTransitsResult1
        std::function<bool(bool)> compute; // Module1::ShellAntwort(newUT)
        std::function<void()> stopClock; // stops a running AC clock
        std::function<void()> calcAktp; // the chart window's age point of the chart shown
    };
    // Messages of a computation that cannot go on.
    static QString badRadixDateText(); // "Das Radix-Datum konnte nicht korrekt verwendet werden."
    static QString noEventText(); // "Kein Ereignis gefunden."

    explicit DerivedModes(QObject* parent = nullptr);
    void setRunners(Runners runners);

    bool isShown(DerivedMode mode) const { return m_shown[index(mode)]; }
    // The mode's flag: Shown or Kept.
    static bool flag(DerivedMode mode);
    // A derived chart is in the entry record.
    bool derivedOnShow() const;
    // The saved radix copy holds a chart (field 1 not empty): the modes can run.
    static bool radixAvailable();

    // A user's click on the mode's toolbar button: press when it is not shown,
    // else release.
    void click(DerivedMode mode);
    // Press: the derived chart computed with the choices last made. Release:
    // the radix back with its record number and comment state. The mode's
    // dialog cancelled: the mode Off; a derived chart on show gives way to the
    // radix as on a release. Each leaves everything as it is when the words
    // of a comment window on the chart shown stay unstored ("Abbruch" in the
    // save dialog it offers).
    bool press(DerivedMode mode);
    void release(DerivedMode mode);
    void cancel(DerivedMode mode);

    // The Septar chart of the Septar number septNrStr (empty: "10").
    bool SelSept();
    // The equinox or ingress chart of AequPl, AequKl, AequJr (empty: the
    // radix's year, which is kept there).
    bool SelAequinox();
    // The body-on-angle chart: body row 0..11, angle 0 AC, 1 MC, 2 DC, 3 IC.
    bool SelPlMC(int body, int angle);

    // Working values of the Septar computation: the Sun's radix longitude as
    // written into the command, the start date last built, the last reply.
    QString septbase;
    QString startDatum;
    QString antwortStr;

    // The radix state kept while a derived chart is shown.
    qint64 RxHorRecNr = 0;
    bool Rx = false;
    bool RxBBKommValue = false;

signals:
    // The mode's button and menu mark follow `shown`; the markers and buttons
    // follow the flags on the next redraw.
    void shownChanged(DerivedMode mode, bool shown);
    // radixAvailable() may have changed.
    void availabilityChanged(bool available);

private:
    static size_t index(DerivedMode m) { return size_t(m); }
    // Everything a computation may change, to put back when it fails.
    struct Snapshot {
        EntryState entry;
        ChartResults chart;
        ModeFlags mode;
        DerivedParams derived;
        TriggerState trigger;
        std::array<bool, 3> shown {};
        qint64 rxHorRecNr = 0;
        bool rx = false;
        bool rxBBKommValue = false;
    };
    Snapshot snapshot() const;
    void rollback(const Snapshot& s);
    void setShown(DerivedMode mode, bool shown);
    void showOnly(DerivedMode mode);
    // chartChanged: the derived chart on show gave way to a chart of another
    // radix; every mode Off.
    void radixReplaced();
    // Before a derived chart or the radix takes the place of the chart shown:
    // chartEvents().chartLeaving(), then the radix copy takes the comment of
    // the radix on show. False when a window kept the chart (its save dialog
    // cancelled): nothing changes.
    bool leaveChart();
    // Before a derived chart replaces the radix: the radix's record number and
    // comment state aside (only while the radix is on show), then record 0,
    // the comment off and the entry marked as another chart.
    void leaveRadix();
    void stopClock();
    void finishShown();
    // The radix in the entry record is shown again, another chart than the
    // one on show: its record number and comment state back, kind "Ra",
    // computed (newUT: universal time from its zone anew).
    void radixBack(bool newUT);
    void allOff();
    // Before the Septar chart is computed: the rhythm of the chart window's
    // popup (unless its number is 0) and the trigger table for the Septar's
    // date from the radix's bodies and cusps, whether the age point is shown
    // or not (shown, it is computed again for the Septar chart afterwards).
    void septarTriggers();
    // The chart computed with the engine's moment, Flg_Jul cleared meanwhile:
    // the transits engine writes Gregorian dates after 1582.
    bool computeFromTransitMoment();

    Runners m_run;
    std::array<bool, 3> m_shown {};
    EingRecord m_radix; // the radix copy the derived chart on show was computed from
    bool m_lastAvailable = false;
};
