#include "derived/ui/Stepping1.h"

#include "derived/TimeStep.h"
#include "core/LongWork.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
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
    setFixedSize(351, 90);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    GroupBox1 = new QGroupBox(area);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(223, 7, 108, 63);
    const auto radio = [this](const char* name, const QString& caption, const QRect& place) {
        auto* b = new QRadioButton(caption, this->GroupBox1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place.translated(-223, -7));
        QFont f = b->font();
        f.setPixelSize(11);
        b->setFont(f);
        return b;
    };
    RBSinglestep = radio("RBSinglestep", QStringLiteral("SingleStep"), QRect(238, 12, 86, 16));
    RBAutostep = radio("RBAutostep", QStringLiteral("AutoStep"), QRect(238, 30, 86, 16));
    RBStop = radio("RBStop", QStringLiteral("Stop"), QRect(262, 48, 62, 16));
    // Exclusive by hand: "SingleStep" is cleared after its step with none selected.
    for (QRadioButton* b : {RBSinglestep, RBAutostep, RBStop})
        b->setAutoExclusive(false);

    Wert = new QLineEdit(QStringLiteral("1"), area);
    Wert->setObjectName(QStringLiteral("Wert"));
    Wert->setGeometry(78, 10, 30, 20);
    Wert->setAlignment(Qt::AlignCenter);

    PopUp1 = new QComboBox(area);
    PopUp1->setObjectName(QStringLiteral("PopUp1"));
    PopUp1->setGeometry(111, 10, 80, 21);
    PopUp1->addItems(TimeStep::unitNames());
    PopUp1->setCurrentIndex(4);

    Vorzeichen = new QPushButton(QStringLiteral("± ⇄"), area);
    Vorzeichen->setObjectName(QStringLiteral("Vorzeichen"));
    Vorzeichen->setGeometry(34, 10, 40, 20);
    Vorzeichen->setToolTip(QStringLiteral("Vorzeichenwechsel"));

    auto* separator = new QFrame(area);
    separator->setObjectName(QStringLiteral("Separator1"));
    separator->setGeometry(20, 33, 178, 13);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    BtnClose = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(30, 49, 72, 20);
    BtnOk = new QPushButton(QStringLiteral("Nehmen"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(119, 49, 72, 20);
    BtnOk->setAutoDefault(false);

    setTabOrder(RBSinglestep, RBAutostep);
    setTabOrder(RBAutostep, RBStop);
    setTabOrder(RBStop, Wert);
    setTabOrder(Wert, PopUp1);
    setTabOrder(PopUp1, BtnClose);
    setTabOrder(BtnClose, BtnOk);
    setTabOrder(BtnOk, Vorzeichen);

    StepTimer.setObjectName(QStringLiteral("StepTimer"));
    StepTimer.setInterval(500);
    connect(&StepTimer, &QTimer::timeout, this, &Stepping1::StepTimer_Action);
    connect(RBSinglestep, &QRadioButton::clicked, this, [this] {
        RBAutostep->setChecked(false);
        RBStop->setChecked(false);
        RBSinglestep->setChecked(true);
        StepTimer.setSingleShot(true);
        StepTimer.start();
    });
    connect(RBAutostep, &QRadioButton::clicked, this, [this] {
        RBSinglestep->setChecked(false);
        RBStop->setChecked(false);
        RBAutostep->setChecked(true);
        StepTimer.setSingleShot(false);
        StepTimer.start();
    });
    connect(RBStop, &QRadioButton::clicked, this, [this] {
        RBSinglestep->setChecked(false);
        RBAutostep->setChecked(false);
        RBStop->setChecked(true);
        StepTimer.stop();
    });
    connect(Vorzeichen, &QPushButton::clicked, this, &Stepping1::Vorzeichen_Action);
    connect(BtnOk, &QPushButton::clicked, this, &Stepping1::BtnOk_Action);
    connect(BtnClose, &QPushButton::clicked, this, &Stepping1::BtnClose_Action);

    // The clock would move the chart under the steps; it stays stopped afterwards.
    if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
        AcClock::instance().StopAcUhr();
    m1().mode.Flg_ACUhr = false;
    orgEing = m1().entry.Eing;
    StepTimer.stop();
    m1().mode.Flg_Stepp = true;
}

Stepping1::~Stepping1()
{
    m1().mode.Flg_Stepp = false;
}

bool Stepping1::Berechne(double hours)
{
    EingRecord& e = m1().entry.Eing;
    const std::optional<EngineMoment> m = TimeStep::step(e[EingField::GebDatum], e[EingField::GebZeit], hours);
    if (!m)
        return false;
    e[EingField::GebDatum] = m->date;
    e[EingField::GebZeit] = m->time;
    return compute(true);
}

void Stepping1::StepTimer_Action()
{
    // A tick while the last step's engine run is still awaited is left out.
    if (LongWork::waiting())
        return;
    Berechne(TimeStep::readValue(Wert->text()) * TimeStep::hoursPerUnit(PopUp1->currentIndex()));
    RBSinglestep->setChecked(false);
}

void Stepping1::Vorzeichen_Action()
{
    Wert->setText(TimeStep::negatedValueText(Wert->text()));
}

void Stepping1::BtnOk_Action()
{
    close();
}

void Stepping1::BtnClose_Action()
{
    StepTimer.stop();
    m1().entry.Eing = orgEing;
    compute(true);
    close();
}

void Stepping1::escapePressed()
{
    BtnClose_Action();
}

void Stepping1::closeEvent(QCloseEvent* event)
{
    StepTimer.stop();
    m1().mode.Flg_Stepp = false;
    AppWindow::closeEvent(event);
}
