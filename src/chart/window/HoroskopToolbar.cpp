// The toolbar buttons of the chart window that open and close its companion
// windows ("Laden", "Neu", "Ephe", "Trans", "TrPt", "< >", "Infos", "Druck",
// "Sichern", "Kom"). A button is down while its window is open: the click or
// the command that opens the window presses it, the window's close releases
// it. A window that is not part of the program yet leaves its button disabled.

#include "chart/window/ChartCompanionWindows.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopInteraction.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/HouseGeometry.h"

#include <QAction>
#include <QToolButton>

namespace {

void setMenuCheck(const char* item, bool checked)
{
    if (QAction* a = MenuRegistry::instance().action(QLatin1String(item)))
        a->setChecked(checked);
}

// Stops a running AC clock the whole way: mark, timer and toolbar.
void stopClockIfRunning()
{
    if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
        AcClock::instance().StopAcUhr();
    m1().mode.Flg_ACUhr = false;
}

template <size_t N> void copyInto(std::array<double, N>& target, const QList<double>& values)
{
    for (size_t i = 0; i < N; ++i)
        target[i] = i < size_t(values.size()) ? values[qsizetype(i)] : 0.0;
}

}

void Horoskop::BBSuche_Open()
{
    // Every new chart window starts with the AC clock stopped.
    m_BBSuche->setToolTip(QString());
    AcClock::instance().StopAcUhr();
}

void Horoskop::CheckKomment()
{
    const bool comment = m1().mode.Flg_Komment;
    m_BBKomm->setFocusPolicy(comment ? Qt::StrongFocus : Qt::NoFocus);
    m_kommX->setVisible(comment);
    m_BBKomm->update();
    // Runs with every redraw, after the redraw has set the toolbar's states.
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->disableMissingWindowButtons();
}

void Horoskop::SelTrans()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelTrans();
}

void Horoskop::SelInfo()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelInfo();
}

void Horoskop::SelKomm()
{
    if (HoroskopInteraction* i = HoroskopInteraction::of(this))
        i->SelKomm();
}

void HoroskopInteraction::connectToolbar()
{
    for (QToolButton* b : {m_win->BBEphem(), m_win->BBTransP(), m_win->BBTrans()})
        b->setToolTip(QString());
    connect(m_win->BBSuche(), &QToolButton::clicked, this, &HoroskopInteraction::BBSuche_Action);
    connect(m_win->BBNeu(), &QToolButton::clicked, this, &HoroskopInteraction::BBNeu_Action);
    connect(m_win->BBEphem(), &QToolButton::clicked, this, &HoroskopInteraction::BBEphem_Action);
    connect(m_win->BBTrans(), &QToolButton::clicked, this, &HoroskopInteraction::SelTrans);
    connect(m_win->BBTransP(), &QToolButton::clicked, this, &HoroskopInteraction::SelTransP);
    connect(m_win->BBKorr(), &QToolButton::clicked, this, &HoroskopInteraction::BBKorr_Action);
    connect(m_win->BBInfo(), &QToolButton::clicked, this, &HoroskopInteraction::BBInfo_Action);
    connect(m_win->BBDruck(), &QToolButton::clicked, m_win, &Horoskop::PreviewDrucken);
    connect(m_win->BBSichern(), &QToolButton::clicked, this, [this] { SelSichern(m1().entry.HorRecNr); });
    connect(m_win->BBKomm(), &QToolButton::clicked, this, &HoroskopInteraction::SelKomm);
    connect(m_win->BBHsVergleich(), &QToolButton::clicked, this, &HoroskopInteraction::SelHsV);
}

void HoroskopInteraction::disableMissingWindowButtons()
{
    const ChartCompanionWindows& c = chartCompanionWindows();
    const HoroskopCompanions& h = Horoskop::companions();
    const std::pair<QToolButton*, bool> buttons[] = {
        {m_win->BBSuche(), bool(c.SucheHoroskop)},
        {m_win->BBHsVergleich(), bool(c.SucheHoroskop)},
        {m_win->BBNeu(), bool(c.GebDaten)},
        {m_win->BBEphem(), bool(c.Ephemeride2)},
        {m_win->BBTrans(), bool(c.TransiteDlg)},
        {m_win->BBTransP(), bool(h.showTransitpunkte1)},
        {m_win->BBKorr(), bool(h.showStepping1)},
        {m_win->BBInfo(), bool(c.Info)},
        {m_win->BBSichern(), bool(h.showSaveHorDialog)},
        {m_win->BBKomm(), bool(c.TextFensterModus)},
    };
    for (const auto& [button, present] : buttons)
        if (button && !present)
            button->setEnabled(false);
}

void HoroskopInteraction::BBSuche_Action(bool down)
{
    ChartState& s = m1();
    if (!down) {
        closeCompanionWindow(WindowSlot::SucheHoroskop);
        return;
    }
    m_win->BBAusl()->setChecked(false);
    // Clearing only the clock's mark would let its next tick start it again.
    stopClockIfRunning();
    s.trigger.Flg_Aktp = false;
    m_win->BBaL()->setEnabled(false);
    if (const auto& list = chartCompanionWindows().SucheHoroskop)
        list()->show();
    else
        m_win->BBSuche()->setChecked(false);
}

void HoroskopInteraction::BBNeu_Action(bool down)
{
    if (down)
        SelNeu();
    else
        closeCompanionWindow(WindowSlot::GebDaten);
}

void HoroskopInteraction::SelNeu()
{
    ChartState& s = m1();
    QToolButton* neu = m_win->BBNeu();
    const auto& entry = chartCompanionWindows().GebDaten;
    if (!s.windows.Flg_GebEingabe && entry) {
        for (const char* item : {"ExtrasPlMC", "ExtrasAequ", "ExtrasSeptar", "ExtrasTransite", "ExtrasHsVergleich"})
            setMenuCheck(item, false);
        neu->setChecked(true);
        entry()->show();
        neu->setFocusPolicy(Qt::StrongFocus);
    } else {
        neu->setChecked(false);
        neu->setFocusPolicy(Qt::NoFocus);
    }
    stopClockIfRunning();
}

void HoroskopInteraction::setCloseBox(bool on)
{
    const bool visible = m_win->isVisible();
    Qt::WindowFlags flags = m_win->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
    flags.setFlag(Qt::WindowCloseButtonHint, on);
    if (flags == m_win->windowFlags())
        return;
    m_win->setWindowFlags(flags);
    if (visible)
        m_win->show(); // changing the flags hides the window
}

void HoroskopInteraction::watchEphemerisWindow(QWidget* ephemeris)
{
    if (!ephemeris || ephemeris == m_ephemeris)
        return;
    m_ephemeris = ephemeris;
    ephemeris->installEventFilter(this);
    connect(ephemeris, &QObject::destroyed, this, [this] {
        setCloseBox(true);
        m_win->BBEphem()->setChecked(false);
    });
}

void HoroskopInteraction::BBEphem_Action(bool down)
{
    QToolButton* ephe = m_win->BBEphem();
    if (down) {
        const auto& open = chartCompanionWindows().Ephemeride2;
        if (!open) {
            ephe->setChecked(false);
            return;
        }
        setCloseBox(false);
        ephe->setFocusPolicy(Qt::StrongFocus);
        QWidget* ephemeris = open();
        watchEphemerisWindow(ephemeris);
        ephemeris->show();
    } else {
        setCloseBox(true);
        closeCompanionWindow(WindowSlot::Ephemeride2);
        ephe->setFocusPolicy(Qt::NoFocus);
    }
}

void HoroskopInteraction::SelTrans()
{
    ChartState& s = m1();
    if (s.mode.Flg_Trans) {
        copyInto(s.chart.hswidth, HouseGeometry::Calc_HsWidths(s.chart.Hs));
        copyInto(
            s.chart.pl_dist, HouseGeometry::Calc_PlFakt(s.chart.pl, s.trigger.rhythmus, s.chart.Hs, s.chart.hswidth));
        s.mode.Flg_Trans = false;
        s.mode.flg_ShowActTr = false;
        s.mode.flg_ShowHorTr = false;
        redraw();
        m_win->BBTrans()->setChecked(false);
        m_win->BBKorr()->setEnabled(true);
        disableMissingWindowButtons();
        return;
    }
    const auto& dialog = chartCompanionWindows().TransiteDlg;
    if (!dialog) {
        m_win->BBTrans()->setChecked(false);
        return;
    }
    dialog()->show();
    m_win->BBTrans()->setChecked(true);
    m_win->BBKorr()->setEnabled(false);
}

void HoroskopInteraction::SelTransP()
{
    m1().mode.Flg_Trans = false;
    m_win->BBTrans()->setChecked(false);
    if (const auto& search = Horoskop::companions().showTransitpunkte1)
        search();
}

void HoroskopInteraction::BBKorr_Action(bool down)
{
    if (down && closeCompanionWindow(WindowSlot::Stepping1))
        return;
    if (m_win->BBTrans()->isChecked())
        return;
    if (const auto& stepping = Horoskop::companions().showStepping1)
        stepping();
}

void HoroskopInteraction::BBInfo_Action(bool down)
{
    if (down)
        SelInfo();
    else
        closeCompanionWindow(WindowSlot::Info);
}

void HoroskopInteraction::SelInfo()
{
    ChartState& s = m1();
    if (s.windows.Flg_Info) {
        closeCompanionWindow(WindowSlot::Info);
        s.windows.Flg_Textfile = false;
        return;
    }
    const auto& open = chartCompanionWindows().Info;
    if (!open) {
        m_win->BBInfo()->setChecked(false);
        return;
    }
    QWidget* info = open();
    // Docked to the chart window's right edge, as high as the chart window.
    info->move(m_win->x() + m_win->width() + 2, m_win->y());
    info->resize(info->width(), m_win->height());
    s.windows.Flg_Textfile = true;
    info->show();
}

void HoroskopInteraction::SelSichern(qint64 recordNumber)
{
    // The save dialog proposes the record number from the chart state itself.
    Q_UNUSED(recordNumber);
    const auto& save = Horoskop::companions().showSaveHorDialog;
    if (!save) {
        m_win->BBSichern()->setChecked(false);
        return;
    }
    m_win->BBSichern()->setChecked(true);
    save();
}

void HoroskopInteraction::SelKomm()
{
    const ChartState& s = m1();
    if (s.entry.HorRecNr > 0 || s.mode.flg_AAF_Read) {
        const auto& modus = chartCompanionWindows().TextFensterModus;
        if (!modus) {
            m_win->BBKomm()->setChecked(false);
            return;
        }
        setMenuCheck("ExtrasKommentar", true);
        m_win->BBKomm()->setChecked(true);
        modus(true, s.entry.HorRecNr);
        return;
    }
    MessageSink::show(
        QStringLiteral("Bitte zuerst das Horoskop speichern, snst kann der Kommentar nicht zugeordnet werden."));
    m_win->BBKomm()->setChecked(false);
}
