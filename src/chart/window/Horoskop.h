#pragma once
// The chart window: the chart page of the current chart in Canvas1 under the
// two-row chart toolbar, the chart's menu commands and the interactive chart
// state (wheel rotation, planet groups, frame layout views, age point).
//
// Window slot WindowSlot::Horoskop of the window registry: made by the factory
// that ChartWindow::install registers, found and opened through the registry.
// Closing the window deletes it; the next opening makes a fresh one with every
// property at its start value. The shared chart state (m1()) outlives it.
//
// The window hears of the chart through chartEvents(): it redraws on
// chartChanged() and displayChanged(), and follows windowOpened/windowClosed of
// its companion windows. Nobody else touches its controls. The toolbar buttons
// of companion windows share the registry's action of their slot (pressed ==
// open; disabled while the slot has no window), the display toggles share the
// display actions of DisplayToggles.
//
// Making the window runs the open handlers of its controls; the one of BBSuche
// stops the AC clock, whose redraw reaches the window under construction
// through the registry: every redraw request is served by the one render at
// the end of construction.
//
// The paint event only shows the last rendered page; ZeigeHoroskop() renders
// it. A resize re-renders once the size has settled.
//
// Sources by concern: Horoskop.cpp (open, close, scale, redraw, events),
// HoroskopControls.cpp (the controls and their wiring), HoroskopMenus.cpp (menu
// commands), HoroskopToggles.cpp (display toggles), HoroskopExport.cpp
// (picture export and printing), HoroskopToolbar.cpp (companion windows),
// HoroskopMouse.cpp (presses and rotation), HoroskopPlanetGroups.cpp,
// HoroskopFrameLayouts.cpp, HoroskopAgePoint.cpp (age point and rhythm),
// HoroskopComparison.cpp (enabling and chart comparison), HoroskopAcClock.cpp
// (running point and AC-clock button).

#include "app/ui/AppWindow.h"
#include "app/ui/ChartCompanions.h"
#include "app/ui/MenuCommandTarget.h"
#include "chart/render/WheelView.h"
#include "chart/window/ArrowKeyTracker.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

struct AppContext;
class ChartPage;
class DesignForm;
class GroupFateSource;
class HoroskopCanvas;
class LinkingLabel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RenderPipeline;
class UpDownArrows;
class WindowRegistry;
struct PagePictures;

class Horoskop : public AppWindow, public MenuCommandTarget, public ChartWindowControl {
    Q_OBJECT
public:
    // Made by the registry's factory; shows itself with the chart page drawn.
    explicit Horoskop(AppContext& context);
    ~Horoskop() override;

    // Redraws the chart page of the current chart: title, toolbar states, the
    // page rendered into `buffer` and shown on Canvas1.
    void ZeigeHoroskop();
    // Enables the chart-state toolbar buttons and the rhythm popup; pressed
    // states are left as they are.
    void EnableAllBBs();
    // The chart page as a PNG file on the Desktop at `factor` times the canvas
    // size; false only when the export ended with an error.
    bool SaveToJpg1(double factor);
    // Prints the chart page: the print settings window and the preview, which
    // has the page pictures at printer scale composed once it shows; the
    // screen scale stays.
    void PreviewDrucken();
    // The producer of the print kind "myLBs": one pair of page pictures of
    // the chart page as printed; the window then draws its page for the
    // screen again.
    bool composePrintPage(PagePictures& pictures);

    // Commands of the toolbar and the menu.
    void SelAusl(); // age point on (trigger dialog, or the points of this chart) or off
    void SelTrans(); // transit overlay: dialog, or the second chart removed
    void SelInfo(); // text-info panel docked right, or closed
    void SelKomm(); // comment of the stored chart in the text window
    void SelVerb1(); // planet groups on or off
    void SelHsV(); // house comparison on or off
    // Leaving a derived chart: its markers hidden, "Trans" released.
    void clearDerivedChartMarks();
    // "LP" pressed exactly while the running point is shown (flg_LP).
    void showRunningPointMark();
    // The keyboard focus on "Kom" (a loaded chart with a comment).
    void focusCommentButton();
    // "HsVgl" up: the house comparison ended elsewhere.
    void releaseHouseComparison();
    // ChartWindowControl
    void Calc_Aktp() override;
    void setRhythmRow(int row, bool enable) override;

    // What the AC clock shows on the window (HoroskopClockView).
    void setAcClockPressed(bool pressed);
    void setAspectLinesEnabled(bool enabled);
    void setRhythmGridEnabled(bool enabled);
    void setRunningPointEnabled(bool enabled);

    // One poll of the 50 ms timer Timer2: frame-layout steps and the wheel
    // rotation by held arrow keys.
    void Timer2_Action();
    // A press on the rhythm popup (before its menu opens): the age point on.
    bool RhPopup_MouseDown();
    // Writes the chart page as JPEG for a drag; the file's path, or empty when
    // nothing could be written.
    QString writeDragFile() const;

    // MenuCommandTarget: the chart window's own menu commands.
    bool menuAction(const QString& itemName) override;
    bool handlesMenuAction(const QString& itemName) const override;
    void enableMenuItems() override;
    // The items the window answers itself, in binding order.
    QStringList menuHandlerNames() const;

    // The wheel's view of the window: centre (xcenter, ycenter), rotation
    // ShowHsOffs, planet group vb, vbx, pls and the "PZ" state.
    WheelView& view() { return m_view; }
    const WheelView& view() const { return m_view; }

    // Class properties with their start values.
    int vbcount = 7; // planet-group step 0..7
    int VBmaxklicks = 8;
    int AScount = 0; // frame layout chosen in the frame-layout view
    int ASmaxklicks = 6;
    double C1w2h = 0; // width / height of Canvas1
    int w = 916; // page width in design units
    int h = 690; // window height at scale 1
    double w2h = 0; // w / h
    QImage buffer; // the last rendered chart page
    double H_Alter = 0; // years

    // Height of the window's area below an in-window menu bar, in points.
    int designHeight() const;
    // Number of chart page renders since the window was made (tests, diagnostics).
    int renderCount() const { return m_renderCount; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window life (Horoskop.cpp).
    void Layout();
    // Places and sizes the window on the main screen (width follows the height).
    void SetHorWindSize(int left, int top, int width, int height);
    void Event_Open();
    void Event_Close();
    void Event_Resized();
    void Event_Moved();
    void Event_Minimize();
    void connectChartEvents();
    void companionOpened(int slot);
    void companionClosed(int slot);
    void applyScaleRule();
    void dockInfoWindow();
    int menuBarOffset() const;
    void setDesignSize(int width, int height);
    void applyHorArtToggle();

    // Controls (HoroskopControls.cpp).
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void connectControls();
    // A toolbar toggle: wide (55 points, italic on light green) or narrow.
    QToolButton* makeButton(const char* name, const QString& caption, const QRect& design, bool wide);
    // A marker or counter lying on its button.
    LinkingLabel* makeMarker(const char* name, const QString& text, const QRect& design, int pixelSize);
    // Limits typing in a degree or age field to up to three digits and one
    // decimal ("##9.9", point or comma).
    static void limitToDegreeText(QLineEdit* field);

    // Menu commands (HoroskopMenus.cpp).
    void AddMenuHandlers();

    // Display toggles (HoroskopToggles.cpp).
    void bindToggles();
    void BBmZ_Open();
    void BBaL_Open();
    void BBHA_Open();
    void BBRR_Open();
    void BBGSP_Open();
    void BBMKr_Open();
    QAction* toggle(const char* name) const;
    // Houses on or off (menu item ExtrasShowHSer).
    void SelShowHaeuser();
    void setToggleEnabled(const char* name, bool enabled);

    // Companion windows of the toolbar (HoroskopToolbar.cpp).
    void connectToolbar();
    void BBSuche_Open();
    void BBSuche_Clicked();
    void BBNeu_Clicked();
    void BBEphem_Clicked();
    void SelTransP();
    void BBKorr_Action(bool down);
    void SelSichern();
    void CheckKomment();
    void disableMissingWindowButtons();
    void setCloseBox(bool on);
    QWidget* openCompanion(int slot);
    bool isOpen(int slot) const;
    void closeCompanion(int slot);

    // Mouse and rotation (HoroskopMouse.cpp).
    void connectMouse();
    void Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Grad_TextChange();
    void AC_Up();
    void AC_Down();
    double Ac_PfeilTaste();

    // Planet groups (HoroskopPlanetGroups.cpp).
    void connectPlanetGroups();
    void selvbx(int n);
    void VbUpDown_Down();
    void VbUpDown_Up();

    // Frame-layout view (HoroskopFrameLayouts.cpp).
    void connectFrameLayouts();
    void SelAnsicht();
    void SelASx(int n);
    void ASUpDown_Down();
    void ASUpDown_Up();
    int ASPfeiltaste(int n);
    void frameLayoutStep();

    // Age point and rhythm (HoroskopAgePoint.cpp).
    void connectAgePoint();
    void RhPopup_Open();
    void RhPopup_Change();
    void ShowAusls();
    bool triggerDialogOpen() const;

    // Running point and AC clock (HoroskopAcClock.cpp).
    void connectAcClock();
    void BBLP_Action(bool down);
    void LPText_KeyDown(int key);
    void LPText_LostFocus();
    void BBACUhr_Action();
    // Stops a running AC clock the whole way: mark, timer and toolbar.
    static void stopClockIfRunning();

    AppContext& m_ctx;
    WindowRegistry& m_windows;
    bool m_building = true;
    bool m_closing = false;
    bool m_polling = false; // inside a poll: the rotation redraws once at its end
    int m_renderCount = 0;
    QSize m_settledSize;
    QTimer m_resizeSettle;
    QTimer m_Timer2;
    ArrowKeyTracker m_keys;
    WheelView m_view;
    std::unique_ptr<GroupFateSource> m_groupFate;
    std::unique_ptr<ChartPage> m_page;
    std::unique_ptr<RenderPipeline> m_pipeline;
    QHash<QString, std::function<bool()>> m_menuHandlers; // key: lower-case item name
    QStringList m_menuOrder;

    QWidget* m_central = nullptr;
    DesignForm* m_form = nullptr; // the toolbar and the canvas
    DesignForm* m_canvasForm = nullptr; // the rotation field on the canvas
    HoroskopCanvas* m_Canvas1 = nullptr;
    QLineEdit* m_Grad = nullptr;
    QLabel* m_ACGradLbl = nullptr;
    UpDownArrows* m_ACUpDown = nullptr;
    QToolButton* m_BBVerbund = nullptr;
    LinkingLabel* m_vbCountZahl = nullptr;
    UpDownArrows* m_VbUpDown = nullptr;
    QToolButton* m_BBAnsicht = nullptr;
    LinkingLabel* m_ASzahl = nullptr;
    UpDownArrows* m_ASUpDown = nullptr;
    QComboBox* m_RhPopup = nullptr;
    QToolButton* m_BBEphem = nullptr;
    QToolButton* m_BBTransP = nullptr;
    QToolButton* m_BBTrans = nullptr;
    QToolButton* m_BBKorr = nullptr;
    QToolButton* m_BBAequ = nullptr;
    LinkingLabel* m_AeqX = nullptr;
    QToolButton* m_BBPlMC = nullptr;
    LinkingLabel* m_PAxX = nullptr;
    QToolButton* m_BBSuche = nullptr;
    QToolButton* m_BBInfo = nullptr;
    QToolButton* m_BBHsVergleich = nullptr;
    QToolButton* m_BBSept = nullptr;
    LinkingLabel* m_SeptX = nullptr;
    QToolButton* m_BBNeu = nullptr;
    QToolButton* m_BBAusl = nullptr;
    QToolButton* m_BBDruck = nullptr;
    QToolButton* m_BBSichern = nullptr;
    QToolButton* m_BBKomm = nullptr;
    LinkingLabel* m_kommX = nullptr;
    QToolButton* m_BBmZ = nullptr;
    QToolButton* m_BBACUhr = nullptr;
    QToolButton* m_BBaL = nullptr;
    QToolButton* m_BBHA = nullptr;
    QToolButton* m_BBRR = nullptr;
    QToolButton* m_BBLP = nullptr;
    QLineEdit* m_LPText = nullptr;
    QToolButton* m_BBGSP = nullptr;
    QToolButton* m_BBMKr = nullptr;
};
