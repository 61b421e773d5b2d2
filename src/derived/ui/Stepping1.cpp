#include "derived/ui/Stepping1.h"

#include "app/ui/DesignForm.h"
#include "core/BirthEntry.h"
#include "core/ChartEvents.h"
#include "core/ChartTimers.h"
#include "derived/TimeStep.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Stepping1::Stepping1(QWidget* parent)
    : AppWindow(WindowSlot::Stepping1, QStringLiteral("Stepping"), parent)
    , compute([](bool newUT) { return Module1::ShellAntwort(newUT); })
{
    setObjectName(QStringLiteral("Stepping1"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Korrektur (Step)"));
    setCentredOnChartWhenNew(true);
    setFixedSize(351, 90);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(351, 90));
    // The radio buttons in the group box, in the window's design coordinates;
    // made first, they come first in the focus order.
    auto* group = form->add<QGroupBox>({"GroupBox1", FormKind::GroupBox, QString(), {223, 7, 108, 63}});
    auto* radios = new DesignForm(group, QSize(108, 63), QPoint(223, 7));
    radios->add({
        {"RBSinglestep", FormKind::RadioButton, QStringLiteral("SingleStep"), {238, 12, 86, 16}, Left | Top, 11},
        {"RBAutostep", FormKind::RadioButton, QStringLiteral("AutoStep"), {238, 30, 86, 16}, Left | Top, 11},
        {"RBStop", FormKind::RadioButton, QStringLiteral("Stop"), {262, 48, 62, 16}, Left | Top, 11},
    });
    form->add({
        {"Wert", FormKind::LineEdit, QString(), {78, 10, 30, 20}},
        {"PopUp1", FormKind::ComboBox, QString(), {111, 10, 80, 21}},
        {"Vorzeichen", FormKind::Button, QStringLiteral("± ⇄"), {34, 10, 40, 20}},
        {"Separator1", FormKind::Separator, QString(), {20, 33, 178, 13}},
        {"BtnClose", FormKind::Button, QStringLiteral("Abbruch"), {30, 49, 72, 20}},
        {"BtnOk", FormKind::Button, QStringLiteral("Nehmen"), {119, 49, 72, 20}},
    });
    m_RBSinglestep = radios->get<QRadioButton>(u"RBSinglestep");
    m_RBAutostep = radios->get<QRadioButton>(u"RBAutostep");
    m_RBStop = radios->get<QRadioButton>(u"RBStop");
    // Exclusive by hand: "SingleStep" is cleared after its step with none selected.
    for (QRadioButton* b : {m_RBSinglestep, m_RBAutostep, m_RBStop})
        b->setAutoExclusive(false);

    m_Wert = form->get<QLineEdit>(u"Wert");
    m_Wert->setText(QStringLiteral("1"));
    m_Wert->setAlignment(Qt::AlignCenter);
    m_PopUp1 = form->get<QComboBox>(u"PopUp1");
    m_PopUp1->addItems(TimeStep::unitNames());
    m_PopUp1->setCurrentIndex(4);
    auto* sign = form->get<QPushButton>(u"Vorzeichen");
    sign->setToolTip(QStringLiteral("Vorzeichenwechsel"));
    auto* cancel = form->get<QPushButton>(u"BtnClose");
    auto* ok = form->get<QPushButton>(u"BtnOk");
    ok->setAutoDefault(false);

    DesignForm::tabOrder({m_RBSinglestep, m_RBAutostep, m_RBStop, m_Wert, m_PopUp1, cancel, ok, sign});

    StepTimer.setParent(this); // a member: it leaves its parent before the parent goes
    StepTimer.setObjectName(QStringLiteral("StepTimer"));
    StepTimer.setInterval(500);
    connect(&StepTimer, &QTimer::timeout, this, &Stepping1::StepTimer_Action);
    connect(m_RBSinglestep, &QRadioButton::clicked, this, [this] {
        m_RBAutostep->setChecked(false);
        m_RBStop->setChecked(false);
        m_RBSinglestep->setChecked(true);
        StepTimer.setSingleShot(true);
        StepTimer.start();
    });
    connect(m_RBAutostep, &QRadioButton::clicked, this, [this] {
        m_RBSinglestep->setChecked(false);
        m_RBStop->setChecked(false);
        m_RBAutostep->setChecked(true);
        StepTimer.setSingleShot(false);
        StepTimer.start();
    });
    connect(m_RBStop, &QRadioButton::clicked, this, &Stepping1::stopStepping);
    connect(sign, &QPushButton::clicked, this, &Stepping1::Vorzeichen_Action);
    connect(ok, &QPushButton::clicked, this, &Stepping1::BtnOk_Action);
    connect(cancel, &QPushButton::clicked, this, &Stepping1::BtnClose_Action);

    // The clock would move the chart under the steps; it stays stopped afterwards.
    if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
        AcClock::instance().StopAcUhr();
    m1().mode.Flg_ACUhr = false;
    EntryState& entry = m1().entry;
    entry.steps = StepHold {entry.chartSerial, entry.Eing, {}};
    StepTimer.stop();
    m1().mode.Flg_Stepp = true;
    connect(&chartEvents(), &ChartEvents::chartChanged, this, &Stepping1::chartReplaced);
}

Stepping1::~Stepping1()
{
    m1().mode.Flg_Stepp = false;
    if (isOpen())
        m1().entry.steps = StepHold();
}

bool Stepping1::computeOwn(bool newUT)
{
    m_computing = true;
    const bool computed = compute(newUT);
    m_computing = false;
    return computed;
}

bool Stepping1::ownChart() const
{
    return m1().entry.chartSerial == m1().entry.steps.chart;
}

void Stepping1::chartReplaced()
{
    // A redraw or a computation of the same chart (the data sheet, a transit
    // overlay, a comment or subtitle written) leaves the chart this dialog made.
    if (m_computing || ownChart() || !isOpen())
        return;
    if (StepTimer.isActive())
        stopStepping();
    EntryState& entry = m1().entry;
    entry.steps = StepHold {entry.chartSerial, std::nullopt, {}};
}

bool Stepping1::Berechne(double hours)
{
    EingRecord& e = m1().entry.Eing;
    const std::optional<EngineMoment> m = TimeStep::step(e[EingField::GebDatum], e[EingField::GebZeit], hours);
    if (!m)
        return false;
    // The first step on a chart this dialog did not make keeps its record.
    if (!m1().entry.steps.chosen || !ownChart())
        m1().entry.steps = StepHold {m1().entry.chartSerial, e, {}};
    const EingRecord before = e;
    e[EingField::GebDatum] = m->date;
    e[EingField::GebZeit] = m->time;
    const bool computed = computeOwn(true);
    EntryState& entry = m1().entry;
    for (size_t f = 0; f < entry.Eing.size(); ++f)
        if (entry.Eing[f] != before[f])
            entry.steps.moved.set(f);
    return computed;
}

void Stepping1::StepTimer_Action()
{
    // A tick while the last step's engine run is still awaited, or while a
    // question or a modal window waits, is left out.
    if (!ChartTimers::mayWriteChart())
        return;
    Berechne(TimeStep::readValue(m_Wert->text()) * TimeStep::hoursPerUnit(m_PopUp1->currentIndex()));
    m_RBSinglestep->setChecked(false);
}

void Stepping1::Vorzeichen_Action()
{
    m_Wert->setText(TimeStep::negatedValueText(m_Wert->text()));
}

void Stepping1::BtnOk_Action()
{
    close();
}

void Stepping1::stopStepping()
{
    m_RBSinglestep->setChecked(false);
    m_RBAutostep->setChecked(false);
    m_RBStop->setChecked(true);
    StepTimer.stop();
}

bool Stepping1::BtnClose_Action()
{
    StepTimer.stop();
    // Only the chart the steps moved goes back; another chart that replaced
    // it since stays. The fields the steps wrote go back to the moment the
    // user chose last (a "Speichern" during the steps chose the moment it
    // stored); what was written meanwhile into others (a comment typed, a
    // subtitle) stays.
    bool computed = true;
    ChartState& s = m1();
    if (s.entry.steps.chosen && ownChart()) {
        s.entry.Eing = BirthEntry::chosenRecord(s);
        computed = computeOwn(true);
    }
    close();
    return computed;
}

void Stepping1::escapePressed()
{
    BtnClose_Action();
}

void Stepping1::closeEvent(QCloseEvent* event)
{
    StepTimer.stop();
    m1().mode.Flg_Stepp = false;
    // Closed any way but "Abbruch": the chart as the steps left it is the
    // user's choice.
    m1().entry.steps = StepHold();
    AppWindow::closeEvent(event);
}
