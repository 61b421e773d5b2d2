// The age point of the chart window: the rhythm popup, applying a rhythm
// (ShowAusls), switching the age-point mode with the trigger dialog (SelAusl;
// while the program has no trigger dialog it stops the AC clock and computes
// the points of the chart shown itself) and recomputing the trigger data for
// the chart shown (Calc_Aktp).

#include "app/ui/WindowRegistry.h"
#include "chart/render/PageFrames.h"
#include "chart/window/ActionButton.h"
#include "app/ui/ChartCompanions.h"
#include "app/AppContext.h"
#include "chart/window/Horoskop.h"
#include "engine/RhythmChoice.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/AgePoint.h"
#include "engine/HouseGeometry.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

#include <cmath>

namespace {

void setMenuCheck(const char* item, bool checked)
{
    if (QAction* a = MenuRegistry::instance().action(QLatin1String(item)))
        a->setChecked(checked);
}

QStringList popupRows(const QComboBox* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows << popup->itemText(i);
    return rows;
}

// pl_dist from the current bodies, rhythm, cusps and house widths.
void updatePlaceInHouses(ChartState& s)
{
    const QList<double> dist = HouseGeometry::Calc_PlFakt(s.chart.pl, s.trigger.rhythmus, s.chart.Hs, s.chart.hswidth);
    for (size_t i = 0; i < s.chart.pl_dist.size(); ++i)
        s.chart.pl_dist[i] = i < size_t(dist.size()) ? dist[qsizetype(i)] : 0.0;
}

}

void Horoskop::connectAgePoint()
{
    m_BBAusl->setToolTip(QString());
    // With the trigger dialog "Ausl" is pressed while the dialog is open: the
    // button shares its slot's action with the menu item.
    if (m_windows.isRegistered(WindowSlot::Ausloesungen))
        ActionButton::bind(m_BBAusl, m_windows.action(WindowSlot::Ausloesungen), [this] { SelAusl(); });
    else
        connect(m_BBAusl, &QToolButton::clicked, this, &Horoskop::SelAusl);
    connect(m_RhPopup, &QComboBox::currentIndexChanged, this, &Horoskop::RhPopup_Change);
    m_RhPopup->installEventFilter(this);
    RhPopup_Open();
}

bool Horoskop::triggerDialogOpen() const
{
    return isOpen(WindowSlot::Ausloesungen);
}

void Horoskop::RhPopup_Open()
{
    QComboBox* popup = m_RhPopup;
    {
        const QSignalBlocker block(popup);
        popup->clear();
        popup->addItems(m1().trigger.rhList);
        popup->setCurrentIndex(-1);
    }
    // Selecting the stored row applies it like a user's choice. A row list
    // from the preferences may be shorter than the stored row.
    popup->setCurrentIndex(RhythmChoice::clampRow(m1().trigger.RhPos, popup->count()));
}

void Horoskop::setRhythmRow(int row, bool enable)
{
    m_RhPopup->setCurrentIndex(RhythmChoice::clampRow(row, m_RhPopup->count()));
    if (enable)
        m_RhPopup->setEnabled(true);
    m_RhPopup->repaint();
}

void Horoskop::RhPopup_Change()
{
    ShowAusls();
}

bool Horoskop::RhPopup_MouseDown()
{
    ChartState& s = m1();
    setToggleEnabled("Flg_AL", true);
    if (!s.trigger.Flg_Aktp) {
        if (s.mode.Flg_ACUhr)
            AcClock::instance().StopAcUhr();
        s.trigger.AuslDatum = RhythmChoice::dateText(m_ctx.clock.today());
        m_BBAusl->setChecked(true);
        setToggleEnabled("Flg_AL", true);
        m_BBLP->setEnabled(true);
        if (TextHelpers::leadingNumber(s.entry.Eing[EingField::HTitel]) != 0)
            PageFrames::HUntertitel(s);
    }
    ShowAusls();
    SelAusl();
    return false;
}

void Horoskop::ShowAusls()
{
    ChartState& s = m1();
    QComboBox* popup = m_RhPopup;
    const int row = popup->currentIndex();
    const QString text = popup->currentText();
    if (RhythmChoice::rowNumber(text) <= 0) {
        MessageSink::show(RhythmChoice::invalidRhythmMessage(text), MessageSink::Kind::Warning);
        // The rhythm in force stays, and so does the row that shows it.
        const QSignalBlocker block(popup);
        popup->setCurrentIndex(RhythmChoice::clampRow(s.trigger.RhPos, popup->count()));
        return;
    }
    s.trigger.Flg_GradproJahr = row == 0;
    AgePoint::RhythmSel(s.trigger, popupRows(popup), row);
    AgePoint::Calc_Ausl(
        s.trigger.AuslDatum, s.chart.pl, s.chart.Hs, s.trigger.rhythmus, int(std::trunc(s.trigger.AuslOffs)), -1);
    updatePlaceInHouses(s);
    if (triggerDialogOpen())
        if (auto* dialog = dynamic_cast<TriggerDialogControl*>(m_windows.find(WindowSlot::Ausloesungen)))
            dialog->setTriggerPage(row == 0 ? 1 : 0);
    ZeigeHoroskop();
}

void Horoskop::SelAusl()
{
    ChartState& s = m1();
    if (!s.trigger.Flg_Aktp) {
        const bool dialog = m_windows.isRegistered(WindowSlot::Ausloesungen);
        // Without the trigger dialog the points are those of the chart shown
        // now: the clock stops first, so it cannot replace the chart under them.
        if (!dialog)
            stopClockIfRunning();
        s.trigger.Flg_Aktp = true;
        s.trigger.AuslDatum = RhythmChoice::dateText(s.trigger.aktDate);
        setToggleEnabled("Flg_AL", true);
        if (s.display.flg_LP)
            m_LPText->setEnabled(true);
        if (dialog)
            openCompanion(WindowSlot::Ausloesungen); // its opening applies its values and redraws
        m_BBAusl->setChecked(true);
        m_BBAusl->setFocusPolicy(Qt::StrongFocus);
        setMenuCheck("ExtrasAusloesungen", true);
        if (!dialog) {
            Calc_Aktp();
            ZeigeHoroskop();
        }
        return;
    }
    s.trigger.Flg_Aktp = false;
    closeCompanion(WindowSlot::Ausloesungen); // its close releases "Ausl"
    m_BBAusl->setChecked(false);
    closeCompanion(WindowSlot::GSPInfo);
    closeCompanion(WindowSlot::GSPInfo2);
    m_RhPopup->setEnabled(true);
    setToggleEnabled("Flg_AL", false);
    setMenuCheck("ExtrasAusloesungen", false);
    ZeigeHoroskop();
}

void Horoskop::Calc_Aktp()
{
    ChartState& s = m1();
    if (!s.trigger.Flg_Aktp)
        return;
    EingRecord& e = s.entry.Eing;
    const QString shownDate = e[EingField::GebDatum];
    // An equinox chart carries its own date; ages count from the radix birth.
    if (m_BBAequ->isChecked())
        e[EingField::GebDatum] = s.entry.tmpA_Eing[EingField::GebDatum];
    AgePoint::Calc_Ausl(
        s.trigger.AuslDatum, s.chart.pl, s.chart.Hs, s.trigger.rhythmus, int(std::trunc(s.trigger.AuslOffs)), -1);
    updatePlaceInHouses(s);
    e[EingField::GebDatum] = shownDate;
}
