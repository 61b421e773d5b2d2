#pragma once
// What the chart window and its companion windows, made by other parts of
// the program, ask of each other. Such a window is an AppWindow registered in
// its slot and, to answer, also derives from the interface below; the asking
// window finds it through the registry and asks it through the interface. A
// window that does not (yet) offer the interface is opened and left alone.
//
//   slot                                interface
//   WindowSlot::SucheHoroskop  (list)   HoroscopeListComparison
//   WindowSlot::Kommentar (text window) CommentWindow
//   WindowSlot::Ausloesungen (triggers) TriggerDialogControl
//   WindowSlot::Horoskop (chart window) ChartWindowControl
//   WindowSlot::Stepping1 (time step)   TimeStepControl

#include <QtGlobal>

class QString;

class HoroscopeListComparison {
public:
    virtual ~HoroscopeListComparison() = default;
    // The list's own comparison toggle: pressed and visible, or released and hidden.
    virtual void setComparison(bool on) = 0;
};

class CommentWindow {
public:
    virtual ~CommentWindow() = default;
    // TextFenster.TextFensterModus(comment mode, record number).
    virtual void TextFensterModus(bool commentMode, qint64 recordNumber) = 0;
};

// A date picked on the wheel reaches the dialog through
// chartEvents().triggerDatePicked; only the rhythm popup asks it directly.
class TriggerDialogControl {
public:
    virtual ~TriggerDialogControl() = default;
    // Its page: 0 the houses, 1 one degree per year, repainted at once.
    virtual void setTriggerPage(int page) = 0;
};

// What the derived charts and the trigger dialog ask of the chart window.
class ChartWindowControl {
public:
    virtual ~ChartWindowControl() = default;
    // Trigger points of the chart shown, for the reference date AuslDatum.
    virtual void Calc_Aktp() = 0;
    // The trigger dialog's choice of rhythm row: the rhythm popup set to `row`
    // (a changed row runs the popup's change as a user's choice does), enabled
    // when `enable`, and repainted at once.
    virtual void setRhythmRow(int row, bool enable) = 0;
};

// What the save dialog asks of the time step when the quit stores the chart.
class TimeStepControl {
public:
    virtual ~TimeStepControl() = default;
    // "Abbruch": the moment before the steps back in the chart, computed
    // again, and the dialog closed; false when that computation failed.
    virtual bool BtnClose_Action() = 0;
};
