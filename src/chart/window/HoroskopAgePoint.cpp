// The age point of the chart window: the rhythm popup, applying a rhythm
// (ShowAusls), switching the age-point mode with the trigger dialog (SelAusl)
// and recomputing the trigger data for the chart shown (Calc_Aktp).

#include "chart/render/PageFrames.h"
#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "chart/window/RhythmChoice.h"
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

void Horoskop::SelAusl()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelAusl();
}

void Horoskop::Calc_Aktp()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->Calc_Aktp();
}

void HoroskopInteraction::connectAgePoint()
{
    m_win->BBAusl()->setToolTip(QString());
    connect(m_win->BBAusl(), &QToolButton::clicked, this, &HoroskopInteraction::SelAusl);
    connect(m_win->RhPopup(), &QComboBox::currentIndexChanged, this, &HoroskopInteraction::RhPopup_Change);
    m_rhPopup = m_win->RhPopup();
    m_rhPopup->installEventFilter(this);
    RhPopup_Open();
}

bool HoroskopInteraction::triggerDialogOpen() const
{
    return m1().windows.isOpen(WindowSlot::Ausloesungen);
}

void HoroskopInteraction::RhPopup_Open()
{
    QComboBox* popup = m_win->RhPopup();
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

void HoroskopInteraction::RhPopup_Change()
{
    ShowAusls();
}

bool HoroskopInteraction::RhPopup_MouseDown()
{
    ChartState& s = m1();
    m_win->BBaL()->setEnabled(true);
    if (!s.trigger.Flg_Aktp) {
        if (s.mode.Flg_ACUhr)
            AcClock::instance().StopAcUhr();
        s.trigger.AuslDatum = RhythmChoice::dateText(QDate::currentDate());
        m_win->BBAusl()->setChecked(true);
        m_win->BBaL()->setEnabled(true);
        m_win->BBLP()->setEnabled(true);
        if (TextHelpers::leadingNumber(s.entry.Eing[EingField::HTitel]) != 0)
            PageFrames::HUntertitel(s);
    }
    ShowAusls();
    SelAusl();
    return false;
}

void HoroskopInteraction::ShowAusls()
{
    ChartState& s = m1();
    QComboBox* popup = m_win->RhPopup();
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
        if (const auto& setPage = chartCompanionWindows().setTriggerPage)
            setPage(row == 0 ? 1 : 0);
    redraw();
}

void HoroskopInteraction::SelAusl()
{
    ChartState& s = m1();
    if (!s.trigger.Flg_Aktp) {
        s.trigger.Flg_Aktp = true;
        s.trigger.AuslDatum = RhythmChoice::dateText(s.trigger.aktDate);
        m_win->BBaL()->setEnabled(true);
        if (s.display.flg_LP)
            m_win->LPText()->setEnabled(true);
        const auto& dialog = chartCompanionWindows().Ausloesungen;
        if (dialog)
            dialog()->show(); // its opening applies its values and redraws
        m_win->BBAusl()->setChecked(true);
        m_win->BBAusl()->setFocusPolicy(Qt::StrongFocus);
        setMenuCheck("ExtrasAusloesungen", true);
        if (!dialog)
            redraw();
        return;
    }
    s.trigger.Flg_Aktp = false;
    closeCompanionWindow(WindowSlot::Ausloesungen); // its close releases "Ausl"
    m_win->BBAusl()->setChecked(false);
    closeCompanionWindow(WindowSlot::GSPInfo);
    closeCompanionWindow(WindowSlot::GSPInfo2);
    m_win->RhPopup()->setEnabled(true);
    m_win->BBaL()->setEnabled(false);
    setMenuCheck("ExtrasAusloesungen", false);
    redraw();
}

void HoroskopInteraction::Calc_Aktp()
{
    ChartState& s = m1();
    if (!s.trigger.Flg_Aktp)
        return;
    EingRecord& e = s.entry.Eing;
    const QString shownDate = e[EingField::GebDatum];
    // An equinox chart carries its own date; ages count from the radix birth.
    if (m_win->BBAequ()->isChecked())
        e[EingField::GebDatum] = s.entry.tmpA_Eing[EingField::GebDatum];
    AgePoint::Calc_Ausl(
        s.trigger.AuslDatum, s.chart.pl, s.chart.Hs, s.trigger.rhythmus, int(std::trunc(s.trigger.AuslOffs)), -1);
    updatePlaceInHouses(s);
    e[EingField::GebDatum] = shownDate;
}
