#pragma once
// The interactive side of the chart window: mouse presses on the chart and
// the wheel rotation, the planet groups, the frame-layout view, the age point
// with the rhythm popup, the toolbar buttons of the companion windows, the
// chart comparison, the running point and the AC-clock button.
//
// One object per chart window, a child of it, made right after the window's
// controls (attach()); it connects the controls it serves and runs their open
// handlers. It reaches the window only through its public controls and methods.
// The logic it applies lives in plain functions (ChartMouse, PlanetGroups,
// FrameLayouts, RhythmChoice, AcClockControl).
//
// Sources by concern: HoroskopInteraction.cpp (making, key and focus events),
// HoroskopMouse.cpp, HoroskopPlanetGroups.cpp, HoroskopFrameLayouts.cpp,
// HoroskopAgePoint.cpp, HoroskopToolbar.cpp, HoroskopComparison.cpp,
// HoroskopAcClock.cpp.

#include "chart/window/ArrowKeyTracker.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class Horoskop;
class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

class HoroskopInteraction : public QObject {
    Q_OBJECT
public:
    // Makes the interaction of `win` once its controls exist.
    static HoroskopInteraction* attach(Horoskop* win);
    // The interaction of `win`, or nullptr while it is not made yet.
    static HoroskopInteraction* of(const Horoskop* win);

    // Mouse and rotation.
    void Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Grad_TextChange();
    void AC_Up();
    void AC_Down();
    double Ac_PfeilTaste();
    void Timer2_Action();
    // Writes the chart page as JPEG for a drag; the file's path, or empty when
    // nothing could be written.
    QString writeDragFile() const;

    // Planet groups.
    void SelVerb1();
    void VbUpDown_Down();
    void VbUpDown_Up();

    // Frame-layout view.
    void SelAnsicht();
    void SelASx(int n);
    void ASUpDown_Down();
    void ASUpDown_Up();
    int ASPfeiltaste(int n);

    // Age point and rhythm.
    void RhPopup_Open();
    void RhPopup_Change();
    bool RhPopup_MouseDown();
    void ShowAusls();
    void SelAusl();
    void Calc_Aktp();

    // Toolbar and companion windows.
    void BBSuche_Action(bool down);
    void BBNeu_Action(bool down);
    void SelNeu();
    void BBEphem_Action(bool down);
    void SelTrans();
    void SelTransP();
    void BBKorr_Action(bool down);
    void BBInfo_Action(bool down);
    void SelInfo();
    void SelSichern(qint64 recordNumber);
    void SelKomm();
    void CheckKomment();
    // Disables the buttons whose companion window is missing.
    void disableMissingWindowButtons();

    // Chart comparison.
    void SelHsV();

    // Running point and AC clock.
    void BBLP_Action(bool down);
    void LPText_KeyDown(int key);
    void LPText_LostFocus();
    void BBACUhr_Action();

    ArrowKeyTracker& keys() { return m_keys; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HoroskopInteraction(Horoskop* win);

    void connectMouse();
    void connectPlanetGroups();
    void connectFrameLayouts();
    void connectAgePoint();
    void connectToolbar();
    void connectAcClock();

    void selvbx(int n);
    void frameLayoutStep();
    void redraw();
    void setCloseBox(bool on);
    void watchEphemerisWindow(QWidget* ephemeris);
    bool triggerDialogOpen() const;

    Horoskop* m_win;
    ArrowKeyTracker m_keys;
    // Watched controls, compared by address only: their events may arrive
    // while the window is being destroyed.
    QPointer<QComboBox> m_rhPopup;
    QPointer<QLineEdit> m_lpText;
    QPointer<QWidget> m_ephemeris; // the ephemeris window opened by "Ephe"
    bool m_closing = false; // the window closes: its controls are going away
    bool m_polling = false; // inside a poll: the rotation redraws once at its end
};
