/*
 * Builds the transit search window: seven exclusive modes and the body, degree, angle, date, count
 * and reverse fields they use. BtnTrAuswahl_Action enables only the fields of the chosen mode, and
 * TrPlaneten1_Change fills the degree from the radix when body B is picked in the degree mode.
 * BtnOk_Action gathers the fields into Options, lets TransitSearchCommand::build check them and
 * form the command, runs the transits engine and appends the listed reply to the text window. The
 * eclipse kinds, command, reply and body B name are kept in m1().derived, trcmd, antwortStr and
 * rdxObj.
 */
#include "transits/ui/Transitpunkte1.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/ui/FieldChecker.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "engine/EngineRuns.h"
#include "text/TextSink.h"
#include "transits/TransitList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace TransitSearchCommand;

namespace {

// Both the area's fixed size and the design size of its form, so all controls keep the coordinates
// given in build.
constexpr int kSearchWidth = 548;
constexpr int kSearchHeight = 388;
// The font of the option captions, in design points.
constexpr int kCaptionPoints = 10;

// Captions of the seven mode radio buttons in button-id order; the id is what mode() returns and
// what BtnTrAuswahl_Action switches on.
const char* const kModeCaptions[7] = {
    "Transit ObjektA über ObjektB ab Datum [bis Datum, N-mal, mit Winkel]",
    "Transit ObjektA über Grad ab Datum [bis Datum, N-mal, mit Winkel]",
    "Transit ObjektA mit Speed0 ab Datum bis Datum N-mal",
    "Neumond ab Datum bis Datum N-mal",
    "Vollmond ab Datum bis Datum N-mal",
    "Mondfinsternis ab Datum, N-mal",
    "Sonnenfinsternis ab Datum, N-mal",
};

// Five decimals with a decimal point: a longitude of 12.3 gives "12.30000".
QString longitudeText(double degrees)
{
    return QString::number(degrees, 'f', 5);
}

// The count field leaves the end date out once it is left with a count.
class FocusOut : public QObject {
public:
    // The filter is a child of the object passed as parent, so it is deleted with the watched
    // field.
    FocusOut(QObject* parent, std::function<void()> run)
        : QObject(parent)
        , m_run(std::move(run))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The callback runs on every focus loss; returning the base result lets the event still
        // reach the field.
        if (event->type() == QEvent::FocusOut)
            m_run();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_run;
};

}

Transitpunkte1::Transitpunkte1(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::Transitpunkte1, QStringLiteral("Transitpunkte"), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("Transitpunkte1"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("{AppName}: TransitPunkte"));
    setCentredOnChartWhenNew(true);
    setDialogKeys(true);
    showMenuBar(Menueleiste1());
    build();
}

void Transitpunkte1::build()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    area->setFixedSize(kSearchWidth, kSearchHeight);

    // The option controls lie over the two group boxes, in window
    // coordinates. Radio buttons, column captions, "oder Grad", the check
    // boxes and the eclipse-kind popups 10 design points, the rest the
    // system size; the captions centred.
    using K = FormKind;
    using namespace FormAnchor;
    constexpr int LT = Left | Top;
    auto* form = new DesignForm(area, QSize(kSearchWidth, kSearchHeight));
    form->add({
        {"GroupBox1", K::GroupBox, QStringLiteral("Transite berechnen über beliebigen Grad..."), {14, 10, 520, 330}, LT,
            0, true},
        {"GroupBox2", K::GroupBox, QString(), {26, 34, 496, 176}},
    });
    // The group keeps the seven radio buttons exclusive and gives each its index as id.
    m_modes = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "BtnTrAuswahl" + QByteArray::number(i);
        // The two eclipse rows are 356 wide instead of 476 and end at 36 + 356 = 392, so the kind
        // popups at x 398 fit beside them at y 156 and 179.
        auto* b = form->add<QRadioButton>({name.constData(), K::RadioButton, QString::fromUtf8(kModeCaptions[i]),
            {36, 42 + i * 23, i < 5 ? 476 : 356, 20}, LT, kCaptionPoints});
        m_modes->addButton(b, i);
    }
    form->add({
        {"MoFiPopup", K::ComboBox, QString(), {398, 156, 110, 22}, LT, kCaptionPoints},
        {"SoFiPopup", K::ComboBox, QString(), {398, 179, 110, 22}, LT, kCaptionPoints},
        {"Label1", K::Label, QStringLiteral(" Objekt A"), {26, 218, 70, 16}, LT, kCaptionPoints},
        {"Label8", K::Label, QStringLiteral("Objekt B"), {104, 218, 70, 16}, LT, kCaptionPoints},
        {"Label6", K::Label, QStringLiteral("Winkel"), {182, 218, 70, 16}, LT, kCaptionPoints},
        {"Label2", K::Label, QStringLiteral(" ab Datum"), {260, 218, 96, 16}, LT, kCaptionPoints},
        {"Label4", K::Label, QStringLiteral(" bis Datum"), {364, 218, 96, 16}, LT, kCaptionPoints},
        {"Label5", K::Label, QStringLiteral("N-mal"), {468, 218, 54, 16}, LT, kCaptionPoints},
        {"TrPlaneten", K::ComboBox, QString(), {26, 236, 70, 22}},
        {"TrPlaneten1", K::ComboBox, QString(), {104, 236, 70, 22}},
        {"TrWinkel", K::LineEdit, QStringLiteral("0,90,180"), {182, 236, 70, 22}},
        {"TrvonDatum", K::LineEdit, QString(), {260, 236, 96, 22}},
        {"TrbisDatum", K::LineEdit, QString(), {364, 236, 96, 22}},
        {"TrAnzahl", K::LineEdit, QString(), {468, 236, 54, 22}},
        {"Label3", K::Label, QStringLiteral("oder Grad"), {104, 264, 96, 16}, LT, kCaptionPoints},
        {"TrGrad", K::LineEdit, QStringLiteral("000,00000"), {104, 282, 96, 22}},
        {"ChkBoxSpeed0", K::CheckBox, QStringLiteral("Speed0"), {212, 284, 80, 20}, LT, kCaptionPoints},
        {"ChkBoxReverse", K::CheckBox, QStringLiteral("Reverse"), {298, 284, 90, 20}, LT, kCaptionPoints},
        {"err", K::Label, QString(), {26, 316, 496, 18}},
        {"BtnCancel", K::Button, QStringLiteral("Abbruch"), {346, 352, 86, 22}},
        {"BtnOk", K::Button, QStringLiteral("Ok"), {446, 352, 86, 22}},
    });
    for (const char16_t* name : {u"Label1", u"Label8", u"Label6", u"Label2", u"Label4", u"Label5", u"Label3"})
        form->get<QLabel>(name)->setAlignment(Qt::AlignCenter);
    m_MoFiPopup = form->get<QComboBox>(u"MoFiPopup");
    m_SoFiPopup = form->get<QComboBox>(u"SoFiPopup");
    m_TrPlaneten = form->get<QComboBox>(u"TrPlaneten");
    m_TrPlaneten1 = form->get<QComboBox>(u"TrPlaneten1");
    m_TrWinkel = form->get<QLineEdit>(u"TrWinkel");
    m_TrvonDatum = form->get<QLineEdit>(u"TrvonDatum");
    m_TrbisDatum = form->get<QLineEdit>(u"TrbisDatum");
    m_TrAnzahl = form->get<QLineEdit>(u"TrAnzahl");
    m_TrGrad = form->get<QLineEdit>(u"TrGrad");
    m_ChkBoxReverse = form->get<QCheckBox>(u"ChkBoxReverse");
    m_err = form->get<QLabel>(u"err");
    auto* cancel = form->get<QPushButton>(u"BtnCancel");
    auto* ok = form->get<QPushButton>(u"BtnOk");

    // Checking by code emits no idClicked, so BtnTrAuswahl_Action does not run; the fields keep
    // the state set below, with body B including the houses.
    m_modes->button(0)->setChecked(true);
    m_MoFiPopup->addItems({"total", "partial", "penumbral"});
    m_SoFiPopup->addItems({"total", "partial", "annular", "anntot", "central", "noncentral"});
    m_TrWinkel->setText(QStringLiteral("0"));
    m_TrAnzahl->setMaxLength(3);
    form->widget(u"ChkBoxSpeed0")->hide();
    m_err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));
    cancel->setAutoDefault(false);
    ok->setDefault(true);

    // Open steps of the option controls.
    m_TrPlaneten->addItems(m1().tables.plzt.mid(0, kBodyRows));
    m_TrPlaneten->setCurrentIndex(0);
    fillBodyB(true);
    // The start date is the first ten characters of the entered birth date; the end date is
    // derived from today's date.
    m_TrvonDatum->setText(m1().entry.Eing[EingField::GebDatum].left(10));
    m_TrbisDatum->setText(defaultEndDate(m_ctx.clock.today()));
    // The popups already show their first items, and their change signals are connected only
    // further down, so the shared eclipse kinds are seeded here; options() reads them from there,
    // not from the popups.
    m1().derived.SoFiMode = m_SoFiPopup->currentText();
    m1().derived.MoFiMode = m_MoFiPopup->currentText();
    for (QLineEdit* date : {m_TrvonDatum, m_TrbisDatum})
        markField(date, false);
    FieldChecker::attach(m_TrvonDatum, FieldChecker::Kind::Date, m_err, FieldChecker::Option::WhiteOnKey);
    // The end date differs from the start date only in NoLostFocusCheck.
    FieldChecker::attach(m_TrbisDatum, FieldChecker::Kind::Date, m_err,
        FieldChecker::Options(FieldChecker::Option::WhiteOnKey) | FieldChecker::Option::NoLostFocusCheck);
    // TrAnzahl_LostFocus runs each time the count field loses the focus.
    m_TrAnzahl->installEventFilter(new FocusOut(m_TrAnzahl, [this] { TrAnzahl_LostFocus(); }));

    connect(m_modes, &QButtonGroup::idClicked, this, &Transitpunkte1::BtnTrAuswahl_Action);
    connect(m_SoFiPopup, &QComboBox::currentTextChanged, this, [](const QString& t) { m1().derived.SoFiMode = t; });
    connect(m_MoFiPopup, &QComboBox::currentTextChanged, this, [](const QString& t) { m1().derived.MoFiMode = t; });
    connect(m_TrPlaneten1, &QComboBox::currentIndexChanged, this, &Transitpunkte1::TrPlaneten1_Change);
    connect(m_TrWinkel, &QLineEdit::textChanged, this, &Transitpunkte1::TrWinkel_TextChange);
    connect(ok, &QPushButton::clicked, this, &Transitpunkte1::BtnOk_Action);
    // "Abbruch" only closes the window; no field is reset.
    connect(cancel, &QPushButton::clicked, this, &AppWindow::close);
}

void Transitpunkte1::fillBodyB(bool houses)
{
    // Signals are blocked so the refill and the final index -1 do not run TrPlaneten1_Change. Row
    // 0 is empty, rows 1 to kBodyRows are the bodies, and with houses Hs1 to Hs12 follow. Index -1
    // leaves no row chosen, which options() sends as row 0.
    const QSignalBlocker block(m_TrPlaneten1);
    m_TrPlaneten1->clear();
    m_TrPlaneten1->addItem(QString());
    m_TrPlaneten1->addItems(m1().tables.plzt.mid(0, kBodyRows));
    if (houses)
        for (int n = 1; n <= 12; ++n)
            m_TrPlaneten1->addItem(QStringLiteral("Hs%1").arg(n));
    m_TrPlaneten1->setCurrentIndex(-1);
}

int Transitpunkte1::mode() const
{
    // checkedId is -1 when no button is checked; the first mode is used then.
    const int id = m_modes->checkedId();
    return id >= 0 ? id : 0;
}

void Transitpunkte1::BtnTrAuswahl_Action(int index)
{
    // Every field is enabled first, then each mode disables what it does not use; an id outside 0
    // to 6 leaves all enabled. End date and Reverse stay enabled in every mode.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_TrPlaneten, m_TrGrad, m_TrPlaneten1, m_TrWinkel, m_ChkBoxReverse, m_TrbisDatum})
        w->setEnabled(true);
    if (index < 0 || index > 6)
        return;
    switch (index) {
    case BodyOverBody:
        // The degree is emptied and locked, and body B loses its houses. Choosing row 1 afterwards
        // is not blocked, so TrPlaneten1_Change runs and, this mode being checked, clears the
        // degree again.
        m_TrGrad->clear();
        m_TrGrad->setEnabled(false);
        m_TrPlaneten->setFocus();
        fillBodyB(false);
        m_TrPlaneten1->setCurrentIndex(1);
        break;
    case BodyOverDegree:
        m_TrPlaneten->setFocus();
        // The house rows return and row 0 is chosen; the unblocked change runs TrPlaneten1_Change,
        // which for the empty row 0 takes k = 0 and writes the longitude pl[0] into the degree
        // field.
        fillBodyB(true);
        m_TrPlaneten1->setCurrentIndex(0);
        break;
    case Stations:
        // Only body A and the angle stay usable here; a degree left from another mode is disabled
        // but not emptied.
        m_TrGrad->setEnabled(false);
        m_TrPlaneten1->setEnabled(false);
        break;
    case NewMoons:
    case FullMoons:
        // Body A is set to row 0 and body B to row 2 with angle 0 or 180, then these fields are
        // locked so the values stay as set.
        m_TrPlaneten->setCurrentIndex(0);
        m_TrPlaneten1->setCurrentIndex(2);
        m_TrWinkel->setText(index == NewMoons ? QStringLiteral("0") : QStringLiteral("180"));
        m_TrGrad->clear();
        for (QWidget* w : std::initializer_list<QWidget*> {m_TrGrad, m_TrPlaneten, m_TrPlaneten1, m_TrWinkel})
            w->setEnabled(false);
        break;
    default:
        // The remaining ids set body A to row 0 and lock the body, degree and angle fields.
        m_TrPlaneten->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*> {m_TrPlaneten1, m_TrGrad, m_TrPlaneten, m_TrWinkel})
            w->setEnabled(false);
        break;
    }
}

void Transitpunkte1::TrPlaneten1_Change()
{
    // Outside the degree mode a change of body B only empties the degree.
    if (!m_modes->button(BodyOverDegree)->isChecked()) {
        m_TrGrad->clear();
        return;
    }
    // Row r maps to k = r - 1, the empty row 0 also giving 0: rows 0 to 11 take pl[k] (row 3 gives
    // pl[2]), row 12 the true node, row 13 lilith, and rows from kFirstHouseRow below kBodyBRows
    // the house cusp Hs[row - kFirstHouseRow]. Any other row leaves the degree as it was, while
    // rdxObj takes the row's text in every case.
    const int row = m_TrPlaneten1->currentIndex();
    const int k = qMax(row - 1, 0);
    rdxObj = m_TrPlaneten1->currentText();
    const ChartState& s = m1();
    if (k < 11) {
        m_TrGrad->setText(longitudeText(s.chart.pl[size_t(k)]));
    } else if (row == 12) {
        m_TrGrad->setText(longitudeText(s.chart.trueNode));
    } else if (row == 13) {
        m_TrGrad->setText(longitudeText(s.chart.lilith));
    } else if (row >= kFirstHouseRow && row < kBodyBRows) {
        m_TrGrad->setText(longitudeText(s.chart.Hs[size_t(row - kFirstHouseRow)]));
    }
}

void Transitpunkte1::markField(QLineEdit* field, bool error)
{
    // Six hexadecimal digits padded with zeros: 0xFFFFFF gives "#ffffff".
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    field->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void Transitpunkte1::TrWinkel_TextChange()
{
    // A negative leading number marks the angle as wrong and keeps the focus there; any other text
    // clears the error line, whatever message it held.
    if (TextHelpers::leadingNumber(m_TrWinkel->text()) < 0) {
        m_err->setText(wrongNumberText());
        markField(m_TrWinkel, true);
        m_TrWinkel->setFocus();
        return;
    }
    markField(m_TrWinkel, false);
    m_err->clear();
}

void Transitpunkte1::TrAnzahl_LostFocus()
{
    // A count whose leading number is not 0, such as "5", empties the end date; a count read as 0
    // leaves it.
    if (TextHelpers::leadingNumber(m_TrAnzahl->text()) != 0)
        m_TrbisDatum->clear();
}

TransitSearchCommand::Options Transitpunkte1::options() const
{
    Options o;
    o.mode = mode();
    o.bodyA = m_TrPlaneten->currentIndex();
    o.bodyAText = m_TrPlaneten->currentText();
    // No chosen body B row (-1) is sent as row 0.
    o.bodyB = qMax(m_TrPlaneten1->currentIndex(), 0);
    o.degree = m_TrGrad->text();
    // The enabled state goes along with the text, since a disabled degree field can still hold a
    // value from another mode.
    o.degreeEnabled = m_TrGrad->isEnabled();
    o.angle = m_TrWinkel->text();
    o.fromDate = m_TrvonDatum->text();
    o.toDate = m_TrbisDatum->text();
    o.count = m_TrAnzahl->text();
    o.reverse = m_ChkBoxReverse->isChecked();
    // The eclipse kinds come from the shared state kept in step with the popups.
    o.lunarKind = m1().derived.MoFiMode;
    o.solarKind = m1().derived.SoFiMode;
    return o;
}

QWidget* Transitpunkte1::fieldOf(Field field) const
{
    switch (field) {
    case Field::BodyA:
        return m_TrPlaneten;
    case Field::BodyB:
        return m_TrPlaneten1;
    case Field::Degree:
        return m_TrGrad;
    case Field::Angle:
        return m_TrWinkel;
    case Field::FromDate:
        return m_TrvonDatum;
    case Field::ToDate:
        return m_TrbisDatum;
    case Field::Count:
        return m_TrAnzahl;
    // Any other field gives nullptr, so BtnOk_Action then marks and focuses nothing.
    default:
        return nullptr;
    }
}

void Transitpunkte1::BtnOk_Action()
{
    const Options o = options();
    const Command c = TransitSearchCommand::build(o);
    // All marks are reset before the result is shown, so only the field named by the latest error
    // stays marked.
    for (QLineEdit* f : {m_TrGrad, m_TrWinkel, m_TrvonDatum, m_TrbisDatum, m_TrAnzahl})
        markField(f, false);
    if (!c.ok) {
        m_err->setText(c.error);
        QWidget* field = fieldOf(c.field);
        // Only line edits are coloured; a combo box named by the error just gets the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            markField(edit, true);
        if (c.asMessage)
            MessageSink::show(c.error);
        if (field)
            field->setFocus();
        return;
    }
    m_err->clear();
    // When a degree was sent the angle field is emptied first, and list.angle below reads it
    // afterwards, so the list then gets an empty angle.
    if (c.degreeSent)
        m_TrWinkel->setText(QString());
    trcmd = c.trcmd;

    TransitList::Context list;
    list.mode = o.mode;
    // The list header names the ephemeris chosen in the chart tables.
    list.listHead = TransitList::listHead(EngineRuns::ephemerisName(m1().tables.ephIndex));
    list.endDateSent = c.endDateSent;
    list.bodyBRow = o.bodyB;
    list.angle = m_TrWinkel->text();
    list.rdxObj = rdxObj;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The transits engine answers every mode, the eclipses included.
    // A long search keeps the windows painting; after a second its progress
    // window offers "Abbruch". A failed run has told why (a time-out only that).
    bool failureReported = false;
    antwortStr = Java::CallAndGetTransitsResult1(trcmd, &failureReported);
    QApplication::restoreOverrideCursor();
    // A failed run has already told the user, so nothing more is shown.
    if (failureReported)
        return;
    // An empty reply is reported as wrong input values and the focus goes back to body A.
    if (antwortStr.isEmpty()) {
        MessageSink::show(QStringLiteral("Fehlerhafte Eingabewerte.\n"));
        m_TrPlaneten->setFocus();
        return;
    }
    // A list of many thousand rows is made while the windows keep painting.
    bool cancelled = false;
    const std::optional<QString> text = TransitList::buildTurningEventLoop(antwortStr, list, &cancelled);
    // A cancelled list build ends quietly; a reply that cannot be read gets its own message.
    if (cancelled)
        return;
    if (!text) {
        MessageSink::show(TransitList::unreadableReplyText());
        return;
    }
    // If the text window does not take the finished list, the user is told.
    if (!TextSink::append(*text))
        MessageSink::show(QStringLiteral("Das Textfenster ist nicht verfügbar."));
}

void Transitpunkte1::escapePressed()
{
    // Escape closes the window like "Abbruch".
    close();
}

void Transitpunkte1::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    // Only the first show acts: it stops the AC clock while the Horoskop window is open and puts
    // the focus on the first mode button.
    if (m_shown)
        return;
    m_shown = true;
    if (m1().windows.isOpen(WindowSlot::Horoskop))
        AcClock::instance().StopAcUhr();
    m_modes->button(0)->setFocus();
}
