#include "transits/ui/Transitpunkte1.h"

#include "app/AppContext.h"
#include "app/ui/Menueleiste.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/EngineRuns.h"
#include "core/TextHelpers.h"
#include "text/TextSink.h"
#include "transits/TransitList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TransitSearchCommand;

namespace {

QDate& todayOverride()
{
    static QDate today;
    return today;
}

const char* const kModeCaptions[7] = {
    "Transit ObjektA über ObjektB ab Datum [bis Datum, N-mal, mit Winkel]",
    "Transit ObjektA über Grad ab Datum [bis Datum, N-mal, mit Winkel]",
    "Transit ObjektA mit Speed0 ab Datum bis Datum N-mal",
    "Neumond ab Datum bis Datum N-mal",
    "Vollmond ab Datum bis Datum N-mal",
    "Mondfinsternis ab Datum, N-mal",
    "Sonnenfinsternis ab Datum, N-mal",
};

QString longitudeText(double degrees)
{
    return QString::number(degrees, 'f', 5);
}

// The count field leaves the end date out once it is left with a count.
class FocusOut : public QObject {
public:
    FocusOut(QObject* parent, std::function<void()> run)
        : QObject(parent)
        , m_run(std::move(run))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_run();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};

}

void Transitpunkte1::setToday(QDate today)
{
    todayOverride() = today;
}

Transitpunkte1::Transitpunkte1(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::Transitpunkte1, QStringLiteral("Transitpunkte"), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("Transitpunkte1"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("{AppName}: TransitPunkte"));
    setDialogKeys(true);
    showMenuBar(Menueleiste1());
    build();
}

void Transitpunkte1::build()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    area->setFixedSize(548, 388);
    QFont small = area->font();
    small.setPointSize(10);

    auto* group = new QGroupBox(QStringLiteral("Transite berechnen über beliebigen Grad..."), area);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(14, 10, 520, 330);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    QFont plain = bold;
    plain.setBold(false);
    small.setBold(false);
    auto* modes = new QGroupBox(group);
    modes->setObjectName(QStringLiteral("GroupBox2"));
    modes->setGeometry(12, 24, 496, 176);
    modes->setFont(small);

    m_modes = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kModeCaptions[i]), modes);
        b->setObjectName(QStringLiteral("BtnTrAuswahl%1").arg(i));
        b->setGeometry(10, 8 + i * 23, i < 5 ? 476 : 356, 20);
        m_modes->addButton(b, i);
        BtnTrAuswahl[i] = b;
    }
    BtnTrAuswahl[0]->setChecked(true);
    MoFiPopup = new QComboBox(modes);
    MoFiPopup->setObjectName(QStringLiteral("MoFiPopup"));
    MoFiPopup->setGeometry(372, 8 + 5 * 23 - 1, 110, 22);
    MoFiPopup->addItems({"total", "partial", "penumbral"});
    SoFiPopup = new QComboBox(modes);
    SoFiPopup->setObjectName(QStringLiteral("SoFiPopup"));
    SoFiPopup->setGeometry(372, 8 + 6 * 23 - 1, 110, 22);
    SoFiPopup->addItems({"total", "partial", "annular", "anntot", "central", "noncentral"});

    auto label = [&](const QString& text, const char* name, int x, int y, int w) {
        auto* l = new QLabel(text, group);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 16);
        l->setFont(small);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const int capY = 208, rowY = 226;
    label(QStringLiteral(" Objekt A"), "Label1", 12, capY, 70);
    label(QStringLiteral("Objekt B"), "Label8", 90, capY, 70);
    label(QStringLiteral("Winkel"), "Label6", 168, capY, 70);
    label(QStringLiteral(" ab Datum"), "Label2", 246, capY, 96);
    label(QStringLiteral(" bis Datum"), "Label4", 350, capY, 96);
    label(QStringLiteral("N-mal"), "Label5", 454, capY, 54);
    auto edit = [&](const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(x, y, w, 22);
        e->setFont(plain);
        return e;
    };
    TrPlaneten = new QComboBox(group);
    TrPlaneten->setObjectName(QStringLiteral("TrPlaneten"));
    TrPlaneten->setGeometry(12, rowY, 70, 22);
    TrPlaneten->setFont(plain);
    TrPlaneten1 = new QComboBox(group);
    TrPlaneten1->setObjectName(QStringLiteral("TrPlaneten1"));
    TrPlaneten1->setGeometry(90, rowY, 70, 22);
    TrPlaneten1->setFont(plain);
    TrWinkel = edit("TrWinkel", 168, rowY, 70);
    TrWinkel->setText(QStringLiteral("0"));
    TrWinkel->setPlaceholderText(QStringLiteral("0,90,180"));
    TrvonDatum = edit("TrvonDatum", 246, rowY, 96);
    TrbisDatum = edit("TrbisDatum", 350, rowY, 96);
    TrAnzahl = edit("TrAnzahl", 454, rowY, 54);
    TrAnzahl->setMaxLength(3);
    label(QStringLiteral("oder Grad"), "Label3", 90, rowY + 28, 96);
    TrGrad = edit("TrGrad", 90, rowY + 46, 96);
    TrGrad->setPlaceholderText(QStringLiteral("000,00000"));
    ChkBoxSpeed0 = new QCheckBox(QStringLiteral("Speed0"), group);
    ChkBoxSpeed0->setObjectName(QStringLiteral("ChkBoxSpeed0"));
    ChkBoxSpeed0->setGeometry(198, rowY + 48, 80, 20);
    ChkBoxSpeed0->setFont(small);
    ChkBoxSpeed0->hide();
    ChkBoxReverse = new QCheckBox(QStringLiteral("Reverse"), group);
    ChkBoxReverse->setObjectName(QStringLiteral("ChkBoxReverse"));
    ChkBoxReverse->setGeometry(284, rowY + 48, 90, 20);
    ChkBoxReverse->setFont(small);
    err = new QLabel(group);
    err->setObjectName(QStringLiteral("err"));
    err->setGeometry(12, 306, 496, 18);
    err->setFont(plain);
    err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));

    BtnCancel = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(346, 352, 86, 22);
    BtnCancel->setAutoDefault(false);
    BtnOk = new QPushButton(QStringLiteral("Ok"), area);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(446, 352, 86, 22);
    BtnOk->setDefault(true);

    // Open steps of the option controls.
    TrPlaneten->addItems(m1().tables.plzt.mid(0, kBodyRows));
    TrPlaneten->setCurrentIndex(0);
    fillBodyB(true);
    TrvonDatum->setText(m1().entry.Eing[EingField::GebDatum].left(10));
    const QDate today = todayOverride().isValid() ? todayOverride() : QDate::currentDate();
    TrbisDatum->setText(defaultEndDate(today));
    m1().derived.SoFiMode = SoFiPopup->currentText();
    m1().derived.MoFiMode = MoFiPopup->currentText();
    for (QLineEdit* date : {TrvonDatum, TrbisDatum})
        markField(date, false);
    FieldChecker::attach(TrvonDatum, FieldChecker::Kind::Date, err, FieldChecker::Option::WhiteOnKey);
    FieldChecker::attach(TrbisDatum, FieldChecker::Kind::Date, err,
        FieldChecker::Options(FieldChecker::Option::WhiteOnKey) | FieldChecker::Option::NoLostFocusCheck);
    TrAnzahl->installEventFilter(new FocusOut(TrAnzahl, [this] { TrAnzahl_LostFocus(); }));

    connect(m_modes, &QButtonGroup::idClicked, this, &Transitpunkte1::BtnTrAuswahl_Action);
    connect(SoFiPopup, &QComboBox::currentTextChanged, this, [](const QString& t) { m1().derived.SoFiMode = t; });
    connect(MoFiPopup, &QComboBox::currentTextChanged, this, [](const QString& t) { m1().derived.MoFiMode = t; });
    connect(TrPlaneten1, &QComboBox::currentIndexChanged, this, &Transitpunkte1::TrPlaneten1_Change);
    connect(TrWinkel, &QLineEdit::textChanged, this, &Transitpunkte1::TrWinkel_TextChange);
    connect(BtnOk, &QPushButton::clicked, this, &Transitpunkte1::BtnOk_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &AppWindow::close);
}

void Transitpunkte1::fillBodyB(bool houses)
{
    const QSignalBlocker block(TrPlaneten1);
    TrPlaneten1->clear();
    TrPlaneten1->addItem(QString());
    TrPlaneten1->addItems(m1().tables.plzt.mid(0, kBodyRows));
    if (houses)
        for (int n = 1; n <= 12; ++n)
            TrPlaneten1->addItem(QStringLiteral("Hs%1").arg(n));
    TrPlaneten1->setCurrentIndex(-1);
}

int Transitpunkte1::mode() const
{
    const int id = m_modes->checkedId();
    return id >= 0 ? id : 0;
}

void Transitpunkte1::BtnTrAuswahl_Action(int index)
{
    for (QWidget* w : std::initializer_list<QWidget*> {TrPlaneten, TrGrad, TrPlaneten1, TrWinkel, ChkBoxReverse, TrbisDatum})
        w->setEnabled(true);
    if (index < 0 || index > 6)
        return;
    switch (index) {
    case BodyOverBody:
        TrGrad->clear();
        TrGrad->setEnabled(false);
        TrPlaneten->setFocus();
        fillBodyB(false);
        TrPlaneten1->setCurrentIndex(1);
        break;
    case BodyOverDegree:
        TrPlaneten->setFocus();
        fillBodyB(true);
        TrPlaneten1->setCurrentIndex(0);
        break;
    case Stations:
        TrGrad->setEnabled(false);
        TrPlaneten1->setEnabled(false);
        break;
    case NewMoons:
    case FullMoons:
        TrPlaneten->setCurrentIndex(0);
        TrPlaneten1->setCurrentIndex(2);
        TrWinkel->setText(index == NewMoons ? QStringLiteral("0") : QStringLiteral("180"));
        TrGrad->clear();
        for (QWidget* w : std::initializer_list<QWidget*> {TrGrad, TrPlaneten, TrPlaneten1, TrWinkel})
            w->setEnabled(false);
        break;
    default:
        TrPlaneten->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*> {TrPlaneten1, TrGrad, TrPlaneten, TrWinkel})
            w->setEnabled(false);
        break;
    }
}

void Transitpunkte1::TrPlaneten1_Change()
{
    if (!BtnTrAuswahl[BodyOverDegree]->isChecked()) {
        TrGrad->clear();
        return;
    }
    const int row = TrPlaneten1->currentIndex();
    const int k = qMax(row - 1, 0);
    rdxObj = TrPlaneten1->currentText();
    const ChartState& s = m1();
    if (k < 11) {
        TrGrad->setText(longitudeText(s.chart.pl[size_t(k)]));
    } else if (row == 12) {
        TrGrad->setText(longitudeText(s.chart.trueNode));
    } else if (row == 13) {
        TrGrad->setText(longitudeText(s.chart.lilith));
    } else if (row >= kFirstHouseRow && row < kBodyBRows) {
        TrGrad->setText(longitudeText(s.chart.Hs[size_t(row - kFirstHouseRow)]));
    }
}

void Transitpunkte1::markField(QLineEdit* field, bool error)
{
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void Transitpunkte1::TrWinkel_TextChange()
{
    if (TextHelpers::leadingNumber(TrWinkel->text()) < 0) {
        err->setText(wrongNumberText());
        markField(TrWinkel, true);
        TrWinkel->setFocus();
        return;
    }
    markField(TrWinkel, false);
    err->clear();
}

void Transitpunkte1::TrAnzahl_LostFocus()
{
    if (TextHelpers::leadingNumber(TrAnzahl->text()) != 0)
        TrbisDatum->clear();
}

TransitSearchCommand::Options Transitpunkte1::options() const
{
    Options o;
    o.mode = mode();
    o.bodyA = TrPlaneten->currentIndex();
    o.bodyAText = TrPlaneten->currentText();
    o.bodyB = qMax(TrPlaneten1->currentIndex(), 0);
    o.degree = TrGrad->text();
    o.degreeEnabled = TrGrad->isEnabled();
    o.angle = TrWinkel->text();
    o.fromDate = TrvonDatum->text();
    o.toDate = TrbisDatum->text();
    o.count = TrAnzahl->text();
    o.reverse = ChkBoxReverse->isChecked();
    o.lunarKind = m1().derived.MoFiMode;
    o.solarKind = m1().derived.SoFiMode;
    return o;
}

QWidget* Transitpunkte1::fieldOf(Field field) const
{
    switch (field) {
    case Field::BodyA:
        return TrPlaneten;
    case Field::BodyB:
        return TrPlaneten1;
    case Field::Degree:
        return TrGrad;
    case Field::Angle:
        return TrWinkel;
    case Field::FromDate:
        return TrvonDatum;
    case Field::ToDate:
        return TrbisDatum;
    case Field::Count:
        return TrAnzahl;
    default:
        return nullptr;
    }
}

void Transitpunkte1::BtnOk_Action()
{
    const Options o = options();
    const Command c = TransitSearchCommand::build(o);
    for (QLineEdit* f : {TrGrad, TrWinkel, TrvonDatum, TrbisDatum, TrAnzahl})
        markField(f, false);
    if (!c.ok) {
        err->setText(c.error);
        QWidget* field = fieldOf(c.field);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            markField(edit, true);
        if (c.asMessage)
            MessageSink::show(c.error);
        if (field)
            field->setFocus();
        return;
    }
    err->clear();
    if (c.degreeSent)
        TrWinkel->setText(QString());
    trcmd = c.trcmd;

    TransitList::Context list;
    list.mode = o.mode;
    list.listHead = TransitList::listHead(EngineRuns::ephemerisName(m1().tables.ephIndex));
    list.endDateSent = c.endDateSent;
    list.bodyBRow = o.bodyB;
    list.angle = TrWinkel->text();
    list.rdxObj = rdxObj;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The transits engine answers every mode, the eclipses included.
    // A long search keeps the windows painting; after a second its progress
    // window offers "Abbruch". A failed run has told why (a time-out only that).
    bool failureReported = false;
    antwortStr = Java::CallAndGetTransitsResult1(trcmd, &failureReported);
    QApplication::restoreOverrideCursor();
    if (failureReported)
        return;
    if (antwortStr.isEmpty()) {
        MessageSink::show(QStringLiteral("Fehlerhafte Eingabewerte.\n"));
        TrPlaneten->setFocus();
        return;
    }
    const std::optional<QString> text = TransitList::build(antwortStr, list);
    if (!text) {
        MessageSink::show(TransitList::unreadableReplyText());
        return;
    }
    if (!TextSink::append(*text))
        MessageSink::show(QStringLiteral("Das Textfenster ist nicht verfügbar."));
}

void Transitpunkte1::escapePressed()
{
    close();
}

void Transitpunkte1::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (m1().windows.isOpen(WindowSlot::Horoskop))
        AcClock::instance().StopAcUhr();
    BtnTrAuswahl[0]->setFocus();
}
