// Enabling the chart-state toolbar buttons and the house comparison ("HsVgl"):
// a second stored chart, chosen in the horoscope list, drawn with the current
// chart as a second ring.

#include "app/ui/WindowRegistry.h"
#include "app/ui/ChartCompanions.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/ui/MenuRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

void Horoskop::EnableAllBBs()
{
    // Controls not made yet (while the window is being built) are skipped.
    const auto enable = [](QToolButton* b, bool focusable) {
        if (!b)
            return;
        b->setEnabled(true);
        if (focusable)
            b->setFocusPolicy(Qt::StrongFocus);
    };
    enable(m_BBAusl, true);
    enable(m_BBKomm, true);
    enable(m_BBKorr, false);
    enable(m_BBTrans, true);
    if (m_RhPopup) {
        m_RhPopup->setEnabled(true);
        m_RhPopup->setVisible(true);
    }
    enable(m_BBHsVergleich, false);
    setToggleEnabled("Flg_AL", true);
    setToggleEnabled("Flg_HorArt", true);
    if (m_BBSuche)
        m_BBSuche->setFocusPolicy(Qt::StrongFocus);
    if (m_BBSichern)
        m_BBSichern->setFocusPolicy(Qt::StrongFocus);
    setToggleEnabled("Flg_RR", true);
    disableMissingWindowButtons();
}

void Horoskop::SelHsV()
{
    ChartState& s = m1();
    QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasHsVergleich"));
    if (!s.mode.Flg_HsV) {
        if (!m_windows.isRegistered(WindowSlot::SucheHoroskop)) {
            // No list to choose the second chart from.
            m_BBHsVergleich->setChecked(false);
            return;
        }
        s.mode.Flg_HsV = true;
        s.mode.Flg_Trans = true;
        QWidget* list = openCompanion(WindowSlot::SucheHoroskop);
        if (auto* comparison = dynamic_cast<HoroscopeListComparison*>(list))
            comparison->setComparison(true);
        if (item)
            item->setChecked(true);
        AblageMenuEnable();
        return;
    }
    m_BBHsVergleich->setChecked(false);
    s.mode.Flg_HsV = false;
    s.mode.Flg_Trans = false;
    // Only an open list is touched; switching off never opens it.
    if (isOpen(WindowSlot::SucheHoroskop))
        if (auto* comparison = dynamic_cast<HoroscopeListComparison*>(m_windows.find(WindowSlot::SucheHoroskop)))
            comparison->setComparison(false);
    if (item)
        item->setChecked(false);
    ZeigeHoroskop();
}

void Horoskop::releaseHouseComparison()
{
    m_BBHsVergleich->setChecked(false);
}
