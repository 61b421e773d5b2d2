// Enabling the chart-state toolbar buttons and the house comparison ("HsVgl"):
// a second stored chart, chosen in the horoscope list, drawn with the current
// chart as a second ring.

#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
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
    enable(m_BBaL, true);
    enable(m_BBHA, true);
    if (m_BBSuche)
        m_BBSuche->setFocusPolicy(Qt::StrongFocus);
    if (m_BBSichern)
        m_BBSichern->setFocusPolicy(Qt::StrongFocus);
    enable(m_BBRR, true);
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->disableMissingWindowButtons();
}

void Horoskop::SelHsV()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelHsV();
}

void HoroskopInteraction::SelHsV()
{
    ChartState& s = m1();
    const ChartCompanionWindows& c = chartCompanionWindows();
    QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasHsVergleich"));
    if (!s.mode.Flg_HsV) {
        if (!c.SucheHoroskop) {
            // No list to choose the second chart from.
            m_win->BBHsVergleich()->setChecked(false);
            return;
        }
        s.mode.Flg_HsV = true;
        s.mode.Flg_Trans = true;
        QWidget* list = c.SucheHoroskop();
        list->show();
        if (c.setListComparison)
            c.setListComparison(list, true);
        if (item)
            item->setChecked(true);
        AblageMenuEnable();
        return;
    }
    m_win->BBHsVergleich()->setChecked(false);
    s.mode.Flg_HsV = false;
    s.mode.Flg_Trans = false;
    // Only an open list is touched; switching off never opens it.
    if (QWidget* list = companionWindow(WindowSlot::SucheHoroskop))
        if (c.setListComparison)
            c.setListComparison(list, false);
    if (item)
        item->setChecked(false);
    redraw();
}
