#pragma once
// The AC clock: the chart of the present moment at the home place
// (m1().tables.Acuhr: 1 place, 2 latitude, 3 longitude, 4 country, 6 zone name),
// renewed every 4000 ms while it runs. The chart window reflects the clock's
// state through AcClockView; the clock owns its timer.

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

class AcClockView {
public:
    virtual ~AcClockView() = default;
    // Horoskop.Horoskop(): makes and opens the chart window when it is missing.
    virtual void ensureChartWindow() = 0;
    virtual void setAcButtonPressed(bool pressed) = 0; // BBACUhr
    virtual void setAspectButtonEnabled(bool enabled) = 0; // BBaL
    virtual void setRRButtonEnabled(bool enabled) = 0; // BBRR
    virtual void setRunningPointButtonEnabled(bool enabled) = 0; // BBLP
    virtual void enableAllButtons() = 0; // Horoskop.EnableAllBBs
    virtual void clearMenuCheck() = 0; // check mark of ExtrasACUhr
    virtual void closeCommentWindow() = 0; // called only while slot 4 is open
    virtual void closeTriggerDialog() = 0; // called only while slot 17 is open
    virtual void redraw() = 0; // Horoskop.ZeigeHoroskop
};

// Fills the entry record for the present moment `nowUtc` seen at the home
// place: fields 1-8, 10-13, 16 and 20. Gregorian calendar.
void fillPresentMoment(const QDateTime& nowUtc);

// The moment `nowUtc` as the home place's clocks show it: in the zone of its
// zone name, whatever zone the computer is set to (the computer's own when
// the name is unknown).
QDateTime homeClockTime(const QDateTime& nowUtc);

// The zone text ("CET -1", "CEST -2") the home place's zone name has at the
// local date ("dd.MM.yyyy") and time ("hh:mm:ss") there; empty after its
// message when the name is unknown or the time does not exist there.
QString homeZoneText(const QString& date, const QString& time);

class AcClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 4000;

    explicit AcClock(QObject* parent = nullptr);

    void setView(AcClockView* view) { m_view = view; }
    // The present moment in UTC; the system clock unless a test sets another.
    void setClock(std::function<QDateTime()> nowUtc) { m_now = std::move(nowUtc); }
    void setInterval(int ms) { m_timer.setInterval(ms); }

    // Starts the clock when it is stopped, then computes the chart of the
    // present moment (Module1.RunACUhr). Nothing while a run of the clock is
    // still going, nor when the chart shown stays: words typed in its comment
    // window whose save dialog was cancelled. A failed run (the engine timed out or gave no usable
    // reply) stops the clock after its one message, so a broken engine costs
    // one wait.
    void RunACUhr();
    // A tick of the timer: RunACUhr, unless the chart must stand still now
    // (ChartTimers::mayWriteChart).
    void tick();
    // Stops the clock and redraws; the last chart stays (Module1.StopAcUhr).
    void StopAcUhr();

    bool isRunning() const { return m_timer.isActive(); }
    bool isComputing() const { return m_computing; }
    const QTimer& timer() const { return m_timer; }

    // The one clock of the program; make it after the application object.
    static AcClock& instance();

private:
    // Before the clock's moment takes the place of the chart shown: a comment
    // window on it finishes (its save dialog answered) and closes; the chart
    // is another one, not stored, out of comment mode. False when the save
    // dialog's "Abbruch" kept the chart (and the window with its words).
    bool leaveShownChart();

    QTimer m_timer; // ACTimer1
    AcClockView* m_view = nullptr;
    std::function<QDateTime()> m_now;
    bool m_computing = false; // a run of the clock is going on
};
