// Display toggles of the chart toolbar ("PZ", "AL", "HA", "RR", "GP", "MKr")
// and the houses command. Each button is bound to the shared display action of
// its flag (DisplayToggles): pressed while the flag is set; a click sets the
// flag, stores it and announces displayChanged, on which the page is redrawn.

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/ActionButton.h"
#include "chart/window/DisplayToggles.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QToolButton>

QAction* Horoskop::toggle(const char* name) const
{
    return m_ctx.action(QLatin1String(name));
}

void Horoskop::setToggleEnabled(const char* name, bool enabled)
{
    if (QAction* a = toggle(name))
        a->setEnabled(enabled);
}

void Horoskop::bindToggles()
{
    // The flags may have been read from the preferences since the last window.
    if (auto* toggles = m_ctx.windows->findChild<DisplayToggles*>(QString(), Qt::FindDirectChildrenOnly))
        toggles->sync();
    const std::pair<QToolButton*, const char*> buttons[] = {{m_BBmZ, "Flg_Pplus"}, {m_BBaL, "Flg_AL"},
        {m_BBHA, "Flg_HorArt"}, {m_BBRR, "Flg_RR"}, {m_BBGSP, "Flg_GSP"}, {m_BBMKr, "Flg_NoMinuteLines"}};
    for (const auto& [button, name] : buttons) {
        // Usable at first, as a new button is; the open handlers and the first
        // redraw say otherwise.
        setToggleEnabled(name, true);
        ActionButton::bind(button, toggle(name));
    }
    BBmZ_Open();
    BBaL_Open();
    BBHA_Open();
    BBRR_Open();
    BBGSP_Open();
    BBMKr_Open();
}

void Horoskop::BBmZ_Open()
{
    m_BBmZ->setToolTip(QStringLiteral("setzt die Gradzahl über das Planetensymbol"));
}

void Horoskop::BBaL_Open()
{
    m_BBaL->setToolTip(QStringLiteral("zeigt vorhandene Aspekte von Akt.Grad zu Planet X"));
    setToggleEnabled("Flg_AL", !m1().mode.Flg_ACUhr);
}

void Horoskop::BBHA_Open()
{
    m_BBHA->setToolTip(QStringLiteral("Anzeige des Horoskoptyps"));
}

void Horoskop::BBRR_Open()
{
    m_BBRR->setToolTip(QStringLiteral("Anzeige des Rhythmusrasters"));
}

void Horoskop::BBGSP_Open()
{
    m_BBGSP->setToolTip(QStringLiteral("Anzeige der Gruppenschicksalspunkte"));
}

void Horoskop::BBMKr_Open()
{
    // Pressed leaves the minute circles out; every run starts with them hidden.
    m_BBMKr->setToolTip(QStringLiteral("Minutenkreise an/aus"));
}

void Horoskop::SelShowHaeuser()
{
    QAction* houses = toggle("Flg_ShowHSer");
    if (!houses)
        return;
    const bool on = !m1().display.Flg_ShowHSer;
    if (QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasShowHSer")))
        item->setText(on ? QStringLiteral("Häuser aus") : QStringLiteral("Häuser ein"));
    houses->setChecked(!on); // the flag's present state: triggering turns it
    houses->trigger();
}
