#include "chart/window/Horoskop.h"

#include "app/AppContext.h"
#include "app/AppStrings.h"
#include "app/PreferenceX.h"
#include "app/SqlGroupFateSource.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/RenderPipeline.h"
#include "chart/window/HoroskopCanvas.h"
#include "chart/window/HoroskopGeometry.h"
#include "core/ui/UpDownArrows.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>

#include <cmath>
#include <tuple>

namespace {

// Time the size must stay unchanged before a resize re-renders the page.
constexpr int kResizeSettleMs = 150;

QRect availableScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}

// The chart window keeps its own saved position (empty key for the base): the
// stored place is fitted to the screen and the width follows the height.
Horoskop::Horoskop(AppContext& context)
    : AppWindow(WindowSlot::Horoskop, QString())
    , m_ctx(context)
    , m_windows(*context.windows)
{
    setObjectName(QStringLiteral("Horoskop"));
    m_groupFate = std::make_unique<SqlGroupFateSource>(); // the chart database at each look-up
    m_page = std::make_unique<ChartPage>(m1(), m_view, m_groupFate.get());
    m_pipeline = std::make_unique<RenderPipeline>(m1(), *m_page);
    m_pipeline->setTriggerRefresh([this] { Calc_Aktp(); });
    // The group-fate text windows of the trigger points follow each drawing of
    // the age point on screen (the printed page does not go through here).
    m_pipeline->setAgePointHooks([] { emit chartEvents().agePointDrawn(); }, [this] { setFocus(); });
    m_resizeSettle.setSingleShot(true);
    m_resizeSettle.setInterval(kResizeSettleMs);
    connect(&m_resizeSettle, &QTimer::timeout, this, &Horoskop::Event_Resized);

    Layout();
    CreateControls();
    connectControls(); // mouse, toolbar, age point, clock: their open handlers
    AddMenuHandlers();
    connectChartEvents();
    Event_Open();
    m_building = false;

    show();
    m_settledSize = size();
    ZeigeHoroskop();
}

Horoskop::~Horoskop()
{
    // No event filter of this window may run on a half-destroyed window.
    for (QObject* watched : {static_cast<QObject*>(m_RhPopup), static_cast<QObject*>(m_LPText)})
        if (watched)
            watched->removeEventFilter(this);
}

void Horoskop::connectChartEvents()
{
    ChartEvents& events = chartEvents();
    connect(&events, &ChartEvents::chartChanged, this, &Horoskop::ZeigeHoroskop);
    // A new window colour (the settings' "Fenster") comes with the redraw.
    connect(&events, &ChartEvents::displayChanged, this, [this] { paintWindowColour(m_central); });
    connect(&events, &ChartEvents::displayChanged, this, &Horoskop::ZeigeHoroskop);
    connect(&events, &ChartEvents::windowOpened, this, &Horoskop::companionOpened);
    connect(&events, &ChartEvents::windowClosed, this, &Horoskop::companionClosed);
}

void Horoskop::Layout()
{
    setWindowTitle(QStringLiteral("{AppName}: Horoskop"));
    showMenuBar(Menueleiste1());
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("HoroskopArea"));
    m_central->setAutoFillBackground(true);
    setCentralWidget(m_central);
    const int offset = menuBarOffset();
    setMinimumSize(HoroskopGeometry::kMinWidth, HoroskopGeometry::kMinHeight + offset);
    setMaximumSize(HoroskopGeometry::kMaxWidth, HoroskopGeometry::kMaxHeight + offset);
    setDesignSize(HoroskopGeometry::kPageWidth, HoroskopGeometry::kDesignHeight);
}

int Horoskop::menuBarOffset() const
{
    const QMenuBar* bar = menuBar();
    if (!bar || bar->isNativeMenuBar())
        return 0;
    return bar->sizeHint().height();
}

int Horoskop::designHeight() const
{
    return height() - menuBarOffset();
}

void Horoskop::setDesignSize(int width, int height)
{
    resize(width, height + menuBarOffset());
}

void Horoskop::applyScaleRule()
{
    SizeSettings& sizes = m1().sizes;
    sizes.skalFaktor = HoroskopGeometry::scaleFactor(designHeight(), sizes.vmax, h);
    const int width = std::max(minimumWidth(), HoroskopGeometry::widthForScale(sizes.skalFaktor, w));
    if (width != this->width())
        resize(width, height());
}

void Horoskop::SetHorWindSize(int left, int top, int width, int height)
{
    const HoroskopGeometry::Placement p
        = HoroskopGeometry::fitToScreen(left, top, width, height, availableScreenArea(), w2h, minimumHeight());
    move(p.left, p.top);
    resize(std::max(minimumWidth(), p.width), p.height);
}

void Horoskop::Event_Open()
{
    ChartState& s = m1();
    NamedStrings& prefs = PreferenceX::Prefs();

    prefs.GetWindowPos(QStringLiteral("Horoskop"), this);

    setWindowTitle(RenderPipeline::caption(s.entry));
    AppStrings::ReplaceAppStrings(this);

    m_windows.close(WindowSlot::Einstellungen);
    paintWindowColour(m_central);

    h = std::max(minimumHeight() - menuBarOffset(), h);
    w = std::max(minimumWidth(), w);
    w2h = double(w) / double(h);
    s.sizes.vmax = HoroskopGeometry::maxScale(availableScreenArea().height(), h);
    C1w2h = double(m_Canvas1->width()) / double(m_Canvas1->height());

    QString stored;
    if (prefs.Get(NamedStrings::windowPosKey(QStringLiteral("Horoskop")), stored)) {
        const QStringList fields = stored.split(QLatin1Char('\t'));
        if (fields.size() == 4) {
            int v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = ChartAccess::truncToInt(NamedStrings::parseNumber(fields[i]).value_or(0.0));
            SetHorWindSize(v[0], v[1], v[2], v[3]);
        }
    }
    applyScaleRule();

    if (s.mode.Timerflag == 0)
        EnableAllBBs();
}

void Horoskop::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        Event_Close();
    }
    AppWindow::closeEvent(event);
}

void Horoskop::Event_Close()
{
    ChartState& s = m1();
    if (s.mode.Timerflag != 0)
        AcClock::instance().StopAcUhr();
    PreferenceX::Prefs().SetWindowPos(QStringLiteral("Horoskop"), this);
    if (s.windows.Flg_Info)
        m_windows.close(WindowSlot::Info);
    if (s.trigger.Flg_Ausl)
        m_windows.close(WindowSlot::Ausloesungen);
    s.trigger.Flg_Aktp = false;
    s.mode.Flg_Trans = false;
    s.mode.Flg_HsV = false;
}

void Horoskop::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    if (!m_building && !m_closing)
        m_resizeSettle.start();
}

void Horoskop::Event_Resized()
{
    if (size() == m_settledSize)
        return; // our own width change, or nothing changed
    applyScaleRule();
    m_settledSize = size();
    dockInfoWindow();
    if (!m1().display.Flg_ShowHSer) {
        // The rotation field follows the page's scale.
        const double sk = m1().sizes.skalFaktor;
        for (const auto& [control, left, top] : {std::tuple {static_cast<QWidget*>(m_Grad), 38, 353},
                 std::tuple {static_cast<QWidget*>(m_ACUpDown), 107, 353},
                 std::tuple {static_cast<QWidget*>(m_ACGradLbl), 43, 338}})
            m_canvasForm->setDesign(control, QRect(QPoint(int(left * sk), int(top * sk)), control->size()));
    }
    ZeigeHoroskop();
}

void Horoskop::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    if (!m_building)
        Event_Moved();
}

void Horoskop::Event_Moved()
{
    dockInfoWindow();
}

void Horoskop::dockInfoWindow()
{
    if (!m1().windows.Flg_Info)
        return;
    // Docked on the right: same top and height, 2 points beside the window.
    if (QWidget* info = m_windows.find(WindowSlot::Info)) {
        info->move(x() + width() + 2, y());
        info->resize(info->width(), height());
    }
}

void Horoskop::changeEvent(QEvent* event)
{
    AppWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        Event_Minimize();
}

void Horoskop::Event_Minimize()
{
    if (!m1().windows.Flg_Info)
        return;
    m_windows.close(WindowSlot::Info);
}

void Horoskop::enableMenuItems()
{
    AblageMenuEnable();
    if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasTransitpunkte")))
        a->setEnabled(true);
}

void Horoskop::ZeigeHoroskop()
{
    // While the window is built the one render at the end of construction
    // serves every request; a closing window draws nothing.
    if (m_building || m_closing)
        return;
    ChartState& s = m1();
    setWindowTitle(AppStrings::ReplaceAppStrings(RenderPipeline::caption(s.entry)));

    const ChartControls c = RenderPipeline::controls(s);
    if (c.BBHsVergleichEnabled)
        m_BBHsVergleich->setEnabled(*c.BBHsVergleichEnabled);
    if (c.BBLPEnabled)
        m_BBLP->setEnabled(*c.BBLPEnabled);
    if (c.BBRREnabled)
        setToggleEnabled("Flg_RR", *c.BBRREnabled);
    if (c.BBaLEnabled)
        setToggleEnabled("Flg_AL", *c.BBaLEnabled);
    if (c.BBGSPEnabled)
        setToggleEnabled("Flg_GSP", *c.BBGSPEnabled);
    // "Laden" is pressed while the horoscope list is open: its slot's mark.
    applyHorArtToggle();
    CheckKomment();
    // After the states above, which may have enabled them.
    disableMissingWindowButtons();
    if (c.rotationControls) {
        const bool on = *c.rotationControls;
        m_Grad->setVisible(on);
        m_ACUpDown->setVisible(on);
        m_ACGradLbl->setVisible(on);
        m_Grad->setEnabled(on);
        m_ACUpDown->setEnabled(on);
    }
    if (c.startArrowTimer && !m_Timer2.isActive())
        m_Timer2.start();
    m_view.BBmZDown = s.display.flg_Pplus;

    // The page: its errors are shown by the pipeline, once.
    m_pipeline->ZeigeHoroskop(m_Canvas1->size());
    buffer = m_pipeline->picture();
    C1w2h = m_pipeline->C1w2h();
    ++m_renderCount;
    m_Canvas1->setBackdrop(buffer);
}

void Horoskop::applyHorArtToggle()
{
    // "HA" is usable while the chart-kind caption can be shown (houses on, no
    // clock), and not while the AC clock runs; otherwise it stays as it is.
    const ChartState& s = m1();
    if (s.display.flg_HorArt && s.display.Flg_ShowHSer && s.mode.Timerflag == 0)
        setToggleEnabled("Flg_HorArt", true);
    else if (s.mode.Flg_ACUhr)
        setToggleEnabled("Flg_HorArt", false);
}
