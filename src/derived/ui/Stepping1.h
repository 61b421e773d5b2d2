#pragma once
// The time-step dialog "Korrektur (Step)": moves the chart's date and time by
// the value of Wert in the unit of PopUp1, once ("SingleStep") or every 500 ms
// ("AutoStep") until "Stop", recomputing the chart after each step.
// "Nehmen" keeps the last stepped chart; "Abbruch" brings back the date and
// time as the user chose them last: as they stood before the steps, or as a
// "Speichern" during the steps stored them (with every field the steps
// changed; EntryState::steps holds them). It does so only while the chart
// shown is the one the steps moved: its serial (EntryState::chartSerial) is
// still the one noted there. A comment typed, a subtitle written or a transit
// overlay shown meanwhile leave it that chart, and "Abbruch" keeps the
// comment. Another chart put in its place (birth data, a stored chart, a
// derived chart, the AC clock) ends the auto step and drops the kept record,
// and "Abbruch" then leaves that chart as it is (a step made on it afterwards
// keeps it anew). The save at the quit (a comment's words) ends it by
// "Abbruch" before the row is written: the steps not chosen were never taken.
// Slot 13, position key "Stepping"; while it is open Flg_Stepp is set.

#include "app/ui/AppWindow.h"
#include "app/ui/ChartCompanions.h"
#include "core/ChartState.h"

#include <QTimer>

#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

class Stepping1 : public AppWindow, public TimeStepControl {
    Q_OBJECT
public:
    explicit Stepping1(QWidget* parent = nullptr);
    ~Stepping1() override;

    // The chart computation of each step (Module1::ShellAntwort); tests put a fake in.
    std::function<bool(bool)> compute;

    // Moves the entry record's moment by `hours` and recomputes the chart; false
    // when the date cannot be stepped or the computation failed.
    bool Berechne(double hours);
    // One step by the current value and unit; "SingleStep" is cleared after it.
    void StepTimer_Action();
    void Vorzeichen_Action();
    void BtnOk_Action();
    // False when the chart before the steps could not be computed again
    // (the dialog closes all the same).
    bool BtnClose_Action() override;

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The radio button "Stop": no more steps.
    void stopStepping();
    // The chart shown is the one this dialog steps.
    bool ownChart() const;
    // chartChanged: another chart in its place ends its hold on the chart.
    void chartReplaced();
    bool computeOwn(bool newUT);

    QTimer StepTimer; // 500 ms, found by its name
    bool m_computing = false; // a computation of this dialog is going on
    QLineEdit* m_Wert = nullptr;
    QComboBox* m_PopUp1 = nullptr;
    QRadioButton* m_RBSinglestep = nullptr;
    QRadioButton* m_RBAutostep = nullptr;
    QRadioButton* m_RBStop = nullptr;
};
