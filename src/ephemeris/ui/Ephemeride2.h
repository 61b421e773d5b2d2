#pragma once
// The ephemeris window: the longitudes of eleven bodies over 60 to 5400 days
// from one engine run, drawn over the bodies and cusps of the chart taken when
// the window opened, with an aspect ruler over the graph, a body list and
// the display options, picture export and printing.
//
// The window's height sets the scale skalfaktor_e of the graph page; pictures
// and pages are drawn at their own scale, passed to the drawing, so the
// window's scale and the flags stay as they are whatever the export does.

#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "ephemeris/EphemerisPage.h"
#include "ephemeris/EphemerisRun.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRect>

#include <functional>

struct AppContext;
class DesignForm;
class Graphics;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class EphemerisCanvas;

// What the window takes from the platform, replaceable in tests.
struct EphemerisWindowServices {
    std::function<QRect()> availableGeometry; // the main screen's available area
    std::function<int()> screenHeight; // the main screen's height
    std::function<void()> runAcUhr; // starts the AC clock
    QString pictureFolder; // where "Bild" writes (empty: the Desktop)
};

struct PagePictures;

class Ephemeride2 : public AppWindow, public MenuCommandTarget {
    Q_OBJECT
public:
    // The print kind of the graph page.
    static constexpr const char* kPrintKind = "ephemeride";

    Ephemeride2(AppContext& ctx, EphemerisWindowServices services, QWidget* parent = nullptr);
    ~Ephemeride2() override;

    // One engine run for `days` from the start; the previous table stays
    // after a failed run. False when the run failed.
    bool berechneEphemeride(int days);
    QString ephezeitraum() const;
    // The graph page at a scale, with the ruler where it was placed when
    // `withRuler`; changes nothing.
    EphemerisPage pageModel(double scale, bool withRuler) const;
    void DrawCanvas1(Graphics& g, double scale, bool withRuler = false) const;
    void SetPopupEphTyp(int spread);
    void SetzeFensterWerte();

    // "Bild": the page at scale 4 with the placed ruler. Returns the path written.
    QImage highResolutionPicture() const;
    QString BtnPict_Action();
    // The picture of the graph canvas at `factor` times the screen scale.
    QImage screenPicture(double factor) const;
    // The picture a drag out of the graph carries.
    QImage dragPicture() const;

    // The producer of the print kind: one pair of page pictures of the graph
    // page (840 × 555 points) with the placed ruler, at printer scale.
    bool producePage(PagePictures& pictures, double prtscale) const;
    // "Drucken": the print job of the graph page; false without the print path.
    bool BtnPrint_Action();

    bool menuAction(const QString& itemName) override;
    bool handlesMenuAction(const QString& itemName) const override;
    void enableMenuItems() override;

    // The start-date field lost the focus: check, then at most one run.
    void StartDatum_LostFocus();

    // Ruler canvas events, in its pixels.
    void Canvas2_MouseDown(int x, int y);
    void Canvas2_MouseDrag(int x, int y);
    void Canvas1_MouseDown(Qt::KeyboardModifiers modifiers);

    // State, read by the tests and the print page.
    const EphemerisTable& epls() const { return m_table; }
    int zeitraum() const { return m_zeitraum; }
    int ephtyp() const { return m_ephtyp; }
    int stepsOfLastRun() const { return m_table.lastStep(); }
    bool flgAsp() const { return m_flgAsp; }
    bool flgPrint() const { return m_flgPrint; }
    bool flgFk() const { return m_flgFk; }
    QPoint rulerPlace() const { return QPoint(m_xx, m_yy); }
    QRect canvas2Geometry() const; // in window (content) coordinates
    EphemerisStart start() const { return m_start; }
    const QImage& picture() const { return m_pic; }
    QLineEdit* startDatumField() const { return m_StartDatum; }
    QLabel* errLabel() const { return m_err; }
    QTreeWidget* bodyList() const { return m_Listbox2; }
    int engineRuns() const { return m_runs; }

    // The content height (below the menu bar) and the size the sizing rule gave.
    int contentHeight() const;
    void setContentHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sized for the screen first, so that it is centred at the size it opens at.
    bool placeWhenNew() override;

private:
    friend class EphemerisCanvas;
    static constexpr int kListFolded = 20; // the body list's height while folded
    // The body list's place in the design, at a height (folded or open).
    static QRect listDesign(int height) { return QRect(208, 21, 105, height); }
    void buildControls();
    void openEvent();
    void redrawGraph();
    EphemerisPageInput pageInput() const;
    int menuBarOffset() const;
    void drawRulerOnScreen(Graphics& g) const;
    void placeRuler();

    // Body list.
    void Listbox2_Open();
    void fillcb();
    void chkLBCheckboxes();
    void Listbox2_CellClick(QTreeWidgetItem* item);
    void foldList(bool removeRows);

    void PopupZeitraum_Change(int index);
    void PopupEphTyp_Change(int index);
    void BtnAxes_Action();
    void ChkboxEphSpPt_Action(bool on);
    void ExtrasInfoFenster();
    bool saveScreenPicture(double factor);
    void startDrag();

    AppContext& m_ctx;
    EphemerisWindowServices m_services;

    DesignForm* m_form = nullptr;
    QLabel* m_err = nullptr;
    EphemerisCanvas* m_Canvas1 = nullptr;
    QWidget* m_Canvas2 = nullptr;
    QLineEdit* m_StartDatum = nullptr;
    QComboBox* m_PopupZeitraum = nullptr;
    QPushButton* m_BtnPict = nullptr;
    QPushButton* m_BtnPrint = nullptr;
    QTreeWidget* m_Listbox2 = nullptr;
    QPushButton* m_BtnAxes = nullptr;
    QComboBox* m_PopupEphTyp = nullptr;
    QCheckBox* m_ChkboxEphSpPt = nullptr;

    int m_zeitraum = 360;
    EphemerisTable m_table;
    QStringList m_ephdat;
    bool m_flgInfo = false;
    int m_xx = 0, m_yy = 0;
    bool m_flgAsp = false;
    bool m_flgPrint = false;
    EphemerisStart m_start;
    bool m_hasStart = false;
    double m_w2h = 0;
    double m_orgSkf = 1.0;
    int m_ephtyp = 360;
    std::array<double, 12> m_ephPl {};
    std::array<double, 18> m_ephHs {};
    bool m_flgFk = false;
    int m_fkx = 0, m_fky = 0;
    QImage m_pic;
    bool m_sizing = false; // the sizing rule is running
    bool m_inLostFocus = false;
    int m_runs = 0;
};
