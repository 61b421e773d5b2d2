/*
 * Builds the settings window and wires its pages to the save step. The constructor sets up the
 * services, builds the tab panel with five pages and two buttons, connects the signals, and then
 * fills the pages from the settings through Event_Open. "Speichern" hands the pages to
 * SettingsSave::save and closes the window only on success; "Abbruch" just closes it. The window's
 * open flag in the settings follows the opened and closed signals.
 */
#include "settings/ui/Einstellungen.h"

#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "engine/ChartEngine.h"
#include "settings/ui/ColourSwatch.h"
#include "settings/ui/SettingsAcClockPage.h"
#include "settings/ui/SettingsDisplayPage.h"
#include "settings/ui/SettingsFontsPage.h"
#include "settings/ui/SettingsOrbPage.h"
#include "settings/ui/SettingsOtherPage.h"

#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The layout size in points, without the menu bar; all control positions are given in this space.
constexpr int kDesignWidth = 544;
constexpr int kDesignHeight = 522;
const QString kWindowKey = QStringLiteral("Einstellungen");

}

using namespace FormAnchor;

Einstellungen::Einstellungen(AppContext& ctx, const SettingsUi::Hooks& hooks)
    : AppWindow(WindowSlot::Einstellungen, kWindowKey)
    , m_ctx(ctx)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("Einstellungen"));
    setWindowTitle(QStringLiteral("{AppName}: Einstellungen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    setCentredWhenNew(true);
    // Escape acts as "Abbruch"; Return presses no button (none is the default).
    setDialogKeys(true);
    showMenuBar(Menueleiste1());

    // A hook from the caller wins. Otherwise the clock runs through the App, held by QPointer, so
    // a destroyed App or an unset runAcUhr makes the call do nothing.
    std::function<void()> runAcUhr = hooks.runAcUhr;
    if (!runAcUhr) {
        runAcUhr = [app = QPointer<App>(ctx.app)] {
            if (app && app->runAcUhr)
                app->runAcUhr();
        };
    }
    m_services = SettingsSave::programServices(runAcUhr);
    // Only savePrefs can be replaced by a hook; the other services stay the program's own.
    if (hooks.savePrefs)
        m_services.savePrefs = hooks.savePrefs;

    m_central = new QWidget(this);
    setCentralWidget(m_central);
    // A non-native menu bar takes room inside the window, so its height is added to keep the
    // design area whole. With a 22-point bar the window is fixed at 544 by 544; a native bar adds
    // nothing.
    const int menuHeight = menuBar() && !menuBar()->isNativeMenuBar() ? menuBar()->sizeHint().height() : 0;
    setFixedSize(kDesignWidth, kDesignHeight + menuHeight);

    buildControls();
    // Connected after buildControls because the page must already exist; a refusing AC-clock page
    // uses this signal to bring its tab to the front.
    connect(m_acClock, &SettingsAcClockPage::showRequested, this, [this] { m_TabPanel1->setCurrentWidget(m_acClock); });

    connect(m_display, &SettingsDisplayPage::windowColourChanged, this, [this] { paintWindowColour(m_central); });
    connect(m_BtnOk, &QPushButton::clicked, this, &Einstellungen::BtnOk_Action);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &Einstellungen::BtnAbbrechen_Action);
    // qOverload picks the no-argument update() among QWidget's overloads.
    connect(&chartEvents(), &ChartEvents::displayChanged, this, qOverload<>(&QWidget::update));
    // The flag follows the window's open state, whichever way it closes.
    connect(this, &AppWindow::opened, this, [] { m1().windows.Flg_Einstellungen = true; });
    connect(this, &AppWindow::closed, this, [] { m1().windows.Flg_Einstellungen = false; });
    Event_Open();
}

Einstellungen::~Einstellungen() = default;

void Einstellungen::buildControls()
{
    auto* form = new DesignForm(m_central, QSize(kDesignWidth, kDesignHeight));
    m_TabPanel1 = form->place(new QTabWidget(m_central), {14, 6, 504, 471}, Left | Top | Right, "TabPanel1");
    // The colour chooser (Module1.FarbeSelect): the system picker preset to
    // the colour, with an empty prompt; cancelled, the colour stays.
    m_display = new SettingsDisplayPage(
        [this](const QColor& start) {
            // A cancelled dialog (no value) keeps the start colour, and so does a missing colour
            // dialog.
            return m_ctx.dialogs.colour ? m_ctx.dialogs.colour(this, start, QString()).value_or(start) : start;
        },
        m_TabPanel1);
    m_orbs = new SettingsOrbPage(m_TabPanel1);
    m_acClock = new SettingsAcClockPage(m_windows, m_TabPanel1);
    m_fonts = new SettingsFontsPage(m_TabPanel1);
    // The folder chooser keeps the accept caption "Select" and shows the
    // prompt above the folder list.
    m_other = new SettingsOtherPage(
        [this](const QString& title, const QString& prompt, const QString& start) {
            // Without a folder dialog the page gets an empty text.
            if (!m_ctx.dialogs.folder)
                return QString();
            FileChoice choice;
            choice.title = title;
            choice.start = start;
            choice.acceptLabel = QStringLiteral("Select");
            choice.lookInLabel = prompt;
            return m_ctx.dialogs.folder(this, choice);
        },
        m_TabPanel1);
    // The tabs are added in display order, which differs from the construction order above.
    m_TabPanel1->addTab(m_display, QStringLiteral("Darstellung"));
    m_TabPanel1->addTab(m_acClock, QStringLiteral("AC-Uhr"));
    m_TabPanel1->addTab(m_orbs, QStringLiteral("Orbis"));
    m_TabPanel1->addTab(m_fonts, QStringLiteral("Fonts"));
    m_TabPanel1->addTab(m_other, QStringLiteral("Sonstiges"));
    m_TabPanel1->setCurrentIndex(0);

    // Bottom right, "Abbruch" left of "Speichern".
    form->add({
        {"BtnAbbrechen", FormKind::Button, QStringLiteral("Abbruch"), {kDesignWidth - 184, kDesignHeight - 32, 80, 20},
            Right | Bottom},
        {"BtnOk", FormKind::Button, QStringLiteral("Speichern"), {kDesignWidth - 94, kDesignHeight - 32, 80, 20},
            Right | Bottom},
    });
    m_BtnAbbrechen = form->get<QPushButton>(u"BtnAbbrechen");
    m_BtnOk = form->get<QPushButton>(u"BtnOk");
    // Return never presses a button of this window.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void Einstellungen::Event_Open()
{
    // Placeholders, stored position, registry slot and the check mark of
    // "Einstellungen..." are the window base's.
    ChartState& s = m1();
    // While loading, the AC-clock page may write a default zone name back into the settings.
    paintWindowColour(m_central);
    m_acClock->load(s);
    // The popup keeps the row its own opening chose; a click on one of the
    // three labels brings it in line.
    s.tables.ephIndex = Java::Chk_SweEphe(s.tables.ephIndex);
    m_orbs->load(s.tables.orbis);
    m_fonts->load(s);
    m_other->load(s);
    // The first colour swatch gets the focus when the display page has one; otherwise the focus
    // stays where Qt puts it.
    if (ColourSwatch* first = m_display->swatch("FarbeRadPls"))
        first->setFocus(Qt::OtherFocusReason);
}

bool Einstellungen::BtnOk_Action()
{
    SettingsSave::Pages pages;
    pages.display = m_display;
    pages.fonts = m_fonts;
    pages.orbs = m_orbs;
    pages.acClock = m_acClock;
    pages.other = m_other;
    // A false result means a page refused and has already marked its field, so the window stays
    // open.
    if (!SettingsSave::save(pages, m1(), m_services))
        return false;
    close();
    return true;
}

void Einstellungen::BtnAbbrechen_Action()
{
    close();
}

void Einstellungen::RedrawHoroskop()
{
    // Static, so it works on the global settings and needs no window instance.
    SettingsSave::redrawChart(m1());
}
