/*
 * Offers three ways to lay a transit overlay over the chart through TransitOverlay: the present
 * moment from the context's clock, a typed date with time, or a stored chart that the horoscope
 * list loads later. "Jetzt", "Datum" and "Abbruch" end through finish, which sets the "Flg_Trans"
 * check to whether an overlay was made and asks for a redraw when none was. "Horoskop" instead
 * closes directly and emits awaitingStoredChart. m_done records that a button decided, so
 * closeEvent cancels only when the close box ends the dialog.
 */
#include "transits/ui/TransiteDlg.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/ui/FieldChecker.h"
#include "transits/TransitOverlay.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both the window's fixed size and the design size of its form, so the controls keep the
// coordinates given in buildControls.
constexpr int kOverlayWidth = 305;
constexpr int kOverlayHeight = 296;

}

TransiteDlg::TransiteDlg(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::TransiteDlg, QStringLiteral("Transite suchen ..."), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TransiteDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    // With a parent the dialog blocks only that window; without one it blocks the whole
    // application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("{AppName}: Transite"));
    setFixedSize(kOverlayWidth, kOverlayHeight);
    setCentredWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    buildControls(area);

    FieldChecker::attach(m_TrDatum, FieldChecker::Kind::Date, m_err, FieldChecker::Option::SkipEmptyOnLeave);
    FieldChecker::attach(m_GebZeit, FieldChecker::Kind::Time, m_err);
    DesignForm::tabOrder({m_BtnAktuell, m_BtnHoroskop, m_TrDatum, m_GebZeit, m_BtnDatum, m_BtnCancel});

    connect(m_TrDatum, &QLineEdit::textChanged, this, &TransiteDlg::TrDatum_TextChange);
    connect(m_BtnAktuell, &QPushButton::clicked, this, &TransiteDlg::BtnAktuell_Action);
    connect(m_BtnDatum, &QPushButton::clicked, this, &TransiteDlg::BtnDatum_Action);
    connect(m_BtnHoroskop, &QPushButton::clicked, this, &TransiteDlg::BtnHoroskop_Action);
    connect(m_BtnCancel, &QPushButton::clicked, this, &TransiteDlg::BtnCancel_Action);
}

void TransiteDlg::buildControls(QWidget* area)
{
    // The group's controls lie over it, in window coordinates; labels 10,
    // the two fields 12 design points, the rest the system size.
    using K = FormKind;
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(kOverlayWidth, kOverlayHeight));
    form->add({
        {"GroupBox1", K::GroupBox, QStringLiteral("Transite einblenden..."), {20, 14, 265, 208}, Left | Top, 0, true},
        {"BtnAktuell", K::Button, QStringLiteral("Jetzt"), {180, 44, 90, 22}},
        {"Label4", K::Label, QStringLiteral(" oder aus einem..."), {32, 80, 140, 20}, Left | Top, 10},
        {"BtnHoroskop", K::Button, QStringLiteral("Horoskop"), {180, 78, 90, 22}},
        {"Label1", K::Label, QStringLiteral(" Datum:"), {32, 122, 100, 16}, Left | Top, 10},
        {"Label2", K::Label, QStringLiteral(" Zeit:"), {148, 122, 100, 16}, Left | Top, 10},
        {"TrDatum", K::LineEdit, QString(), {32, 140, 108, 24}, Left | Top, 12},
        {"GebZeit", K::LineEdit, QStringLiteral("00:00:00"), {148, 140, 90, 24}, Left | Top, 12},
        {"Label3", K::Label, QStringLiteral(" oder beliebigem..."), {32, 182, 140, 20}, Left | Top, 10},
        {"BtnDatum", K::Button, QStringLiteral("Datum"), {180, 180, 90, 22}},
        {"err", K::Label, QString(), {20, 226, 265, 18}, Left | Top, 10},
        {"BtnCancel", K::Button, QStringLiteral("Abbruch"), {195, 256, 90, 22}},
    });
    m_BtnAktuell = form->get<QPushButton>(u"BtnAktuell");
    m_BtnHoroskop = form->get<QPushButton>(u"BtnHoroskop");
    m_BtnDatum = form->get<QPushButton>(u"BtnDatum");
    m_BtnCancel = form->get<QPushButton>(u"BtnCancel");
    m_TrDatum = form->get<QLineEdit>(u"TrDatum");
    m_GebZeit = form->get<QLineEdit>(u"GebZeit");
    m_err = form->get<QLabel>(u"err");

    // A one-pixel black rule at y 112 separates the "Jetzt"/"Horoskop" rows (the lower one ends at
    // 78 + 22 = 100) from the date and time captions at 122.
    auto* line = form->place(new QFrame(area), {32, 112, 241, 1}, Left | Top, "Line1");
    line->setStyleSheet(QStringLiteral("QFrame { background: #000000; }"));
    // With auto-default off, a focused button does not take over Enter, so the default stays where
    // setDefault and TrDatum_TextChange put it.
    for (QPushButton* b : {m_BtnAktuell, m_BtnHoroskop, m_BtnDatum, m_BtnCancel})
        b->setAutoDefault(false);
    m_BtnAktuell->setDefault(true);
    // "Datum" stays disabled until the date field has text.
    m_BtnDatum->setEnabled(false);
    m_TrDatum->setMaxLength(10);
    m_GebZeit->setMaxLength(8);
    m_GebZeit->setToolTip(QStringLiteral("Geburtszeit am Geburtsort"));
    setDateColour(false);
    m_GebZeit->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; }"));
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));
}

void TransiteDlg::setDateColour(bool error)
{
    // arg(c, 6, 16, '0') writes the colour as six hexadecimal digits padded with zeros, so
    // 0x00FF00 becomes "#00ff00" and white "#ffffff".
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    m_TrDatum->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void TransiteDlg::TrDatum_TextChange()
{
    // Enter follows the date field: while it is empty "Jetzt" is the default; with any text
    // "Datum" is enabled and becomes the default. The text itself is checked only in
    // BtnDatum_Action.
    const bool date = !m_TrDatum->text().isEmpty();
    m_BtnDatum->setEnabled(date);
    m_BtnAktuell->setDefault(!date);
    m_BtnDatum->setDefault(date);
}

void TransiteDlg::finish(bool overlay)
{
    // m_done must be set before close(), or closeEvent would take this as the close box and cancel
    // the overlay just made.
    m_done = true;
    if (QAction* trans = m_ctx.action(QStringLiteral("Flg_Trans")))
        trans->setChecked(overlay);
    // Only a failed or cancelled overlay emits displayChanged here.
    if (!overlay)
        emit chartEvents().displayChanged();
    close();
}

void TransiteDlg::BtnAktuell_Action()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers the overlay computation; its result alone decides the "Trans" check.
    const bool ok = TransitOverlay::fromNow(m_ctx.clock.currentUtc());
    QApplication::restoreOverrideCursor();
    finish(ok);
}

void TransiteDlg::BtnDatum_Action()
{
    bool errFlg = false;
    // An invalid date keeps the dialog open with the field coloured as an error and focused; no
    // overlay is computed.
    if (!Module1::CheckDatum(m_TrDatum->text(), errFlg)) {
        setDateColour(true);
        m_TrDatum->setFocus();
        return;
    }
    setDateColour(false);
    QString normalised;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TransitOverlay::fromDate(m_TrDatum->text(), m_GebZeit->text(), &normalised);
    QApplication::restoreOverrideCursor();
    // fromDate may hand back the date in a normalised form, which then replaces the typed text; an
    // empty result leaves the field as typed.
    if (!normalised.isEmpty())
        m_TrDatum->setText(normalised);
    finish(ok);
}

void TransiteDlg::BtnHoroskop_Action()
{
    // This path bypasses finish: the "Flg_Trans" check is left as it is and no redraw is asked
    // for. Setting m_done keeps closeEvent from cancelling the wait set up here.
    TransitOverlay::awaitStoredChart();
    m_done = true;
    close();
    // The overlay comes when the list loads a row (TransitsUi opens it).
    emit awaitingStoredChart();
}

void TransiteDlg::BtnCancel_Action()
{
    // TransitOverlay::cancel runs before finish(false) unchecks "Flg_Trans" and emits
    // displayChanged.
    TransitOverlay::cancel();
    finish(false);
}

void TransiteDlg::escapePressed()
{
    BtnCancel_Action();
}

void TransiteDlg::closeEvent(QCloseEvent* event)
{
    // The close box is "Abbruch".
    if (!m_done) {
        // Like "Abbruch" this cancels and unchecks "Flg_Trans", but it emits no displayChanged.
        // Setting m_done makes any later close event skip this branch.
        TransitOverlay::cancel();
        m_done = true;
        if (QAction* trans = m_ctx.action(QStringLiteral("Flg_Trans")))
            trans->setChecked(false);
    }
    AppWindow::closeEvent(event);
}
