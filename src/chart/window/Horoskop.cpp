#include "chart/window/Horoskop.h"

#include "app/AppStrings.h"
#include "app/PreferenceX.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"
#include "chart/render/ChartAccess.h"
#include "chart/render/ChartPage.h"
#include "chart/render/GroupFateSource.h"
#include "chart/render/RenderPipeline.h"
#include "chart/window/HoroskopCanvas.h"
#include "chart/window/HoroskopClockView.h"
#include "chart/window/HoroskopGeometry.h"
#include "chart/window/HoroskopInteraction.h"
#include "chart/window/UpDownArrows.h"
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

namespace {

// Time the size must stay unchanged before a resize re-renders the page.
constexpr int kResizeSettleMs = 150;

QRect availableScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QWidget* registeredWindow(int slot)
{
    const WindowState& ws = m1().windows;
    return ws.isOpen(slot) ? qobject_cast<QWidget*>(ws.Fenster[size_t(slot)].data()) : nullptr;
}

}

Horoskop* Horoskop::s_instance = nullptr;

Horoskop* Horoskop::instance()
{
    if (!s_instance)
        new Horoskop(); // the constructor registers itself before anything can ask again
    return s_instance;
}

Horoskop* Horoskop::existing()
{
    return s_instance;
}

HoroskopCompanions& Horoskop::companions()
{
    static HoroskopCompanions c;
    return c;
}

void Horoskop::installHooks()
{
    static HoroskopClockView view;
    AcClock::instance().setView(&view);

    ChartServices services = ChartEngine::services();
    services.redraw = [] { Horoskop::instance()->ZeigeHoroskop(); };
    ChartEngine::setServices(services);

    Module1::ClearHooks hooks;
    hooks.clearMenuChecks = [] {
        for (const char* name : {"ExtrasSeptar", "ExtrasPlMC", "ExtrasAequ"})
            if (QAction* a = MenuRegistry::instance().action(QLatin1String(name)))
                a->setChecked(false);
    };
    hooks.resetChartWindowControls = [] {
        Horoskop* win = Horoskop::existing();
        if (!win)
            return;
        for (LinkingLabel* marker : {win->SeptX(), win->PAxX(), win->AeqX()})
            if (marker)
                marker->hide();
        for (QToolButton* b : {win->BBSept(), win->BBPlMC(), win->BBAequ(), win->BBTrans()})
            if (b)
                b->setChecked(false);
    };
    Module1::setClearHooks(hooks);
}

Horoskop::Horoskop()
    : QMainWindow(nullptr)
{
    s_instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Horoskop"));
    m_groupFate = std::make_unique<SqlGroupFateSource>(&ChartEngine::database());
    m_page = std::make_unique<ChartPage>(m1(), m_view, m_groupFate.get());
    ChartPageHooks pageHooks;
    pageHooks.auslTexte = [] {
        if (const auto& f = companions().AuslTexte)
            f();
    };
    pageHooks.takeFocus = [this] { setFocus(); };
    pageHooks.setHAToggle = [this](bool enabled, bool press) {
        m_BBHA->setEnabled(enabled);
        if (press)
            m_BBHA->setChecked(true);
    };
    m_page->setHooks(pageHooks);
    m_pipeline = std::make_unique<RenderPipeline>(m1(), *m_page);
    m_pipeline->setTriggerRefresh([this] { Calc_Aktp(); });
    m_pipeline->setAgePointHooks(pageHooks.auslTexte, pageHooks.takeFocus);
    m_resizeSettle.setSingleShot(true);
    m_resizeSettle.setInterval(kResizeSettleMs);
    connect(&m_resizeSettle, &QTimer::timeout, this, &Horoskop::Event_Resized);

    Layout();
    CreateControls();
    HoroskopInteraction::attach(this); // mouse, toolbar, age point, clock: their open handlers
    AddMenuHandlers();
    Event_Open();
    m_building = false;

    show();
    layoutControls();
    m_settledSize = size();
    ZeigeHoroskop();
}

Horoskop::~Horoskop()
{
    // The interaction object filters events of this window's controls: remove it
    // before the widget part goes, so no filter runs on a half-destroyed window.
    delete HoroskopInteraction::of(this);
    if (s_instance == this)
        s_instance = nullptr;
    WindowState& ws = m1().windows;
    if (ws.Fenster[WindowSlot::Horoskop] == this)
        ws.Fenster[WindowSlot::Horoskop] = nullptr;
}

void Horoskop::Layout()
{
    setWindowTitle(QStringLiteral("{AppName}: Horoskop"));
    setMenuBar(Menueleiste1().createMenuBar(this));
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

void Horoskop::layoutControls()
{
    // Only the canvas follows the window; it keeps its distance to all four
    // edges (it reaches 4 points below the bottom edge, as in the design).
    if (m_Canvas1)
        m_Canvas1->setGeometry(
            0, HoroskopGeometry::kCanvasTop, width(), designHeight() - HoroskopGeometry::kCanvasMargin);
}

void Horoskop::applyScaleRule()
{
    SizeSettings& sizes = m1().sizes;
    sizes.skalFaktor = HoroskopGeometry::scaleFactor(designHeight(), sizes.vmax, h);
    const int width = std::max(minimumWidth(), HoroskopGeometry::widthForScale(sizes.skalFaktor, w));
    if (width != this->width())
        resize(width, height());
    layoutControls();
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
    s.windows.Fenster[WindowSlot::Horoskop] = this;

    setWindowTitle(QStringLiteral("{AppName}: ") + s.entry.Eing[EingField::VorName] + QLatin1Char(' ')
        + s.entry.Eing[EingField::NachName]);
    AppStrings::ReplaceAppStrings(this);

    if (QWidget* settings = registeredWindow(WindowSlot::Einstellungen))
        settings->close();

    QPalette pal = m_central->palette();
    pal.setColor(QPalette::Window, ChartAccess::color(s.colors.ColorFenster));
    m_central->setPalette(pal);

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
    if (s.windows.isOpen(WindowSlot::Horoskop))
        m_BBNeu->setEnabled(true);
}

void Horoskop::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        Event_Close();
    }
    event->accept();
    if (s_instance == this)
        s_instance = nullptr;
}

void Horoskop::Event_Close()
{
    ChartState& s = m1();
    if (s.mode.Timerflag != 0)
        AcClock::instance().StopAcUhr();
    PreferenceX::Prefs().SetWindowPos(QStringLiteral("Horoskop"), this);
    s.windows.Fenster[WindowSlot::Horoskop] = nullptr;
    if (s.windows.Flg_Info)
        if (QWidget* info = registeredWindow(WindowSlot::Info))
            info->close();
    if (s.trigger.Flg_Ausl)
        if (QWidget* dialog = registeredWindow(WindowSlot::Ausloesungen))
            dialog->close();
    s.trigger.Flg_Aktp = false;
    s.mode.Flg_Trans = false;
    s.mode.Flg_HsV = false;
}

void Horoskop::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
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
        const double sk = m1().sizes.skalFaktor;
        m_Grad->move(int(38 * sk), int(353 * sk));
        m_ACUpDown->move(int(107 * sk), int(353 * sk));
        m_ACGradLbl->move(int(43 * sk), int(338 * sk));
    }
    ZeigeHoroskop();
}

void Horoskop::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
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
    if (QWidget* info = registeredWindow(WindowSlot::Info)) {
        info->move(x() + width() + 2, y());
        info->resize(info->width(), height());
    }
}

void Horoskop::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        Event_Minimize();
}

void Horoskop::Event_Minimize()
{
    if (!m1().windows.Flg_Info)
        return;
    if (QWidget* info = registeredWindow(WindowSlot::Info))
        info->close();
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
    const auto apply = [](QWidget* w, const std::optional<bool>& enabled) {
        if (enabled)
            w->setEnabled(*enabled);
    };
    apply(m_BBHsVergleich, c.BBHsVergleichEnabled);
    apply(m_BBRR, c.BBRREnabled);
    apply(m_BBLP, c.BBLPEnabled);
    apply(m_BBaL, c.BBaLEnabled);
    apply(m_BBGSP, c.BBGSPEnabled);
    if (c.BBSucheDown)
        m_BBSuche->setChecked(*c.BBSucheDown);
    CheckKomment();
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
    m_view.BBmZDown = m_BBmZ->isChecked();

    // The page: its errors are shown by the pipeline, once.
    m_pipeline->ZeigeHoroskop(m_Canvas1->size());
    buffer = m_pipeline->picture();
    C1w2h = m_pipeline->C1w2h();
    ++m_renderCount;
    m_Canvas1->setBackdrop(buffer);
}
