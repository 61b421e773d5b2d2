// Display toggles of the chart toolbar ("PZ", "AL", "HA", "RR", "GP", "MKr")
// and the houses command. A button shows its flag; a click copies the new
// pressed state into the flag and redraws the page. The flags except the
// minute circles go into the preferences store at once, so the next start
// shows them again whichever way the program ends.

#include "app/PreferenceX.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QToolButton>

void Horoskop::setDisplayFlag(bool& flag, bool down, const char* prefKey)
{
    flag = down;
    if (prefKey)
        PreferenceX::Prefs().Set(QLatin1String(prefKey), down);
    ZeigeHoroskop();
}

void Horoskop::BBmZ_Open()
{
    m_BBmZ->setToolTip(QStringLiteral("setzt die Gradzahl über das Planetensymbol"));
    if (m1().display.flg_Pplus)
        m_BBmZ->setChecked(true);
}

void Horoskop::BBmZ_Action(bool down)
{
    m_view.BBmZDown = down;
    setDisplayFlag(m1().display.flg_Pplus, down, "Flg_Pplus");
}

void Horoskop::BBaL_Open()
{
    const ChartState& s = m1();
    m_BBaL->setToolTip(QStringLiteral("zeigt vorhandene Aspekte von Akt.Grad zu Planet X"));
    m_BBaL->setEnabled(!s.mode.Flg_ACUhr);
    if (s.display.flg_AktLine && !s.mode.Flg_ACUhr)
        m_BBaL->setChecked(true);
}

void Horoskop::BBaL_Action(bool down)
{
    setDisplayFlag(m1().display.flg_AktLine, down, "Flg_AL");
}

void Horoskop::BBHA_Open()
{
    m_BBHA->setToolTip(QStringLiteral("Anzeige des Horoskoptyps"));
    if (m1().display.flg_HorArt)
        m_BBHA->setChecked(true);
}

void Horoskop::BBHA_Action(bool down)
{
    setDisplayFlag(m1().display.flg_HorArt, down, "Flg_HorArt");
}

void Horoskop::BBRR_Open()
{
    m_BBRR->setToolTip(QStringLiteral("Anzeige des Rhythmusrasters"));
    if (m1().display.flg_RR)
        m_BBRR->setChecked(true);
}

void Horoskop::BBRR_Action(bool down)
{
    setDisplayFlag(m1().display.flg_RR, down, "Flg_RR");
}

void Horoskop::BBGSP_Open()
{
    m_BBGSP->setToolTip(QStringLiteral("Anzeige der Gruppenschicksalspunkte"));
    if (m1().display.flg_GSP)
        m_BBGSP->setChecked(true);
}

void Horoskop::BBGSP_Action(bool down)
{
    setDisplayFlag(m1().display.flg_GSP, down, "Flg_GSP");
}

void Horoskop::BBMKr_Open()
{
    m_BBMKr->setChecked(false);
    if (m1().display.Flg_NoMinuteLines)
        m_BBMKr->setChecked(true);
}

void Horoskop::BBMKr_Action(bool down)
{
    // Pressed leaves the minute circles out. Every run starts with them hidden,
    // so this flag is not stored.
    ChartState& s = m1();
    s.display.Flg_NoMinuteLines = down;
    if (s.windows.isOpen(WindowSlot::Einstellungen))
        if (auto* settings = qobject_cast<QWidget*>(s.windows.Fenster[WindowSlot::Einstellungen].data()))
            settings->update();
    if (s.windows.isOpen(WindowSlot::Horoskop))
        ZeigeHoroskop();
}

void Horoskop::SelShowHaeuser()
{
    ChartState& s = m1();
    QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasShowHSer"));
    s.display.Flg_ShowHSer = !s.display.Flg_ShowHSer;
    if (item)
        item->setText(s.display.Flg_ShowHSer ? QStringLiteral("Häuser aus") : QStringLiteral("Häuser ein"));
    PreferenceX::Prefs().Set(QStringLiteral("Flg_ShowHSer"), s.display.Flg_ShowHSer);
    ZeigeHoroskop();
}
