/*
 * The ephemeris window holds the start, the period, the spread and the last table. It runs the
 * engine, paints the resulting page into an off-screen picture, and lets the user place an aspect
 * ruler with the mouse on a child canvas. On opening, openEvent loads the body checks, sizes the
 * window, takes the clock as the start, freezes the chart's bodies and cusps, and makes the first
 * run. Later runs come from the start date field and the period popup, and each good run replaces
 * the table and labels and redraws. The scale is kept in the shared chart state as skalfaktor_e,
 * which the run, the redraw and the ruler all read.
 */
#include "ephemeris/ui/Ephemeride2.h"

#include "app/AppContext.h"
#include "app/NamedStrings.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PrintProducers.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "engine/ChartEngine.h"
#include "ephemeris/EphemerisSizing.h"
#include "ephemeris/ui/EphemerisCanvas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <cmath>

namespace {

UTInput chartTimeInput()
{
    // The time conversion is fed from the chart's entry fields and calendar flags;
    // berechneEphemeride then replaces the date with the start date.
    const EingRecord& e = m1().entry.Eing;
    UTInput in;
    in.date = e[EingField::GebDatum];
    in.time = e[EingField::GebZeit];
    in.latitude = e[EingField::OrtBreite];
    in.longitude = e[EingField::OrtLaenge];
    in.zone = e[EingField::ZZ];
    in.summer = e[EingField::SZ];
    in.julianFlag = m1().entry.Flg_Jul;
    in.gregorianOnly = m1().mode.flg_Aeq;
    return in;
}

}

Ephemeride2::Ephemeride2(AppContext& ctx, EphemerisWindowServices services, QWidget* parent)
    : AppWindow(WindowSlot::Ephemeride2, QStringLiteral("Ephemeride"), parent)
    , m_ctx(ctx)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("Ephemeride2"));
    setWindowTitle(QStringLiteral("{AppName}: Ephemeride"));
    setCentredOnChartWhenNew(true);
    // The menu bar is shown before the size limits are set, so menuBarOffset counts its height in
    // them.
    showMenuBar(Menueleiste1());
    buildControls();
    const int offset = menuBarOffset();
    setMinimumSize(EphemerisSizing::kMinWidth, EphemerisSizing::kMinHeight + offset);
    setMaximumSize(EphemerisSizing::kMaxWidth, EphemerisSizing::kMaxHeight + offset);
    // The design content height of 660 plus the menu bar.
    resize(EphemerisSizing::kDesignWidth, EphemerisSizing::kDesignHeight + offset);
    connect(this, &AppWindow::opened, this, &Ephemeride2::openEvent);
    // The settings window changes colours (window, ruler): draw anew.
    if (m_ctx.events)
        connect(m_ctx.events, &ChartEvents::displayChanged, this, [this] {
            paintWindowColour();
            // The redraw runs only when there is something to draw, that is a table or a start set
            // by openEvent.
            if (!m_table.isEmpty() || m_hasStart)
                redrawGraph();
        });
}

Ephemeride2::~Ephemeride2() = default;

int Ephemeride2::menuBarOffset() const
{
    const QMenuBar* bar = menuBar();
    // A native menu bar lies outside the window and takes no room from the content, so the offset
    // is 0.
    if (!bar || bar->isNativeMenuBar())
        return 0;
    return bar->sizeHint().height();
}

int Ephemeride2::contentHeight() const
{
    return height() - menuBarOffset();
}

void Ephemeride2::setContentHeight(int height)
{
    resize(width(), height + menuBarOffset());
}

void Ephemeride2::buildControls()
{
    using namespace FormAnchor;
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("EphemerideArea"));
    setCentralWidget(area);

    // The graph canvas and the ruler canvas inside it take their places from
    // the sizing rule (SetzeFensterWerte), not from the form.
    m_Canvas1 = new EphemerisCanvas(this, area);
    // 610 is the design height of 660 less the 50 of the control strip.
    m_Canvas1->setGeometry(0, 50, 840, 610);
    m_Canvas1->installEventFilter(this);
    m_Canvas2 = new QWidget(m_Canvas1);
    m_Canvas2->setObjectName(QStringLiteral("Canvas2"));
    m_Canvas2->setGeometry(0, 69, 768, 489);
    // Clicking the ruler canvas takes focus from the start date field, which starts that field's
    // focus-out check.
    m_Canvas2->setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is held, which is what eventFilter's drag
    // test expects.
    m_Canvas2->setMouseTracking(false);
    m_Canvas2->installEventFilter(this);

    // The labels show 10 points; the body list comes last so that, open, it
    // lies over the graph.
    m_form = new DesignForm(area, QSize(EphemerisSizing::kDesignWidth, EphemerisSizing::kDesignHeight));
    m_form->add({
        {"err", FormKind::Label, {}, {639, 2, 166, 16}, Right | Top, 10},
        {"StartDatum", FormKind::LineEdit, {}, {103, 21, 91, 20}},
        {"PopupZeitraum", FormKind::ComboBox, {}, {7, 20, 80, 20}},
        {"Label2", FormKind::Label, QStringLiteral("Zeitraum (Tage)"), {10, 4, 90, 14}, Left | Top, 10},
        {"Label28", FormKind::Label, QStringLiteral("Anzeige"), {211, 4, 71, 14}, Left | Top, 10},
        {"BtnPict", FormKind::Button, QStringLiteral("Bild"), {324, 20, 76, 20}},
        {"BtnPrint", FormKind::Button, QStringLiteral("Drucken"), {408, 20, 76, 20}},
        {"Label1", FormKind::Label, QStringLiteral("StartDatum"), {105, 4, 71, 14}, Left | Top, 10},
        {"BtnAxes", FormKind::Button, QStringLiteral("P-Achsen"), {491, 20, 76, 20}},
        {"PopupEphTyp", FormKind::ComboBox, {}, {575, 23, 68, 18}},
        {"ChkboxEphSpPt", FormKind::CheckBox, QStringLiteral("gespiegelte Pls"), {650, 22, 172, 20}},
        {"Label29", FormKind::Label, QStringLiteral("Spreizung"), {579, 3, 60, 14}, Left | Top, 10},
        {"Listbox2", FormKind::TreeWidget, {}, listDesign(kListFolded)},
    });
    m_err = m_form->get<QLabel>(u"err");
    m_StartDatum = m_form->get<QLineEdit>(u"StartDatum");
    m_PopupZeitraum = m_form->get<QComboBox>(u"PopupZeitraum");
    m_BtnPict = m_form->get<QPushButton>(u"BtnPict");
    m_BtnPrint = m_form->get<QPushButton>(u"BtnPrint");
    m_BtnAxes = m_form->get<QPushButton>(u"BtnAxes");
    m_PopupEphTyp = m_form->get<QComboBox>(u"PopupEphTyp");
    m_ChkboxEphSpPt = m_form->get<QCheckBox>(u"ChkboxEphSpPt");
    m_Listbox2 = m_form->get<QTreeWidget>(u"Listbox2");

    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("color: #FF7F00;"));

    // The checker does not act on focus loss by itself; StartDatum_LostFocus calls its lostFocus
    // and then reads the date.
    FieldChecker::attach(m_StartDatum, FieldChecker::Kind::Date, m_err, FieldChecker::Option::NoLostFocusCheck);
    m_StartDatum->installEventFilter(this);

    for (int days : EphemerisCalc::kPeriods)
        m_PopupZeitraum->addItem(QString::number(days));
    // Index 3 is 360 days. It is set before the signal is connected, so building the controls
    // starts no run.
    m_PopupZeitraum->setCurrentIndex(3);
    connect(m_PopupZeitraum, &QComboBox::currentIndexChanged, this, &Ephemeride2::PopupZeitraum_Change);
    // Return in the start date goes on to the period, which ends the field's edit.
    connect(m_StartDatum, &QLineEdit::returnPressed, this, [this] { m_PopupZeitraum->setFocus(Qt::TabFocusReason); });

    connect(m_BtnPict, &QPushButton::clicked, this, [this] { BtnPict_Action(); });
    // Off while the print windows are not installed.
    m_BtnPrint->setEnabled(PrintProducers::hasOpener());
    connect(m_BtnPrint, &QPushButton::clicked, this, [this] {
        // The wait cursor is restored only after printing returns, because printing blocks.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BtnPrint_Action();
        QApplication::restoreOverrideCursor();
    });

    // Checkable, so the button can show the stored Flg_Axes state.
    m_BtnAxes->setCheckable(true);
    connect(m_BtnAxes, &QPushButton::clicked, this, &Ephemeride2::BtnAxes_Action);

    // The item order gives indices 0, 1 and 2 for 360, 90 and 45.
    m_PopupEphTyp->addItems({QStringLiteral("360º"), QStringLiteral("90º"), QStringLiteral("45º")});
    connect(m_PopupEphTyp, &QComboBox::currentIndexChanged, this, &Ephemeride2::PopupEphTyp_Change);

    m_ChkboxEphSpPt->setToolTip(QStringLiteral("Pl-Liste wird mit Auslösungsfaktoren angezeigt"));
    connect(m_ChkboxEphSpPt, &QCheckBox::toggled, this, &Ephemeride2::ChkboxEphSpPt_Action);

    m_Listbox2->setColumnCount(2);
    m_Listbox2->setHeaderHidden(true);
    m_Listbox2->setRootIsDecorated(true);
    m_Listbox2->setIndentation(10);
    m_Listbox2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Listbox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Listbox2->setFrameShape(QFrame::Box);
    m_Listbox2->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_Listbox2->installEventFilter(this);
    connect(m_Listbox2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Listbox2_CellClick(item); });
    connect(m_Listbox2, &QTreeWidget::itemExpanded, this, [this] { fillcb(); });
    connect(m_Listbox2, &QTreeWidget::itemCollapsed, this, [this] { foldList(true); });
    Listbox2_Open();

    paintWindowColour(area);
}

void Ephemeride2::openEvent()
{
    ChartState& st = m1();
    // The body list's checks as stored; a shorter list keeps the rest.
    QList<bool> stored;
    // The stored checks come first, and entries beyond the stored list keep their current values.
    // For example, 10 stored and 12 current take entries 10 and 11 from the current list.
    if (AppContext::prefs().Get(QStringLiteral("ChkB"), stored)) {
        for (qsizetype i = stored.size(); i < st.display.cb.size(); ++i)
            stored.append(st.display.cb.at(i));
        st.display.cb = QVector<bool>(stored.begin(), stored.end());
    }
    // The list is padded to 12 entries, and new entries are set.
    while (st.display.cb.size() < 12)
        st.display.cb.append(true);
    chkLBCheckboxes();
    paintWindowColour();
    {
        // The signal blockers let the stored states be shown without running the button and
        // checkbox handlers.
        const QSignalBlocker block(m_BtnAxes);
        m_BtnAxes->setChecked(st.display.Flg_Axes);
    }
    {
        const QSignalBlocker block(m_ChkboxEphSpPt);
        m_ChkboxEphSpPt->setChecked(st.display.Flg_PlsFakt > 0);
    }
    // The flag is set here from the box, because the box's handler was blocked above.
    st.windows.flg_DrawSPPls = m_ChkboxEphSpPt->isChecked();

    m_w2h = EphemerisSizing::w2h();
    // A screen height of 1000 is assumed when no screen service is given.
    st.sizes.vmax = EphemerisSizing::vmax(m_services.screenHeight ? m_services.screenHeight() : 1000);
    // Sizing comes before the first run, so skalfaktor_e is set when berechneEphemeride derives
    // the step count from it.
    SetzeFensterWerte();
    const QDateTime now = m_ctx.clock.currentDateTime();
    const QTime t = now.time();
    // The clock time becomes hours of the day: 14:30:36 gives 14.51.
    m_start = EphemerisCalc::startOf(
        now.date().day(), now.date().month(), now.date().year(), t.hour() + t.minute() / 60.0 + t.second() / 3600.0);
    m_hasStart = true;
    SetPopupEphTyp(m_ephtyp);
    if (!st.windows.isOpen(WindowSlot::Horoskop) && m_services.runAcUhr)
        m_services.runAcUhr();
    // The chart's bodies and cusps are frozen at opening; later chart changes do not move the
    // radix strip or the houses.
    m_ephPl = st.chart.pl;
    m_ephHs = st.chart.Hs;
    berechneEphemeride(m_zeitraum);
}

void Ephemeride2::closeEvent(QCloseEvent* event)
{
    // The body checks are stored on close; openEvent reads them back.
    AppContext::prefs().Set(QStringLiteral("ChkB"), QList<bool>(m1().display.cb.begin(), m1().display.cb.end()));
    AppWindow::closeEvent(event);
}

// --- engine run ---------------------------------------------------------

bool Ephemeride2::berechneEphemeride(int days)
{
    const QString start = EphemerisCalc::startText(m_start);
    {
        const QSignalBlocker block(m_StartDatum);
        // The field shows the start being run, in the "dd.MM.yyyy" form.
        m_StartDatum->setText(start);
    }
    const std::optional<double> jd = EphemerisCalc::startJd(m_start);
    QString error;
    const std::optional<QString> ut = EphemerisCalc::universalTime(chartTimeInput(), start, &error);
    if (!jd || !ut) {
        // The message comes only from universalTime; a start without a Julian day and no message
        // shows the generic text.
        MessageSink::show(error.isEmpty() ? QStringLiteral("Fehlerhaftes Datum.") : error, MessageSink::Kind::Error);
        return false;
    }
    // There are at least 2 steps; at scale 1 there are 360 steps, so 361 rows.
    const int n = std::max(2, EphemerisCalc::stepCount(m1().sizes.skalfaktor_e));
    // The labels are computed before the run but kept only when it succeeds.
    const QStringList labels = EphemerisCalc::dateLabels(*jd, days);
    const QString arguments = EphemerisCalc::arguments(start, *ut, days, n);
    // A synchronous repaint shows the current state before the blocking engine call holds up the
    // event loop.
    repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++m_runs;
    // The call blocks until the reply text is complete; the reply is also kept in the chart state.
    const QString reply = Java::CallAndGetSwetestResult1(arguments);
    QApplication::restoreOverrideCursor();
    m1().chart.HTTPantwort = reply;
    const EphemerisReply parsed = EphemerisCalc::parseReply(reply, n);
    if (!parsed.ok) {
        // A failed run keeps the table and graph of the last good one; an empty
        // reply was reported by the runner already.
        if (!reply.trimmed().isEmpty())
            MessageSink::show(parsed.message, MessageSink::Kind::Error);
        return false;
    }
    // The table, the labels and the period are replaced together and only on success, so the
    // header and labels keep matching the table drawn.
    m_table = parsed.table;
    m_ephdat = labels;
    m_zeitraum = days;
    redrawGraph();
    return true;
}

QString Ephemeride2::ephezeitraum() const
{
    const std::optional<double> jd = EphemerisCalc::startJd(m_start);
    // The period text is empty when the start has no Julian day.
    return jd ? EphemerisCalc::periodText(*jd, m_zeitraum) : QString();
}

void Ephemeride2::StartDatum_LostFocus()
{
    // Guards against re-entry: the checker or a message shown during the run can move focus and
    // queue another call.
    if (m_inLostFocus)
        return;
    m_inLostFocus = true;
    if (FieldChecker* checker = FieldChecker::of(m_StartDatum))
        checker->lostFocus();
    const std::optional<EphemerisStart> typed = EphemerisCalc::readStartDate(m_StartDatum->text());
    if (!typed) {
        // The field stays marked with its message; the last start and graph stay.
        if (m_err->text().isEmpty())
            m_err->setText(QStringLiteral("Fehlerhaftes Datum."));
        QPalette p = m_StartDatum->palette();
        // The field's background turns the error colour, so the bad entry stays visible.
        p.setColor(QPalette::Base, QColor::fromRgb(QRgb(m1().colors.ErrColor)));
        m_StartDatum->setPalette(p);
        m_inLostFocus = false;
        return;
    }
    const EphemerisStart previous = m_start;
    m_start = *typed;
    // A failed run restores the previous start, so the period text and later runs use the start of
    // the table shown.
    if (!berechneEphemeride(m_zeitraum))
        m_start = previous;
    m_inLostFocus = false;
}

void Ephemeride2::PopupZeitraum_Change(int index)
{
    // Ignores index −1, indices past the list, and changes made before openEvent has set a start.
    if (index < 0 || index >= EphemerisCalc::kPeriods.size() || !m_hasStart)
        return;
    berechneEphemeride(EphemerisCalc::kPeriods.at(index));
}

// --- sizing -------------------------------------------------------------

void Ephemeride2::SetzeFensterWerte()
{
    // The move and resize below raise resizeEvent, which would call back here.
    if (m_sizing)
        return;
    m_sizing = true;
    // A 1600 × 1000 area is assumed when no screen service is given.
    const QRect available = m_services.availableGeometry ? m_services.availableGeometry() : QRect(0, 0, 1600, 1000);
    // The content height is used, not the window height, so the menu bar is left out of the rule.
    const QRect placed = EphemerisSizing::SetWindSize(QRect(x(), y(), width(), contentHeight()), available);
    const int offset = menuBarOffset();
    // On a screen too low for the minimum, the minimum is lowered so that the resize below is not
    // held back by it.
    if (placed.height() < EphemerisSizing::kMinHeight)
        setMinimumHeight(placed.height() + offset);
    if (placed.topLeft() != pos())
        move(placed.topLeft());
    // The resize happens only on a change, so a settled size raises no further resize.
    if (placed.width() != width() || placed.height() != contentHeight())
        resize(placed.width(), placed.height() + offset);
    // Example: content height 660 gives (660 − 50) / 555 ≈ 1.099 pixels per unit.
    m1().sizes.skalfaktor_e = EphemerisSizing::scaleOf(placed.height(), m1().sizes.vmax);
    const QSize canvas(placed.width(), placed.height() - EphemerisSizing::kControlStrip);
    m_Canvas1->setGeometry(0, EphemerisSizing::kControlStrip, canvas.width(), canvas.height());
    m_Canvas2->setGeometry(EphemerisSizing::canvas2Rect(canvas, m1().sizes.skalfaktor_e));
    m_sizing = false;
}

QRect Ephemeride2::canvas2Geometry() const
{
    // The ruler canvas's rectangle is given in the coordinates of the graph canvas's parent.
    return m_Canvas2->geometry().translated(m_Canvas1->pos());
}

bool Ephemeride2::placeWhenNew()
{
    SetzeFensterWerte();
    return false;
}

void Ephemeride2::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    // Resizes before opening, and those raised inside SetzeFensterWerte, are skipped.
    if (!isOpen() || m_sizing)
        return;
    SetzeFensterWerte();
    // Only the drawing is redone; the table keeps the step count it got at the scale of its run.
    redrawGraph();
}

// --- drawing ------------------------------------------------------------

EphemerisPageInput Ephemeride2::pageInput() const
{
    const ChartState& st = m1();
    EphemerisPageInput in;
    in.table = m_table;
    in.ephtyp = m_ephtyp;
    in.cb = st.display.cb;
    in.pl = m_ephPl;
    in.hs = m_ephHs;
    // Body 11 is included only when Flg_sMondKn is set.
    in.lastBody = st.display.Flg_sMondKn ? 11 : 10;
    in.axes = st.display.Flg_Axes;
    in.mirror = st.windows.flg_DrawSPPls;
    const EingRecord& e = st.entry.Eing;
    in.headerLeft = e[EingField::HTitel] + QStringLiteral(", ") + e[EingField::VorName] + u' ' + e[EingField::NachName]
        + QStringLiteral(", ") + e[EingField::GebDatum];
    in.period = ephezeitraum();
    in.dates = m_ephdat;
    in.tkz = st.tables.tkz;
    in.glyphFont = st.tables.AstroFont.value(1);
    in.rulerX = m_xx;
    in.rulerY = m_yy;
    // A scale of zero or below is replaced by 1.
    in.screenScale = st.sizes.skalfaktor_e > 0 ? st.sizes.skalfaktor_e : 1.0;
    in.rulerColor = QColor::fromRgb(QRgb(st.colors.colorEphe));
    return in;
}

EphemerisPage Ephemeride2::pageModel(double scale, bool withRuler) const
{
    EphemerisPageInput in = pageInput();
    // The ruler goes into a picture or page only when it is asked for and has been placed.
    in.ruler = withRuler && m_flgAsp;
    return EphemerisGraph::buildPage(in, scale);
}

void Ephemeride2::DrawCanvas1(Graphics& g, double scale, bool withRuler) const
{
    // The page is built anew from the current inputs on each call.
    EphemerisGraph::paintItems(g, pageModel(scale, withRuler).items, m1());
}

void Ephemeride2::redrawGraph()
{
    const double s = m1().sizes.skalfaktor_e;
    // The picture is at least 1 × 1, even for a canvas that has no size yet.
    QImage pic = PainterGraphics::newPicture(std::max(1, m_Canvas1->width()), std::max(1, m_Canvas1->height()));
    {
        // The scope ends the painting before the picture is copied into m_pic.
        PainterGraphics g(&pic);
        // No ruler here: on screen it is drawn over the picture by drawRulerOnScreen.
        DrawCanvas1(g, s, false);
    }
    m_pic = pic;
    m_Canvas1->update();
}

void Ephemeride2::drawRulerOnScreen(Graphics& g) const
{
    // The ruler is drawn only while it is shown.
    if (!m_flgFk)
        return;
    const double s = m1().sizes.skalfaktor_e;
    QList<EphemerisItem> items
        = EphemerisGraph::moveAsp(m_fkx, m_fky, s, m_ephtyp, QColor::fromRgb(QRgb(m1().colors.colorEphe)), false, s);
    const QPoint at = m_Canvas2->pos();
    // The origin moves to the ruler canvas's place in the graph canvas, so the items land over the
    // ruler canvas.
    for (EphemerisItem& it : items) {
        it.ox = at.x();
        it.oy = at.y();
    }
    // The clip keeps the ruler inside the ruler canvas.
    g.setClipRect(QRectF(m_Canvas2->geometry()));
    EphemerisGraph::paintItems(g, items, m1());
    g.clearClip();
}

// --- ruler and mouse ----------------------------------------------------

void Ephemeride2::Canvas2_MouseDown(int x, int y)
{
    m_flgFk = true;
    m_fkx = x;
    m_fky = y;
    // A press in the band at the top of the ruler canvas hides the ruler.
    if (y < EphemerisSizing::canvas2WindowTop(m1().sizes.skalfaktor_e))
        m_flgFk = false;
    placeRuler();
}

void Ephemeride2::Canvas2_MouseDrag(int x, int y)
{
    // A drag above the canvas top (y < 0) hides the ruler; any other drag shows it, even after a
    // press that hid it.
    m_flgFk = y >= 0;
    m_fkx = x;
    m_fky = y;
    placeRuler();
}

void Ephemeride2::placeRuler()
{
    // A shown ruler is where pictures and pages draw it, until "P-Achsen".
    if (m_flgFk) {
        // m_xx and m_yy follow only while the ruler is shown, so hiding it keeps its last place
        // for pictures and pages.
        m_flgAsp = true;
        m_xx = m_fkx;
        m_yy = m_fky;
    }
    // A synchronous repaint lets the ruler follow the mouse during a drag.
    m_Canvas1->repaint();
}

void Ephemeride2::Canvas1_MouseDown(Qt::KeyboardModifiers modifiers)
{
    // An Alt or Ctrl press hands over to startDrag instead of placing the ruler.
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier))
        startDrag();
}

bool Ephemeride2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Canvas2 || watched == m_Canvas1) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Checked first, so an Alt or Ctrl press on either canvas starts a drag and does not
            // move the ruler.
            if (me->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
                Canvas1_MouseDown(me->modifiers());
                return true;
            }
            // Plain presses on the graph canvas outside the ruler canvas are not handled here.
            if (watched == m_Canvas2) {
                const QPoint p = me->position().toPoint();
                Canvas2_MouseDown(p.x(), p.y());
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && watched == m_Canvas2
            && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            Canvas2_MouseDrag(p.x(), p.y());
            return true;
        }
    } else if (watched == m_StartDatum && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming to the front is no end of the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, &Ephemeride2::StartDatum_LostFocus, Qt::QueuedConnection);
    } else if (watched == m_Listbox2 && event->type() == QEvent::Leave) {
        // The body list folds when the mouse leaves it.
        foldList(false);
    }
    return AppWindow::eventFilter(watched, event);
}
