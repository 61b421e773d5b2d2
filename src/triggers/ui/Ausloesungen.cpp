/*
 * Holds the trigger dialog's layout, opening, closing, page switch, popups and DoAusl; the date
 * fields are handled in AusloesungenDates.cpp. The constructor builds the controls, connects them
 * and fills them from m1().trigger, so rows chosen during filling run their change steps. Those
 * steps stay inert because DoAusl returns while flg_ready is false. Event_Open, run on
 * AppWindow::opened, picks the page, sets flg_ready and makes the first real DoAusl. closeEvent
 * clears the flags again. All state that outlives the window goes through m1().trigger, which
 * DoAusl writes back after each run.
 */
#include "triggers/ui/Ausloesungen.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/ui/MenuRegistry.h"
#include "core/ui/UpDownArrows.h"
#include "engine/AcClock.h"
#include "engine/AgePoint.h"
#include "engine/ChartComputation.h"
#include "engine/RhythmChoice.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

// This is the design size of the central area; the constructor adds the menu bar's height on top.
constexpr int kDesignWidth = 316;
constexpr int kDesignHeight = 272;
// Labels of the dialog, in design points.
constexpr int kLabelPoints = 11;
const QString kWindowKey = QStringLiteral("Auslösung");
const QString kMenuItem = QStringLiteral("ExtrasAusloesungen");

Ausloesungen::CalcAusl& calcAusl()
{
    // One computation is shared by every dialog in the process. It stays empty until setCalcAusl
    // fills it, and DoAusl reads it at each call.
    static Ausloesungen::CalcAusl calc;
    return calc;
}

QStringList rowsOf(const QComboBox* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows << popup->itemText(i);
    return rows;
}

// The start row a start popup names (-1 for none): its chosen row, or the
// body row that a row after the rhythm popup's twelve cusps carries.
int startOf(const QComboBox* popup)
{
    const int row = popup->currentIndex();
    if (row < 0)
        return -1;
    const QVariant start = popup->itemData(row);
    // Only the body row that showRhythmStart appends carries data. It holds the body's index in
    // AuslStrs + plzt, not its own row number, which equals the cusp count.
    return start.isValid() ? start.toInt() : row;
}

// Fills a popup without running its change steps; no row is chosen.
void fillRows(QComboBox* popup, const QStringList& rows)
{
    // Blocking signals stops currentIndexChanged from running Startpunkt_Change or
    // RhythmusBox_Change while the rows are replaced.
    const QSignalBlocker block(popup);
    popup->clear();
    popup->addItems(rows);
    popup->setCurrentIndex(-1);
}

}

void Ausloesungen::setCalcAusl(CalcAusl calc)
{
    // DoAusl looks up the stored computation at each run, so the new one is used from the next run
    // on.
    calcAusl() = std::move(calc);
}

Ausloesungen::Ausloesungen(AppContext& ctx)
    : AppWindow(WindowSlot::Ausloesungen, kWindowKey)
    , m_ctx(ctx)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("Ausloesungen"));
    setWindowTitle(QStringLiteral("{AppName}: Auslösungen..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCentredWhenNew(true);
    setDialogKeys(true);
    showMenuBar(Menueleiste1());
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    // The fixed height is the design height plus the height of the menu bar.
    setFixedSize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    buildControls();
    connectControls();
    // This runs after connectControls. The unblocked setCurrentIndex calls inside it fire the
    // change slots, and DoAusl returns in them until flg_ready is set.
    openControls();
    connect(this, &AppWindow::opened, this, &Ausloesungen::Event_Open);
    // Dates picked elsewhere are ignored until the open steps have run.
    connect(&chartEvents(), &ChartEvents::triggerDatePicked, this, &Ausloesungen::takePickedDate);
}

Ausloesungen::~Ausloesungen() = default;

void Ausloesungen::buildControls()
{
    // The controls of a page lie over the panel and show with their page.
    // Labels 11, the text fields 12, `err` 10 design points; buttons, popups
    // and the panel the system size.
    using K = FormKind;
    using namespace FormAnchor;
    constexpr int LT = Left | Top;
    auto* form = new DesignForm(m_central, QSize(kDesignWidth, kDesignHeight));
    form->add({
        {"BtnOk", K::Button, QStringLiteral("anzeigen"), {208, 233, 80, 20}},
        {"BtnClose", K::Button, QStringLiteral("Abbruch"), {116, 233, 80, 20}},
    });
    m_TabPanel1 = form->place(new QTabWidget(m_central), {30, 14, 256, 201}, LT, "TabPanel1");
    m_TabPanel1->addTab(new QWidget, QStringLiteral("Auslös. im Tierkreis"));
    m_TabPanel1->addTab(new QWidget, QStringLiteral("1 Grad/Jahr"));
    form->add({
        {"StartpunktRthm", K::ComboBox, QString(), {192, 119, 82, 22}},
        {"Label1", K::Label, QStringLiteral("Rhythmus"), {96, 104, 66, 14}, LT, kLabelPoints},
        {"Label2", K::Label, QStringLiteral("Startpunkt"), {195, 105, 66, 14}, LT, kLabelPoints},
        {"Label3", K::Label, QStringLiteral("Startobjekt"), {194, 105, 66, 14}, LT, kLabelPoints},
    });
    buildDateControls(*form);
    form->add({
        {"RhythmusBox", K::ComboBox, QString(), {94, 119, 86, 20}},
        {"err", K::Label, QString(), {30, 198, 256, 17}, LT, 10},
        // The start degree is never offered: its field and labels stay hidden.
        {"Label4", K::Label, QStringLiteral("Startgrad"), {94, 145, 66, 14}, LT, kLabelPoints},
        {"aktPDatumtxt11", K::Label, QStringLiteral("Startgrad"), {95, 105, 66, 14}, LT, kLabelPoints},
        {"StartpunktGrad", K::ComboBox, QString(), {193, 120, 82, 22}},
    });
    m_BtnOk = form->get<QPushButton>(u"BtnOk");
    m_BtnClose = form->get<QPushButton>(u"BtnClose");
    m_StartpunktRthm = form->get<QComboBox>(u"StartpunktRthm");
    m_RhythmusBox = form->get<QComboBox>(u"RhythmusBox");
    m_StartpunktGrad = form->get<QComboBox>(u"StartpunktGrad");
    m_err = form->get<QLabel>(u"err");
    // With this set, Enter presses "anzeigen".
    m_BtnOk->setDefault(true);
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = m_err->palette();
    p.setColor(QPalette::WindowText, QColor(0xFF, 0x7F, 0x00));
    m_err->setPalette(p);
    for (const char16_t* name : {u"Label4", u"aktPDatumtxt11"}) {
        QWidget* l = form->widget(name);
        l->setEnabled(false);
        l->hide();
    }
    // err belongs to page 0, so messages are hidden on the degree page.
    m_page0 << m_StartpunktRthm << form->widget(u"Label1") << form->widget(u"Label2") << m_RhythmusBox << m_err;
    m_page1 << form->widget(u"Label3") << m_StartpunktGrad;
}

void Ausloesungen::connectControls()
{
    connect(m_BtnOk, &QPushButton::clicked, this, &Ausloesungen::BtnOk_Action);
    connect(m_BtnClose, &QPushButton::clicked, this, &Ausloesungen::BtnClose_Action);
    connect(m_TabPanel1, &QTabWidget::currentChanged, this, &Ausloesungen::TabPanel1_Change);
    connect(m_StartpunktRthm, &QComboBox::currentIndexChanged, this, [this] { Startpunkt_Change(m_StartpunktRthm); });
    connect(m_StartpunktGrad, &QComboBox::currentIndexChanged, this, [this] { Startpunkt_Change(m_StartpunktGrad); });
    connect(m_RhythmusBox, &QComboBox::currentIndexChanged, this, &Ausloesungen::RhythmusBox_Change);
    connectDateControls();
}

void Ausloesungen::openControls()
{
    TriggerState& t = m1().trigger;
    fillRows(m_StartpunktRthm, t.AuslStrs);
    // A negative stored start becomes row 0.
    t.aktStartpRh = std::max(0, t.aktStartpRh);
    showRhythmStart(t.aktStartpRh);
    t.AuslOffs = t.aktStartpRh;

    openDateFields();

    fillRows(m_RhythmusBox, t.rhList);
    // This call is not blocked, so RhythmusBox_Change runs and records m_LastRhtmPos.
    m_RhythmusBox->setCurrentIndex(RhythmChoice::clampRow(t.RhPos, m_RhythmusBox->count()));

    // The degree popup gets its row from the rhythm page when its page is chosen.
    fillRows(m_StartpunktGrad, t.AuslStrs + m1().tables.plzt);
    t.aktStartpGr = std::max(0, t.aktStartpGr);
    // AuslOffs ends as the degree start here; Event_Open replaces it with the start of the page
    // shown.
    t.AuslOffs = t.aktStartpGr;
    showPage(0);
}

void Ausloesungen::Event_Open()
{
    TriggerState& t = m1().trigger;
    t.Flg_Ausl = true;
    // The clock is stopped while the dialog is open.
    AcClock::instance().StopAcUhr();
    const int page = t.Flg_GradproJahr ? 1 : 0;
    // Setting the same index emits no currentChanged, so showPage below covers the case where the
    // page is already right.
    if (m_TabPanel1->currentIndex() != page)
        m_TabPanel1->setCurrentIndex(page);
    showPage(m_TabPanel1->currentIndex());
    paintWindowColour(m_central);
    update();
    // flg_ready is set only now, after the page and fields are in place, so the DoAusl below is
    // the first one that applies anything.
    t.flg_ready = true;
    m_opened = true;
    // The start point in effect is the one the page shown offers.
    QComboBox* start = m_TabPanel1->currentIndex() == 1 ? m_StartpunktGrad : m_StartpunktRthm;
    // No row chosen gives -1 from startOf, which becomes start 0.
    t.AuslOffs = std::max(0, startOf(start));
    DoAusl();
}

void Ausloesungen::closeEvent(QCloseEvent* event)
{
    TriggerState& t = m1().trigger;
    t.Flg_Ausl = false;
    // The next opening starts on the rhythm page, and no trigger points are drawn while the dialog
    // is closed.
    t.Flg_GradproJahr = false;
    t.Flg_Aktp = false;
    // The next opening fills its fields before anything is applied.
    t.flg_ready = false;
    m_opened = false;
    // "Ausl" and the menu item's mark follow the slot's action.
    TriggersUi::chkGSPInfoOpen(m_windows);
    AppWindow::closeEvent(event);
}

void Ausloesungen::showPage(int page)
{
    for (QWidget* w : std::as_const(m_page0))
        w->setVisible(page == 0);
    for (QWidget* w : std::as_const(m_page1))
        w->setVisible(page == 1);
}

void Ausloesungen::DoAusl()
{
    ChartState& s = m1();
    TriggerState& t = s.trigger;
    if (!t.flg_ready)
        return;
    t.Flg_Aktp = true;
    if (t.Flg_GradproJahr) {
        t.AuslDatum = m_aktPDatum1->text();
        // On the degree page the chart's rhythm popup is set to row 0 and disabled; on the rhythm
        // page it shows RhPos and stays enabled.
        setChartRhythmRow(0, false);
    } else {
        t.AuslDatum = m_aktPDatum->text();
        setChartRhythmRow(t.RhPos, true);
    }
    const CalcAusl& calc = calcAusl();
    // A fractional offset is cut toward zero, for example 3.7 gives start 3.
    const int start = int(std::trunc(t.AuslOffs));
    if (calc)
        calc(t.AuslDatum, s.chart.pl, s.chart.Hs, t.rhythmus, start, t.offsGrad);
    else
        AgePoint::Calc_Ausl(t.AuslDatum, s.chart.pl, s.chart.Hs, t.rhythmus, start, t.offsGrad);
    // The dates and starts are stored for the next opening. The rhythm start goes through startOf
    // so that an appended body row keeps its body index.
    t.aktP = m_aktPDatum->text();
    t.aktP1 = m_aktPDatum1->text();
    t.aktStartpRh = std::max(0, startOf(m_StartpunktRthm));
    t.aktStartpGr = std::max(0, m_StartpunktGrad->currentIndex());
    // The chart page and the group-fate windows show the points just computed.
    emit chartEvents().displayChanged();
}

void Ausloesungen::setChartRhythmRow(int row, bool enable)
{
    // Nothing happens if the chart window is missing or lacks ChartWindowControl.
    if (auto* chart = dynamic_cast<ChartWindowControl*>(m_windows.find(WindowSlot::Horoskop)))
        chart->setRhythmRow(row, enable);
}

void Ausloesungen::setTriggerPage(int page)
{
    // While the dialog is made its own open steps choose the page.
    if (!m_opened)
        return;
    if (page != m_TabPanel1->currentIndex())
        m_TabPanel1->setCurrentIndex(page);
    repaint();
}

void Ausloesungen::TabPanel1_Change(int page)
{
    showPage(page);
    TriggerState& t = m1().trigger;
    // The degree popup's rows are AuslStrs + plzt, so the rhythm start's index is also its row
    // there. RhPos 0 marks the degree mode.
    if (page == 1) {
        t.Flg_GradproJahr = true;
        m_StartpunktGrad->setCurrentIndex(startOf(m_StartpunktRthm));
        m_aktPDatum1->setText(m_aktPDatum->text());
        t.RhPos = 0;
        applyIfDateValid();
    } else {
        t.Flg_GradproJahr = false;
        // Going back, a body start past the cusps gets its own row in the rhythm popup, and RhPos
        // 0 is restored from the last rhythm row chosen (7 at first).
        showRhythmStart(m_StartpunktGrad->currentIndex());
        if (t.RhPos == 0)
            t.RhPos = m_LastRhtmPos;
        m_aktPDatum->setText(m_aktPDatum1->text());
        m_RhythmusBox->setCurrentIndex(RhythmChoice::clampRow(t.RhPos, m_RhythmusBox->count()));
        // rhythmChange runs explicitly because setCurrentIndex emits nothing when the row is
        // unchanged.
        rhythmChange();
        applyIfDateValid();
    }
    if (t.AuslOffs < 0)
        t.AuslOffs = 0;
}

void Ausloesungen::Startpunkt_Change(QComboBox* popup)
{
    // With no row chosen this stores -1.
    m1().trigger.AuslOffs = startOf(popup);
    DoAusl();
}

void Ausloesungen::showRhythmStart(int start)
{
    const int cusps = int(m1().trigger.AuslStrs.size());
    const QStringList starts = m1().trigger.AuslStrs + m1().tables.plzt;
    // Cusp starts are chosen directly; a negative start clears the choice, and a start beyond
    // every row is clamped into the cusp rows.
    if (start < cusps || start >= starts.size()) {
        m_StartpunktRthm->setCurrentIndex(start < 0 ? -1 : RhythmChoice::clampRow(start, cusps));
        return;
    }
    // A body start of the degree page stays in use: the popup shows it in a
    // row of its own after the cusps, the one body row it holds.
    int row = m_StartpunktRthm->findData(start);
    if (row < 0) {
        // Blocked so that removing the old body row and clearing the choice do not run
        // Startpunkt_Change. The final setCurrentIndex below is unblocked and does run it.
        const QSignalBlocker block(m_StartpunktRthm);
        if (m_StartpunktRthm->currentIndex() >= cusps)
            m_StartpunktRthm->setCurrentIndex(-1);
        while (m_StartpunktRthm->count() > cusps)
            m_StartpunktRthm->removeItem(cusps);
        m_StartpunktRthm->addItem(starts.at(start), start);
        row = cusps;
    }
    m_StartpunktRthm->setCurrentIndex(row);
}

void Ausloesungen::RhythmusBox_Change()
{
    rhythmChange();
    // Recorded after the change so the degree page can restore it when returning to the rhythm
    // page.
    m_LastRhtmPos = m_RhythmusBox->currentIndex();
}

void Ausloesungen::rhythmChange()
{
    // AgePoint gets the rows' texts and the chosen row, and calls back to set the chart's rhythm
    // popup, disabled.
    AgePoint::RhythmChange(m1().trigger, rowsOf(m_RhythmusBox), m_RhythmusBox->currentIndex(),
        [this](int row) { setChartRhythmRow(row, false); });
}

void Ausloesungen::applyIfDateValid()
{
    bool& errFlg = m1().windows.ErrFlg;
    // The second date is tested only when the first fails, and both tests write the shared ErrFlg.
    if (Module1::CheckDatum(m_aktPDatum->text(), errFlg) || Module1::CheckDatum(m_aktPDatum1->text(), errFlg))
        DoAusl();
}

void Ausloesungen::BtnOk_Action()
{
    applyIfDateValid();
}

void Ausloesungen::BtnClose_Action()
{
    Module1::ShellAntwort(false);
    // Flg_Aktp is cleared before chartChanged, so the redraw shows no trigger points.
    m1().trigger.Flg_Aktp = false;
    emit chartEvents().chartChanged();
    close();
}

void Ausloesungen::escapePressed()
{
    BtnClose_Action();
}

void Ausloesungen::takePickedDate(const QString& date, int page)
{
    if (!m_opened)
        return;
    // A page switch runs TabPanel1_Change, which can apply once already. Both fields then get the
    // date, and DoAusl applies it again.
    if (page != m_TabPanel1->currentIndex())
        m_TabPanel1->setCurrentIndex(page);
    m_aktPDatum->setText(date);
    m_aktPDatum1->setText(date);
    DoAusl();
}

bool Ausloesungen::menuAction(const QString& itemName)
{
    // The dialog's own menu item is handled by closing the dialog; any other item is left to other
    // targets.
    if (itemName.compare(kMenuItem, Qt::CaseInsensitive) != 0)
        return false;
    close();
    return true;
}

bool Ausloesungen::handlesMenuAction(const QString& itemName) const
{
    return itemName.compare(kMenuItem, Qt::CaseInsensitive) == 0;
}

void Ausloesungen::enableMenuItems()
{
    EnableAllMenu1();
}
