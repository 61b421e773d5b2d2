#include "engine/AcClock.h"

#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/ChartTimers.h"
#include "core/EntryRecord.h"
#include "core/LongWork.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/ChartComputation.h"

#include <QCoreApplication>
#include <QTimeZone>

QDateTime homeClockTime(const QDateTime& nowUtc)
{
    const QTimeZone zone(m1().tables.Acuhr.value(6).trimmed().toUtf8());
    return zone.isValid() ? nowUtc.toTimeZone(zone) : nowUtc.toLocalTime();
}

QString homeZoneText(const QString& date, const QString& time)
{
    const QStringList& home = m1().tables.Acuhr;
    return Module1::Get_TZAbbriviation(home.value(6), date, time, home.value(4), home.value(3), home.value(2));
}

void fillPresentMoment(const QDateTime& nowUtc)
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    const QStringList& home = s.tables.Acuhr;
    const QDateTime local = homeClockTime(nowUtc);
    const QDate d = local.date();
    const QTime t = local.time();
    // Today is a Gregorian date of our era.
    s.entry.Flg_Jul = false;
    s.entry.Flg_BC = false;

    e[EingField::VorName] = QStringLiteral("AC-Uhr");
    e[EingField::NachName].clear();
    e[EingField::GebDatum] = TextHelpers::formatNumber(d.day(), u"00") + u'.'
        + TextHelpers::formatNumber(d.month(), u"00") + u'.' + TextHelpers::formatNumber(d.year(), u"-0000");
    e[EingField::GebZeit] = TextHelpers::formatNumber(t.hour(), u"00") + u':'
        + TextHelpers::formatNumber(t.minute(), u"00") + u':' + TextHelpers::formatNumber(t.second(), u"00");
    e[EingField::OrtName] = home.value(1);
    e[EingField::OrtBreite] = home.value(2);
    e[EingField::OrtLaenge] = home.value(3);
    e[EingField::Land] = home.value(4);
    e[EingField::ZZ] = homeZoneText(e[EingField::GebDatum], e[EingField::GebZeit]);
    e[EingField::UTDatum].clear();
    e[EingField::SZ].clear(); // the zone text holds the summer time already
    e[EingField::HTitel] = QStringLiteral("AC-Uhr");
    e[EingField::Kommentar].clear();
    s.entry.HorRecNr = 0;
    if (const auto ut = Module1::Calc_UT(e[EingField::GebDatum]))
        e[EingField::UTZeit] = *ut;
}

AcClock::AcClock(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kIntervalMs);
    m_timer.setSingleShot(false);
    // A tick while the program waits for a question, a modal window or other
    // work is left out: the code that waits goes on with the chart it waits for.
    connect(&m_timer, &QTimer::timeout, this, &AcClock::tick);
    m_now = [] { return QDateTime::currentDateTimeUtc(); };
}

AcClock& AcClock::instance()
{
    // Owned by the application object, so its timer ends with the event loop.
    static AcClock* clock = new AcClock(QCoreApplication::instance());
    return *clock;
}

void AcClock::tick()
{
    if (ChartTimers::mayWriteChart())
        RunACUhr();
}

bool AcClock::leaveShownChart()
{
    ChartState& s = m1();
    // An edited comment goes back into the chart that is shown, and the save
    // dialog offered for that chart is answered, before the clock's chart
    // takes the record's place; its "Abbruch" keeps the chart. A comment
    // window still open then edits a file's record in the birth-data window:
    // it gives its edits to that record.
    if (!chartEvents().mayLeaveChart())
        return false;
    if (m_view && s.windows.isOpen(WindowSlot::Kommentar))
        m_view->closeCommentWindow();
    s.entry.HorRecNr = 0;
    markAnotherChart(s.entry);
    s.mode.Flg_Komment = false;
    return true;
}

void AcClock::RunACUhr()
{
    // A tick (or a click) while the engine is still being waited for, or
    // while other work holds the windows, starts no second run.
    if (m_computing || LongWork::waiting())
        return;
    m_computing = true;
    ChartState& s = m1();
    if (!s.mode.Flg_ACUhr) {
        // The chart window first: making it may stop the clock (its search
        // button does), which must not keep the clock from ticking.
        if (m_view)
            m_view->ensureChartWindow();
        if (!leaveShownChart()) {
            // The chart stays, and the clock with it stands.
            m_computing = false;
            if (m_view)
                m_view->setAcButtonPressed(false);
            return;
        }
        s.mode.Timerflag = 2;
        m_timer.start();
        if (m_view) {
            m_view->setAcButtonPressed(true);
            m_view->setAspectButtonEnabled(false);
            m_view->setRRButtonEnabled(false);
            m_view->setRunningPointButtonEnabled(false);
        }
        s.mode.Flg_ACUhr = true;
        if (m_view && s.windows.isOpen(WindowSlot::Ausloesungen))
            m_view->closeTriggerDialog();
    } else if (s.entry.HorRecNr != 0) {
        // The moment shown was stored meanwhile ("Sichern" while the clock
        // runs). While its comment window is open the stored moment stays
        // shown, so the words typed there end in that record and never in
        // the next moment's; the clock goes on once the window has closed
        // (asking for its words as any close does). Without that window the
        // moment goes as a stored chart goes when the clock starts.
        if (s.windows.isOpen(WindowSlot::Kommentar) || !leaveShownChart()) {
            m_computing = false;
            return;
        }
    }
    // Taken once the comment's save dialog is answered.
    fillPresentMoment(m_now());
    Module1::EingToTmp();
    const bool computed = Module1::ShellAntwort(true);
    m_computing = false;
    // The failure has shown its one message (a run ended with "Abbruch" none);
    // without the stop, the next tick would wait for the same broken engine
    // again. The released button shows that the clock stands.
    if (!computed && s.mode.Flg_ACUhr)
        StopAcUhr();
}

void AcClock::StopAcUhr()
{
    ChartState& s = m1();
    s.mode.Timerflag = 0;
    m_timer.stop();
    if (m_view) {
        m_view->enableAllButtons();
        m_view->setAcButtonPressed(false);
        m_view->setAspectButtonEnabled(false);
        m_view->setRunningPointButtonEnabled(true);
        m_view->clearMenuCheck();
    }
    s.mode.Flg_ACUhr = false;
    if (m_view)
        m_view->redraw();
}
