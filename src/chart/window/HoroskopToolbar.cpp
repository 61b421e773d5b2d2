// The toolbar buttons of the chart window that open and close its companion
// windows ("Laden", "Neu", "Pl.MC", "Septar", "Trans", "TrPt", "Ephe",
// "Äquin.", "< >", "Infos", "Druck", "Sichern", "Kom", "HsVgl").
//
// A button that stands for its window shares the registry's action of the
// window's slot: it is down exactly while the window is open and disabled
// while the slot has no window. Buttons whose pressed state means a mode of
// the chart ("Trans": the transit overlay, "< >", "Kom", "HsVgl") keep their
// own state and are disabled while their slot has no window.

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/ActionButton.h"
#include "app/ui/ChartCompanions.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/ChartEvents.h"
#include "core/BirthEntry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "engine/AcClock.h"
#include "engine/HouseGeometry.h"

#include <QAction>
#include <QToolButton>

#include <tuple>

namespace {

void setMenuCheck(const char* item, bool checked)
{
    if (QAction* a = MenuRegistry::instance().action(QLatin1String(item)))
        a->setChecked(checked);
}

template <size_t N> void copyInto(std::array<double, N>& target, const QList<double>& values)
{
    for (size_t i = 0; i < N; ++i)
        target[i] = i < size_t(values.size()) ? values[qsizetype(i)] : 0.0;
}

}

QWidget* Horoskop::openCompanion(int slot)
{
    return m_windows.open(slot);
}

bool Horoskop::isOpen(int slot) const
{
    const AppWindow* w = m_windows.find(slot);
    return w && w->isOpen();
}

void Horoskop::closeCompanion(int slot)
{
    m_windows.close(slot);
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
    // Without a comment and without the comment window (emptied entry form,
    // a new chart) "Kom" is up.
    if (!comment && !isOpen(WindowSlot::Kommentar))
        m_BBKomm->setChecked(false);
    m_kommX->setVisible(comment);
    m_BBKomm->update();
}

void Horoskop::connectToolbar()
{
    for (QToolButton* b : {m_BBEphem, m_BBTransP, m_BBTrans})
        b->setToolTip(QString());
    ActionButton::bind(m_BBSuche, m_windows.action(WindowSlot::SucheHoroskop), [this] { BBSuche_Clicked(); });
    ActionButton::bind(m_BBNeu, m_windows.action(WindowSlot::GebDaten), [this] { BBNeu_Clicked(); });
    ActionButton::bind(m_BBEphem, m_windows.action(WindowSlot::Ephemeride2), [this] { BBEphem_Clicked(); });
    ActionButton::bind(m_BBTransP, m_windows.action(WindowSlot::Transitpunkte1), [this] { SelTransP(); });
    ActionButton::bind(m_BBInfo, m_windows.action(WindowSlot::Info), [this] { SelInfo(); });
    ActionButton::bind(m_BBSichern, m_windows.action(WindowSlot::SaveHorDialog), [this] { SelSichern(); });
    // A derived-chart mode's button shares the mode's action (pressed: its
    // chart is shown); without the derived-chart library it stays disabled.
    m_BBSept->setToolTip(
        QStringLiteral("berechnet zum angezeigten Horoskop das 10.Septar. '*' zeigt an, daß bereits ein "
                       "Septar vorliegt und schaltet bei Klick zwischen diesem und dem Radix um."));
    m_BBAequ->setToolTip(
        QStringLiteral("berechnet zum angezeigten Horoskop das Äquinoktium oder Ingress. '*' zeigt an, "
                       "daß bereits ein Äquinoktium/Ingress vorliegt und schaltet bei Klick zwischen "
                       "diesem und dem Radix um."));
    m_BBPlMC->setToolTip(
        QStringLiteral("berechnet zum angezeigten Horoskop den Ingress eines Planeten auf einem "
                       "Kardinalpunkt. '*' zeigt an, daß bereits ein Ingress vorliegt und schaltet bei "
                       "Klick zwischen diesem und dem Radix um."));
    for (const auto& [button, name] :
        {std::pair {m_BBSept, "BBSept"}, std::pair {m_BBPlMC, "BBPlMC"}, std::pair {m_BBAequ, "BBAequ"}}) {
        if (QAction* mode = m_ctx.action(QLatin1String(name)))
            ActionButton::bind(button, mode);
        else
            button->setEnabled(false);
    }
    // Markers and focus follow the mode flags: a derived chart exists for the radix.
    const auto checkDerivedMarks = [this] {
        const ModeFlags& f = m1().mode;
        for (const auto& [button, marker, on] : {std::tuple {m_BBSept, m_SeptX, f.flg_sept},
                 std::tuple {m_BBAequ, m_AeqX, f.flg_Aeq}, std::tuple {m_BBPlMC, m_PAxX, f.flg_PAx}}) {
            marker->setVisible(on);
            button->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
        }
    };
    for (auto signal : {&ChartEvents::chartChanged, &ChartEvents::displayChanged, &ChartEvents::derivedChartsCleared})
        connect(&chartEvents(), signal, this, checkDerivedMarks);
    checkDerivedMarks();
    // "Trans" shows the overlay mode's shared action when the transits library
    // put one; "< >" (time steps) is usable only while it is up.
    if (QAction* trans = m_ctx.action(QStringLiteral("Flg_Trans"))) {
        ActionButton::bind(m_BBTrans, trans, [this] { SelTrans(); });
        connect(trans, &QAction::toggled, this, [this](bool on) { m_BBKorr->setEnabled(!on); });
    } else {
        connect(m_BBTrans, &QToolButton::clicked, this, &Horoskop::SelTrans);
    }
    ActionButton::bind(
        m_BBKorr, m_windows.action(WindowSlot::Stepping1), [this] { BBKorr_Action(m_BBKorr->isChecked()); });
    ActionButton::bind(m_BBDruck, m_windows.action(WindowSlot::Vorschau), [this] { PreviewDrucken(); });
    connect(m_BBKomm, &QToolButton::clicked, this, &Horoskop::SelKomm);
    connect(m_BBHsVergleich, &QToolButton::clicked, this, &Horoskop::SelHsV);
}

void Horoskop::disableMissingWindowButtons()
{
    const std::pair<QToolButton*, int> buttons[] = {
        {m_BBHsVergleich, WindowSlot::SucheHoroskop},
        {m_BBTrans, WindowSlot::TransiteDlg},
        {m_BBKorr, WindowSlot::Stepping1},
        {m_BBKomm, WindowSlot::Kommentar},
        {m_BBDruck, WindowSlot::Vorschau},
    };
    for (const auto& [button, slot] : buttons)
        if (button && !m_windows.isRegistered(slot))
            button->setEnabled(false);
}

void Horoskop::companionOpened(int slot)
{
    if (m_closing)
        return;
    switch (slot) {
    case WindowSlot::GebDaten:
        m_BBNeu->setFocusPolicy(Qt::StrongFocus);
        break;
    case WindowSlot::Ephemeride2:
        // The chart window keeps no close box while the ephemeris is open.
        setCloseBox(false);
        m_BBEphem->setFocusPolicy(Qt::StrongFocus);
        break;
    case WindowSlot::Stepping1:
        m_BBKorr->setChecked(true);
        break;
    default:
        break;
    }
}

void Horoskop::companionClosed(int slot)
{
    if (m_closing)
        return;
    switch (slot) {
    case WindowSlot::GebDaten:
        m_BBNeu->setFocusPolicy(Qt::NoFocus);
        if (!m1().mode.Flg_Komment)
            m_BBKomm->setFocusPolicy(Qt::NoFocus);
        break;
    case WindowSlot::Kommentar:
        m_BBKomm->setChecked(false);
        m_BBKomm->setFocusPolicy(Qt::NoFocus);
        break;
    case WindowSlot::Ephemeride2:
        // Closed by its own close box or a command: the chart window gets its
        // close box back and "Ephe" comes up.
        setCloseBox(true);
        m_BBEphem->setFocusPolicy(Qt::NoFocus);
        break;
    case WindowSlot::Stepping1:
        m_BBKorr->setChecked(false);
        break;
    default:
        break;
    }
}

void Horoskop::BBSuche_Clicked()
{
    if (isOpen(WindowSlot::SucheHoroskop)) {
        closeCompanion(WindowSlot::SucheHoroskop);
        return;
    }
    m_BBAusl->setChecked(false);
    // Clearing only the clock's mark would let its next tick start it again.
    stopClockIfRunning();
    m1().trigger.Flg_Aktp = false;
    setToggleEnabled("Flg_AL", false);
    openCompanion(WindowSlot::SucheHoroskop);
}

void Horoskop::BBNeu_Clicked()
{
    if (isOpen(WindowSlot::GebDaten)) {
        closeCompanion(WindowSlot::GebDaten);
        return;
    }
    if (!m1().windows.Flg_GebEingabe) {
        for (int slot : {WindowSlot::Pl2MC, WindowSlot::Aequinox, WindowSlot::Septar})
            m_windows.setModeMark(slot, false);
        for (const char* item : {"ExtrasTransite", "ExtrasHsVergleich"})
            setMenuCheck(item, false);
        openCompanion(WindowSlot::GebDaten);
    }
    stopClockIfRunning();
}

void Horoskop::setCloseBox(bool on)
{
    const bool visible = isVisible();
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint;
    flags.setFlag(Qt::WindowCloseButtonHint, on);
    if (flags == windowFlags())
        return;
    setWindowFlags(flags);
    if (visible)
        show(); // changing the flags hides the window
}

void Horoskop::BBEphem_Clicked()
{
    m_windows.toggle(WindowSlot::Ephemeride2);
}

namespace {

// Presses or releases "Trans" through the overlay mode's action when there is one.
void pressTrans(const AppContext& ctx, QToolButton* button, bool on)
{
    if (QAction* trans = ctx.action(QStringLiteral("Flg_Trans")))
        trans->setChecked(on);
    else if (button)
        button->setChecked(on);
}

}

void Horoskop::SelTrans()
{
    ChartState& s = m1();
    if (s.mode.Flg_Trans) {
        copyInto(s.chart.hswidth, HouseGeometry::Calc_HsWidths(s.chart.Hs));
        copyInto(
            s.chart.pl_dist, HouseGeometry::Calc_PlFakt(s.chart.pl, s.trigger.rhythmus, s.chart.Hs, s.chart.hswidth));
        s.mode.Flg_Trans = false;
        s.mode.flg_ShowActTr = false;
        s.mode.flg_ShowHorTr = false;
        ZeigeHoroskop();
        pressTrans(m_ctx, m_BBTrans, false);
        m_BBKorr->setEnabled(true);
        disableMissingWindowButtons();
        return;
    }
    if (!openCompanion(WindowSlot::TransiteDlg)) {
        pressTrans(m_ctx, m_BBTrans, false);
        return;
    }
    pressTrans(m_ctx, m_BBTrans, true);
    m_BBKorr->setEnabled(false);
}

void Horoskop::SelTransP()
{
    m1().mode.Flg_Trans = false;
    pressTrans(m_ctx, m_BBTrans, false);
    openCompanion(WindowSlot::Transitpunkte1);
}

void Horoskop::BBKorr_Action(bool down)
{
    Q_UNUSED(down);
    if (isOpen(WindowSlot::Stepping1)) {
        closeCompanion(WindowSlot::Stepping1);
        return;
    }
    if (m_BBTrans->isChecked())
        return;
    // A tool window over the chart window: the toolbar stays usable.
    if (QWidget* step = openCompanion(WindowSlot::Stepping1); step && step->parentWidget() != this) {
        const QPoint at = step->pos();
        step->setParent(this, step->windowFlags() | Qt::Tool);
        // Where it was, unless it would cover the toolbar: then on the chart page.
        const QRect toolbar(mapToGlobal(QPoint(0, 0)), QSize(width(), m_Canvas1->mapTo(this, QPoint(0, 0)).y()));
        step->move(
            QRect(at, step->frameGeometry().size()).intersects(toolbar) ? m_Canvas1->mapToGlobal(QPoint(0, 0)) : at);
        step->show();
    }
}

void Horoskop::SelInfo()
{
    ChartState& s = m1();
    if (s.windows.Flg_Info || isOpen(WindowSlot::Info)) {
        closeCompanion(WindowSlot::Info);
        s.windows.Flg_Textfile = false;
        return;
    }
    QWidget* info = openCompanion(WindowSlot::Info);
    if (!info)
        return;
    // Docked to the chart window's right edge, as high as the chart window.
    info->move(x() + width() + 2, y());
    info->resize(info->width(), height());
    s.windows.Flg_Textfile = true;
}

void Horoskop::SelSichern()
{
    // The save dialog proposes the record number from the chart state itself.
    openCompanion(WindowSlot::SaveHorDialog);
}

void Horoskop::SelKomm()
{
    // The comment of the chart, or of a file's record the birth-data window
    // holds (its comment came with it).
    ChartState& s = m1();
    const qint64 recordNumber = BirthEntry::commentEntry(s).HorRecNr;
    if (recordNumber > 0 || BirthEntry::commentFromAaf(s)) {
        auto* text = dynamic_cast<CommentWindow*>(openCompanion(WindowSlot::Kommentar));
        if (!text) {
            m_BBKomm->setChecked(false);
            return;
        }
        setMenuCheck("ExtrasKommentar", true);
        m_BBKomm->setChecked(true);
        text->TextFensterModus(true, recordNumber);
        return;
    }
    MessageSink::show(
        QStringLiteral("Bitte zuerst das Horoskop speichern, snst kann der Kommentar nicht zugeordnet werden."));
    m_BBKomm->setChecked(false);
}

void Horoskop::clearDerivedChartMarks()
{
    for (LinkingLabel* marker : {m_SeptX, m_PAxX, m_AeqX})
        if (marker)
            marker->hide();
    pressTrans(m_ctx, m_BBTrans, false);
}

void Horoskop::focusCommentButton()
{
    m_BBKomm->setFocus();
}
