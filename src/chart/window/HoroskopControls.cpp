// The controls of the chart window with their design values: places and sizes
// in points from the top-left corner of the window's area, captions, help tags
// and initial states. Controls are made in table order; each button's open
// handler runs right after the button is made.

#include "app/ui/DesignForm.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "chart/window/HoroskopGeometry.h"
#include "core/ui/UpDownArrows.h"
#include "core/ui/LinkingLabel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace FormAnchor;

namespace {

// Light green of the wide toolbar buttons; pressed buttons a darker green.
const char* const kWideStyle = "QToolButton { background: #D6FF9D; border: 1px solid #8FA870; border-radius: 4px; }"
                               "QToolButton:checked { background: #9BCB5E; border: 1px inset #5E7A3A; }"
                               "QToolButton:disabled { color: #9A9A9A; }";
// Grey style for the narrow buttons made with wide = false, and for "Laden", which swaps it in
// after being made green.
const char* const kPlainStyle = "QToolButton { background: #F4F4F4; border: 1px solid #A0A0A0; border-radius: 4px; }"
                                "QToolButton:checked { background: #C8C8C8; border: 1px inset #707070; }"
                                "QToolButton:disabled { color: #9A9A9A; }";

}

// Every button comes out checkable, unchecked and reachable by Tab and click, anchored left and
// top. Wide buttons get the green style and an italic font; narrow ones get the grey style and an
// upright font. Callers that want something else change style or font afterwards, as "< >" and
// "Laden" do.
QToolButton* Horoskop::makeButton(const char* name, const QString& caption, const QRect& design, bool wide)
{
    auto* b = m_form->add<QToolButton>({name, FormKind::ToolButton, caption, design, Left | Top, 11});
    b->setCheckable(true);
    b->setChecked(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setStyleSheet(QLatin1String(wide ? kWideStyle : kPlainStyle));
    QFont f = b->font();
    f.setItalic(wide);
    b->setFont(f);
    return b;
}

// Counters and "*" markers are placed on m_central over the corner or right end of their button.
// They come out shown; the callers hide the "*" markers right after making them.
LinkingLabel* Horoskop::makeMarker(const char* name, const QString& text, const QRect& design, int pixelSize)
{
    // On its button, above it in the window's area: a click on it reaches the
    // button below.
    auto* l = m_form->place(new LinkingLabel(text, m_central), design, Left | Top, name);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return l;
}

// Accepts up to three digits, optionally followed by "." or "," and at most one more digit: "123",
// "12,5" and "7." pass, "1234" and "1.25" do not, and the empty text passes too. The range is not
// checked here, so "999" is let through. The validator is a child of the field and goes with it.
void Horoskop::limitToDegreeText(QLineEdit* field)
{
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,3}([.,]\\d?)?$")), field));
}

// m_form maps design rectangles within 916 x 702 onto m_central, and both halves of the building
// use it, so it has to exist before them.
void Horoskop::CreateControls()
{
    m_form = new DesignForm(m_central, QSize(HoroskopGeometry::kPageWidth, HoroskopGeometry::kDesignHeight));
    _CreateControls0();
    _CreateControls1();
}

// 702 - 66 = 636 gives the canvas exactly the page's 916 x 636 design size. Starting at 70, it
// ends at 706, which is 4 below the design height of 702.
void Horoskop::_CreateControls0()
{
    // The canvas keeps its distance to all four edges (it reaches 4 points
    // below the bottom edge, as in the design); every other control keeps to
    // the left and top.
    m_Canvas1 = m_form->place(new HoroskopCanvas(m_central),
        QRect(0, HoroskopGeometry::kCanvasTop, HoroskopGeometry::kPageWidth,
            HoroskopGeometry::kDesignHeight - HoroskopGeometry::kCanvasMargin),
        Left | Top | Right | Bottom, "Canvas1");
    connect(m_Canvas1, &HoroskopCanvas::mouseDown, this, &Horoskop::Canvas1_MouseDown);

    // The rotation field on the page, in the canvas's coordinates.
    m_canvasForm = new DesignForm(m_Canvas1, m_Canvas1->size());
    // The label sits just above the field: 328 + 14 = 342, one point above the field's top at 343.
    m_canvasForm->add({
        {"Grad", FormKind::LineEdit, QString(), {25, 343, 44, 18}, Left | Top, 11},
        {"ACGradLbl", FormKind::Label, QStringLiteral("AC-Grad"), {27, 328, 60, 14}, Left | Top, 10},
    });
    // Looked up by the names given in the table above, so the two have to match.
    m_Grad = m_canvasForm->get<QLineEdit>(u"Grad");
    m_Grad->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; border: 1px solid #808080; }"));
    // Five characters is the longest text the degree validator allows, as in "123.4".
    m_Grad->setMaxLength(5);
    // The rotation field, its label and its arrows all start disabled, and the arrows also start
    // hidden.
    m_Grad->setEnabled(false);
    m_ACGradLbl = m_canvasForm->get<QLabel>(u"ACGradLbl");
    m_ACGradLbl->setEnabled(false);
    m_ACUpDown = m_canvasForm->place(new UpDownArrows(m_Canvas1), QRect(71, 341, 13, 22), Left | Top, "ACUpDown");
    m_ACUpDown->setEnabled(false);
    m_ACUpDown->hide();

    // The counter covers the right 14 points of the button (522 to 536); the caption is padded
    // with spaces and aligned left further down so it stays clear of the counter.
    m_BBVerbund = makeButton("BBVerbund", QStringLiteral("   Verb"), {481, 13, 55, 17}, true);
    m_vbCountZahl = makeMarker("vbCountZahl", QStringLiteral("0"), {522, 17, 14, 12}, 10);
    m_vbCountZahl->setEnabled(false);
    m_VbUpDown = m_form->place(new UpDownArrows(m_central), QRect(539, 9, 14, 22), Left | Top, "VbUpDown");
    m_VbUpDown->hide();

    m_BBAnsicht = makeButton("BBAnsicht", QStringLiteral("  Darst"), {481, 37, 55, 18}, true);
    m_ASzahl = makeMarker("ASzahl", QStringLiteral("0"), {522, 41, 14, 12}, 10);
    m_ASzahl->setEnabled(false);
    m_ASUpDown = m_form->place(new UpDownArrows(m_central), QRect(539, 36, 13, 22), Left | Top, "ASUpDown");
    m_ASUpDown->hide();
    // Appended rather than set, so the green style from makeButton is kept and only the alignment
    // is added.
    m_BBVerbund->setStyleSheet(m_BBVerbund->styleSheet() + QStringLiteral("QToolButton { text-align: left; }"));
    m_BBAnsicht->setStyleSheet(m_BBAnsicht->styleSheet() + QStringLiteral("QToolButton { text-align: left; }"));

    m_RhPopup = m_form->add<QComboBox>({"RhPopup", FormKind::ComboBox, QString(), {563, 11, 72, 21}, Left | Top, 11});

    // Every 50 ms Timer2_Action polls the held arrow keys to step the frame layout and the wheel
    // rotation. The timer runs from here on, stops when the frame view is switched off, and
    // restarts on each press of "Darst".
    m_Timer2.setParent(this); // a member: it leaves its parent before the parent goes
    m_Timer2.setObjectName(QStringLiteral("Timer2"));
    m_Timer2.setInterval(50);
    m_Timer2.setSingleShot(false);
    connect(&m_Timer2, &QTimer::timeout, this, &Horoskop::Timer2_Action);
    m_Timer2.start();

    m_BBEphem = makeButton("BBEphem", QStringLiteral("Ephe"), {66, 37, 55, 18}, true);
    m_BBTransP = makeButton("BBTransP", QStringLiteral("TrPt"), {299, 12, 55, 17}, true);
    m_BBTrans = makeButton("BBTrans", QStringLiteral("Trans"), {241, 11, 55, 18}, true);
    // "< >" is the only wide button turned back to an upright font after makeButton made it
    // italic.
    m_BBKorr = makeButton("BBKorr", QStringLiteral("< >"), {182, 37, 55, 18}, true);
    {
        QFont f = m_BBKorr->font();
        f.setItalic(false);
        m_BBKorr->setFont(f);
    }
    m_BBAequ = makeButton("BBAequ", QStringLiteral("Äquin."), {124, 37, 55, 18}, true);
    // Each "*" marker sits one or two points inside the top-left corner of its button ("Äquin." at
    // 124,37) and starts hidden.
    m_AeqX = makeMarker("AeqX", QStringLiteral("*"), {126, 38, 11, 11}, 13);
    m_AeqX->hide();
    m_BBPlMC = makeButton("BBPlMC", QStringLiteral("Pl.MC"), {125, 12, 55, 17}, true);
    m_BBPlMC->setToolTip(QStringLiteral("Planet auf Hor.Achse"));
    m_PAxX = makeMarker("PAxX", QStringLiteral("*"), {126, 13, 11, 11}, 13);
    m_PAxX->hide();
    m_BBSuche = makeButton("BBSuche", QStringLiteral("Laden"), {9, 12, 55, 17}, true);
    // Replacing the style makes "Laden" grey, but its font stays italic. Its open handler runs at
    // once, while the controls made after it do not exist yet.
    m_BBSuche->setStyleSheet(QLatin1String(kPlainStyle));
    BBSuche_Open();
    m_BBInfo = makeButton("BBInfo", QStringLiteral("Infos"), {240, 37, 55, 18}, true);
    m_BBHsVergleich = makeButton("BBHsVergleich", QStringLiteral("HsVgl"), {423, 12, 55, 17}, true);
    m_BBSept = makeButton("BBSept", QStringLiteral("Septar"), {183, 12, 55, 17}, true);
    m_SeptX = makeMarker("SeptX", QStringLiteral("*"), {184, 13, 11, 11}, 13);
    m_SeptX->hide();
    m_BBNeu = makeButton("BBNeu", QStringLiteral("Neu"), {67, 12, 55, 17}, true);
    m_BBAusl = makeButton("BBAusl", QStringLiteral("Ausl"), {8, 37, 55, 18}, true);
    m_BBDruck = makeButton("BBDruck", QStringLiteral("Druck"), {365, 12, 55, 17}, true);
    m_BBSichern = makeButton("BBSichern", QStringLiteral("Sichern"), {365, 37, 55, 18}, true);
}

void Horoskop::_CreateControls1()
{
    m_BBKomm = makeButton("BBKomm", QStringLiteral("Kom"), {298, 37, 55, 18}, true);
    m_kommX = makeMarker("kommX", QStringLiteral("*"), {299, 38, 11, 11}, 13);
    m_kommX->hide();
    // The narrow buttons (28 or 26 points wide) use the grey, upright look and sit in the columns
    // to the right of the rhythm popup.
    m_BBmZ = makeButton("BBmZ", QStringLiteral("PZ"), {675, 15, 28, 17}, false);
    m_BBACUhr = makeButton("BBACUhr", QStringLiteral("AC-Uhr"), {423, 37, 55, 18}, true);
    m_BBaL = makeButton("BBaL", QStringLiteral("AL"), {706, 15, 28, 17}, false);
    m_BBHA = makeButton("BBHA", QStringLiteral("HA"), {674, 40, 28, 17}, false);
    m_BBRR = makeButton("BBRR", QStringLiteral("RR"), {705, 40, 28, 17}, false);
    m_BBLP = makeButton("BBLP", QStringLiteral("LP"), {563, 39, 26, 18}, false);
    m_BBLP->setToolTip(QStringLiteral("zeigt den laufenden Punkt gemäß Eingabe"));

    // The running-point entry lies right of "LP" (563 + 26 = 589, entry at 590) and starts hidden.
    m_LPText = m_form->add<QLineEdit>({"LPText", FormKind::LineEdit, QString(), {590, 39, 44, 18}, Left | Top, 11});
    m_LPText->setStyleSheet(
        QStringLiteral("QLineEdit { color: #00008D; background: white; border: 1px solid #808080; }"));
    m_LPText->setToolTip(QStringLiteral("Partnersonne im 360º-Kreis"));
    m_LPText->hide();

    m_BBGSP = makeButton("BBGSP", QStringLiteral("GP"), {644, 14, 28, 17}, false);
    m_BBMKr = makeButton("BBMKr", QStringLiteral("MKr"), {643, 40, 28, 17}, false);

    // Markers and counters sit on top of their buttons.
    for (QWidget* marker :
        {static_cast<QWidget*>(m_vbCountZahl), static_cast<QWidget*>(m_ASzahl), static_cast<QWidget*>(m_AeqX),
            static_cast<QWidget*>(m_PAxX), static_cast<QWidget*>(m_SeptX), static_cast<QWidget*>(m_kommX)})
        marker->raise();
}

// The connect steps run in this order, and disableMissingWindowButtons comes last, so buttons
// enabled while connecting are switched off again when their companion window is missing.
void Horoskop::connectControls()
{
    bindToggles();
    connectMouse();
    connectPlanetGroups();
    connectFrameLayouts();
    connectToolbar();
    connectAcClock();
    connectAgePoint(); // last: opening the rhythm popup computes the age point
    disableMissingWindowButtons();
}

bool Horoskop::eventFilter(QObject* watched, QEvent* event)
{
    // Events of controls that arrive while the window closes are not served.
    if (m_closing || !watched->isWidgetType())
        return AppWindow::eventFilter(watched, event);
    // Both branches run their handler and then fall through to the base filter, so the event is
    // not consumed and the control still sees it.
    if (watched == m_RhPopup && event->type() == QEvent::MouseButtonPress) {
        // The popup's menu opens as usual afterwards.
        RhPopup_MouseDown();
    } else if (watched == m_LPText) {
        // Only the key code reaches the handler; the field still receives the key press itself.
        if (event->type() == QEvent::KeyPress)
            LPText_KeyDown(static_cast<QKeyEvent*>(event)->key());
        else if (event->type() == QEvent::FocusOut)
            LPText_LostFocus();
    }
    return AppWindow::eventFilter(watched, event);
}
