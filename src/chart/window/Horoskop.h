#pragma once
// The chart window: the chart page of the current chart in Canvas1 under the
// two-row chart toolbar, the chart's menu commands and the interactive chart
// state (wheel rotation, planet groups, frame layout views).
//
// One instance at a time, reached through Horoskop::instance(), which makes and
// shows the window when none is open; closing the window deletes it, and the
// next use of the accessor makes a fresh one with every property at its start
// value. The shared chart state (m1()) outlives the window.
//
// Making the window runs the open handlers of its controls; the one of BBSuche
// stops the AC clock, which updates and redraws the chart window through the
// same accessor. During construction the accessor hands out the instance being
// built, control setters skip controls not made yet and every redraw request
// is served by the one render at the end of construction.
//
// The paint event only shows the last rendered page; ZeigeHoroskop() renders
// it. A resize re-renders once the size has settled.
//
// Sources by concern: Horoskop.cpp (accessor, open, close, scale, redraw),
// HoroskopControls.cpp (the controls), HoroskopMenus.cpp (menu commands),
// HoroskopToggles.cpp (display toggles), HoroskopExport.cpp (picture export),
// HoroskopToolbar.cpp, HoroskopMouse.cpp, HoroskopAgePoint.cpp,
// HoroskopPlanetGroups.cpp, HoroskopComparison.cpp (toolbar, mouse, age point,
// planet groups and chart comparison).

#include "app/ui/MenuCommandTarget.h"
#include "chart/render/WheelView.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class HoroskopCanvas;
class LinkingLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class UpDownArrows;
class ChartPage;
class RenderPipeline;
class GroupFateSource;
struct PagePictures;

// Companion windows and services of other parts of the program that the chart
// window opens or calls. Each part installs its entry when it is built; an
// entry left empty makes its command do nothing.
struct HoroskopCompanions {
    std::function<void()> showSaveHorDialog; // SaveHorDialog, modal
    std::function<void()> showStepping1; // time-step dialog
    std::function<void()> showSeptar;
    std::function<void()> showPl2MC;
    std::function<void()> showAequinox;
    std::function<void()> showTransitpunkte1;
    std::function<void()> showHorDaten; // data sheet
    std::function<void()> AAF_Save; // the entry record as an AAF file
    // Group-fate texts of the two moving trigger points into their windows.
    std::function<void()> AuslTexte;
    // Page size and printer scale into the print globals (empty: the default
    // printer's page).
    std::function<void()> readPrinterSetup;
    // The print settings window with the composed page pictures.
    std::function<void(const PagePictures& pictures)> showPrintSettings;
};

class Horoskop : public QMainWindow, public MenuCommandTarget {
    Q_OBJECT
public:
    // Horoskop.Horoskop: the open chart window, made and shown when none is open.
    static Horoskop* instance();
    // The open chart window, or nullptr; never makes one.
    static Horoskop* existing();
    ~Horoskop() override;

    static HoroskopCompanions& companions();
    // Connects the AC clock, the chart computation's redraw and the clearing of
    // derived-chart modes to the chart window. Call once before the first chart.
    static void installHooks();

    // Redraws the chart page of the current chart: title, toolbar states, the
    // page rendered into `buffer` and shown on Canvas1.
    void ZeigeHoroskop();
    // Places and sizes the window on the main screen (width follows the height).
    void SetHorWindSize(int left, int top, int width, int height);
    // Enables the chart-state toolbar buttons and the rhythm popup; pressed
    // states are left as they are.
    void EnableAllBBs();
    // BBKomm and its marker kommX from Flg_Komment.
    void CheckKomment();
    // Houses on or off (menu item ExtrasShowHSer).
    void SelShowHaeuser();
    // The chart page as a PNG file on the Desktop at `factor` times the canvas
    // size; false only when the export ended with an error.
    bool SaveToJpg1(double factor);
    // Prints the chart page: page pictures at printer scale, then the print
    // settings window; the screen scale stays.
    void PreviewDrucken();
    // The chart page of this window (drawing, printing, export).
    ChartPage& page() { return *m_page; }

    // Toolbar methods whose behaviour belongs to the toolbar, planet-group,
    // age-point and comparison code.
    void SelAusl();
    void SelTrans();
    void SelInfo();
    void SelKomm();
    void SelVerb1();
    void SelHsV();
    void Calc_Aktp();

    // MenuCommandTarget: the chart window's own menu commands.
    bool menuAction(const QString& itemName) override;
    bool handlesMenuAction(const QString& itemName) const override;
    void enableMenuItems() override;
    // The items the window answers itself, in binding order.
    QStringList menuHandlerNames() const;

    // Controls, named as in the window design.
    HoroskopCanvas* Canvas1() const { return m_Canvas1; }
    QLineEdit* Grad() const { return m_Grad; }
    QLabel* ACGradLbl() const { return m_ACGradLbl; }
    UpDownArrows* ACUpDown() const { return m_ACUpDown; }
    QToolButton* BBVerbund() const { return m_BBVerbund; }
    LinkingLabel* vbCountZahl() const { return m_vbCountZahl; }
    UpDownArrows* VbUpDown() const { return m_VbUpDown; }
    QToolButton* BBAnsicht() const { return m_BBAnsicht; }
    LinkingLabel* ASzahl() const { return m_ASzahl; }
    UpDownArrows* ASUpDown() const { return m_ASUpDown; }
    QComboBox* RhPopup() const { return m_RhPopup; }
    // ACTimer1 is the AC clock's own timer (AcClock::instance().timer()), so the
    // clock keeps its state while no chart window is open.
    QTimer* Timer2() { return &m_Timer2; }
    QToolButton* BBEphem() const { return m_BBEphem; }
    QToolButton* BBTransP() const { return m_BBTransP; }
    QToolButton* BBTrans() const { return m_BBTrans; }
    QToolButton* BBKorr() const { return m_BBKorr; }
    QToolButton* BBAequ() const { return m_BBAequ; }
    LinkingLabel* AeqX() const { return m_AeqX; }
    QToolButton* BBPlMC() const { return m_BBPlMC; }
    LinkingLabel* PAxX() const { return m_PAxX; }
    QToolButton* BBSuche() const { return m_BBSuche; }
    QToolButton* BBInfo() const { return m_BBInfo; }
    QToolButton* BBHsVergleich() const { return m_BBHsVergleich; }
    QToolButton* BBSept() const { return m_BBSept; }
    LinkingLabel* SeptX() const { return m_SeptX; }
    QToolButton* BBNeu() const { return m_BBNeu; }
    QToolButton* BBAusl() const { return m_BBAusl; }
    QToolButton* BBDruck() const { return m_BBDruck; }
    QToolButton* BBSichern() const { return m_BBSichern; }
    QToolButton* BBKomm() const { return m_BBKomm; }
    LinkingLabel* kommX() const { return m_kommX; }
    QToolButton* BBmZ() const { return m_BBmZ; }
    QToolButton* BBACUhr() const { return m_BBACUhr; }
    QToolButton* BBaL() const { return m_BBaL; }
    QToolButton* BBHA() const { return m_BBHA; }
    QToolButton* BBRR() const { return m_BBRR; }
    QToolButton* BBLP() const { return m_BBLP; }
    QLineEdit* LPText() const { return m_LPText; }
    QToolButton* BBGSP() const { return m_BBGSP; }
    QToolButton* BBMKr() const { return m_BBMKr; }

    // The wheel's view of the window: centre (xcenter, ycenter), rotation
    // ShowHsOffs, planet group vb, vbx, pls and the "PZ" state.
    WheelView& view() { return m_view; }
    const WheelView& view() const { return m_view; }

    // Class properties with their start values.
    int vbcount = 7; // planet-group step 0..7
    int VBmaxklicks = 8;
    int AScount = 0; // frame layout chosen in the frame-layout view
    int ASmaxklicks = 6;
    QString calcmode = QStringLiteral("ekliptikal");
    QString plsFaktStr;
    double C1w2h = 0; // width / height of Canvas1
    int w = 916; // page width in design units
    int h = 690; // window height at scale 1
    double w2h = 0; // w / h
    double org_skalfaktor = 0;
    QString antwortStr = QStringLiteral("\"\"\"\"\"\"\"");
    QString startDatum;
    QString septbase;
    QImage buffer; // the last rendered chart page
    qint64 RxHorRecNr = 0;
    bool Rx = false;
    bool RxBBKommValue = false;
    double H_Alter = 0; // years

    // Height of the window's area below an in-window menu bar, in points.
    int designHeight() const;
    // Number of chart page renders since the window was made (tests, diagnostics).
    int renderCount() const { return m_renderCount; }
    // True while the constructor runs.
    bool isBuilding() const { return m_building; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Horoskop();

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void AddMenuHandlers();

    void Event_Open();
    void Event_Close();
    void Event_Resized();
    void Event_Moved();
    void Event_Minimize();

    // Scale rule on the current height: skalFaktor and the window width.
    void applyScaleRule();
    void layoutControls();
    void dockInfoWindow();
    int menuBarOffset() const;
    void setDesignSize(int width, int height);

    // Open and action handlers of the controls.
    void BBSuche_Open();
    void BBmZ_Open();
    void BBmZ_Action(bool down);
    void BBaL_Open();
    void BBaL_Action(bool down);
    void BBHA_Open();
    void BBHA_Action(bool down);
    void BBRR_Open();
    void BBRR_Action(bool down);
    void BBGSP_Open();
    void BBGSP_Action(bool down);
    void BBMKr_Open();
    void BBMKr_Action(bool down);
    void Canvas1_MouseDown(const QPoint& pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Timer2_Action();

    // A display flag set from its button, stored in the preferences, page redrawn.
    void setDisplayFlag(bool& flag, bool down, const char* prefKey);

    QToolButton* makeButton(
        const char* name, const QString& caption, int left, int top, int width, int height, bool wide);
    LinkingLabel* makeMarker(
        const char* name, const QString& text, QWidget* in, int left, int top, int width, int height, int pixelSize);

    static Horoskop* s_instance;

    bool m_building = true;
    bool m_closing = false;
    int m_renderCount = 0;
    QSize m_settledSize;
    QTimer m_resizeSettle;
    QTimer m_Timer2;
    WheelView m_view;
    std::unique_ptr<GroupFateSource> m_groupFate;
    std::unique_ptr<ChartPage> m_page;
    std::unique_ptr<RenderPipeline> m_pipeline;
    QHash<QString, std::function<bool()>> m_menuHandlers; // key: lower-case item name
    QStringList m_menuOrder;

    QWidget* m_central = nullptr;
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
