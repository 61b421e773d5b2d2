#pragma once
// What the windows hear about the shared chart state. One object for the run,
// beside m1(), reached through chartEvents(); it lives on the GUI thread.
//
//   chartChanged()      the chart (entry record, positions, houses) was computed
//                       anew or replaced: windows showing it redraw
//   displayChanged()    a display toggle or setting changed, the chart did not
//   windowOpened(slot)  the window of registry slot `slot` (WindowSlot) opened
//   windowClosed(slot)  it closed (closed by its close box, by the code, or deleted)
//   derivedChartsCleared()  the derived-chart modes (Septar, body on an angle,
//                       equinox, transit marks) were left: their marks go off
//   chartLeaving()      another chart is about to take the chart's place (a
//                       stored chart loaded as the chart, "Berechnen" of the
//                       birth-data window, the AC clock started, a derived chart
//                       shown or the radix back): a window working on the
//                       chart's record finishes with it now, while it is still
//                       shown (a comment window puts its edits into the chart's
//                       comment and has the save dialog answered). The change
//                       goes on once every slot has returned, unless one kept
//                       the chart (keepChart(): the user cancelled that save);
//                       sent through mayLeaveChart(), which tells.
//   storedChartLoading()  a stored horoscope is about to be loaded as the chart
//                       (not as the transit overlay or the comparison chart):
//                       the group-fate windows of the old chart close
//   storedChartLoaded() a stored horoscope was loaded (as the chart, the transit
//                       overlay or the comparison chart; chartChanged came
//                       first): the chart window shows it in front
//   agePointDrawn()     the chart window has drawn the age point on screen (not
//                       on the printer): the group-fate windows follow its texts
//   triggerDatePicked(date, page)  a press on the wheel chose the reference
//                       date of the trigger dialog (open by then); page 0 the
//                       houses, 1 one degree per year
//   storedChartsChanged()  rows of table Horoskope were added, deleted,
//                       edited or renumbered (the table editor, the list's
//                       delete, the save dialog, a backup loaded): a window
//                       that holds their IDs reads them again
//
// Nobody calls a window to redraw it; whoever changes the state emits the signal.

#include <QObject>

class ChartEvents : public QObject {
    Q_OBJECT
public:
    explicit ChartEvents(QObject* parent = nullptr);

    // Sends chartLeaving(); false when a slot kept the chart. The caller then
    // leaves the chart, and what it was about to do, as they are.
    bool mayLeaveChart();
    // From a slot of chartLeaving(): the chart stays.
    void keepChart() { m_kept = true; }

signals:
    void chartChanged();
    void displayChanged();
    void windowOpened(int slot);
    void windowClosed(int slot);
    void derivedChartsCleared();
    void chartLeaving();
    void storedChartLoading();
    void storedChartLoaded();
    void agePointDrawn();
    void triggerDatePicked(const QString& date, int page);
    void storedChartsChanged();

private:
    bool m_kept = false;
};

// The events object of the run (made on first use, never deleted).
ChartEvents& chartEvents();
