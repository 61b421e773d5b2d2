#pragma once
// The time-step dialog "Korrektur (Step)": moves the chart's date and time by
// the value of Wert in the unit of PopUp1, once ("SingleStep") or every 500 ms
// ("AutoStep") until "Stop", recomputing the chart after each step.
// "Nehmen" keeps the last stepped chart; "Abbruch" brings back the entry
// record as it stood at opening. Slot 13, position key "Stepping"; while it is
// open Flg_Stepp is set.

#include "app/ui/AppWindow.h"
#include "core/ChartState.h"

#include <QTimer>

#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

class Stepping1 : public AppWindow {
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
    void BtnClose_Action();

    EingRecord orgEing; // the entry record at opening

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer StepTimer; // 500 ms, found by its name
    QLineEdit* m_Wert = nullptr;
    QComboBox* m_PopUp1 = nullptr;
    QRadioButton* m_RBSinglestep = nullptr;
    QRadioButton* m_RBAutostep = nullptr;
    QRadioButton* m_RBStop = nullptr;
};
