#include "transits/ui/TransiteDlg.h"

#include "app/AppContext.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

std::function<QDateTime()>& overlayClock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    return now;
}

QLabel* makeLabel(const QString& text, QWidget* parent, const char* name, QRect place, int points)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    QFont f = label->font();
    f.setPointSize(points);
    f.setBold(false); // under the bold group caption
    label->setFont(f);
    return label;
}

}

void TransiteDlg::setClock(std::function<QDateTime()> nowUtc)
{
    overlayClock() = nowUtc ? std::move(nowUtc) : [] { return QDateTime::currentDateTimeUtc(); };
}

TransiteDlg::TransiteDlg(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::TransiteDlg, QStringLiteral("Transite suchen ..."), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TransiteDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
        | Qt::CustomizeWindowHint);
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("{AppName}: Transite"));
    setFixedSize(305, 296);
    setCentredWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    auto* group = new QGroupBox(QStringLiteral("Transite einblenden..."), area);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(20, 14, 265, 208);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    QFont plain = bold;
    plain.setBold(false);

    auto button = [&](const QString& text, const char* name, QRect place) {
        auto* b = new QPushButton(text, group);
        b->setObjectName(QLatin1String(name));
        b->setFont(plain);
        b->setGeometry(place);
        b->setAutoDefault(false);
        return b;
    };
    BtnAktuell = button(QStringLiteral("Jetzt"), "BtnAktuell", {160, 30, 90, 22});
    makeLabel(QStringLiteral(" oder aus einem..."), group, "Label4", {12, 66, 140, 20}, 10);
    BtnHoroskop = button(QStringLiteral("Horoskop"), "BtnHoroskop", {160, 64, 90, 22});
    auto* line = new QFrame(group);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(12, 98, 241, 1);
    line->setStyleSheet(QStringLiteral("QFrame { background: #000000; }"));
    makeLabel(QStringLiteral(" Datum:"), group, "Label1", {12, 108, 100, 16}, 10);
    makeLabel(QStringLiteral(" Zeit:"), group, "Label2", {128, 108, 100, 16}, 10);
    QFont field = plain;
    field.setPointSize(12);
    TrDatum = new QLineEdit(group);
    TrDatum->setObjectName(QStringLiteral("TrDatum"));
    TrDatum->setGeometry(12, 126, 108, 24);
    TrDatum->setFont(field);
    TrDatum->setMaxLength(10);
    GebZeit = new QLineEdit(group);
    GebZeit->setObjectName(QStringLiteral("GebZeit"));
    GebZeit->setGeometry(128, 126, 90, 24);
    GebZeit->setFont(field);
    GebZeit->setMaxLength(8);
    GebZeit->setPlaceholderText(QStringLiteral("00:00:00"));
    GebZeit->setToolTip(QStringLiteral("Geburtszeit am Geburtsort"));
    setDateColour(false);
    GebZeit->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; }"));
    makeLabel(QStringLiteral(" oder beliebigem..."), group, "Label3", {12, 168, 140, 20}, 10);
    BtnDatum = button(QStringLiteral("Datum"), "BtnDatum", {160, 166, 90, 22});
    BtnDatum->setEnabled(false);

    err = makeLabel(QString(), area, "err", {20, 226, 265, 18}, 10);
    err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    err->setStyleSheet(QStringLiteral("QLabel { color: #FF7F00; }"));
    BtnCancel = new QPushButton(QStringLiteral("Abbruch"), area);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(195, 256, 90, 22);
    BtnCancel->setAutoDefault(false);
    BtnAktuell->setDefault(true);

    FieldChecker::attach(TrDatum, FieldChecker::Kind::Date, err, FieldChecker::Option::SkipEmptyOnLeave);
    FieldChecker::attach(GebZeit, FieldChecker::Kind::Time, err);
    setTabOrder(BtnAktuell, BtnHoroskop);
    setTabOrder(BtnHoroskop, TrDatum);
    setTabOrder(TrDatum, GebZeit);
    setTabOrder(GebZeit, BtnDatum);
    setTabOrder(BtnDatum, BtnCancel);

    connect(TrDatum, &QLineEdit::textChanged, this, &TransiteDlg::TrDatum_TextChange);
    connect(BtnAktuell, &QPushButton::clicked, this, &TransiteDlg::BtnAktuell_Action);
    connect(BtnDatum, &QPushButton::clicked, this, &TransiteDlg::BtnDatum_Action);
    connect(BtnHoroskop, &QPushButton::clicked, this, &TransiteDlg::BtnHoroskop_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &TransiteDlg::BtnCancel_Action);
}

void TransiteDlg::setDateColour(bool error)
{
    const Rgb c = error ? m1().colors.ErrColor : 0xFFFFFF;
    TrDatum->setStyleSheet(QStringLiteral("QLineEdit { background: #%1; }").arg(c, 6, 16, QLatin1Char('0')));
}

void TransiteDlg::TrDatum_TextChange()
{
    const bool date = !TrDatum->text().isEmpty();
    BtnDatum->setEnabled(date);
    BtnAktuell->setDefault(!date);
    BtnDatum->setDefault(date);
}

void TransiteDlg::finish(bool overlay)
{
    m_done = true;
    if (QAction* trans = m_ctx.action(QStringLiteral("Flg_Trans")))
        trans->setChecked(overlay);
    if (!overlay)
        emit chartEvents().displayChanged();
    close();
}

void TransiteDlg::BtnAktuell_Action()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TransitOverlay::fromNow(overlayClock()());
    QApplication::restoreOverrideCursor();
    finish(ok);
}

void TransiteDlg::BtnDatum_Action()
{
    bool errFlg = false;
    if (!Module1::CheckDatum(TrDatum->text(), errFlg)) {
        setDateColour(true);
        TrDatum->setFocus();
        return;
    }
    setDateColour(false);
    QString normalised;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TransitOverlay::fromDate(TrDatum->text(), GebZeit->text(), &normalised);
    QApplication::restoreOverrideCursor();
    if (!normalised.isEmpty())
        TrDatum->setText(normalised);
    finish(ok);
}

void TransiteDlg::BtnHoroskop_Action()
{
    TransitOverlay::awaitStoredChart();
    m_done = true;
    close();
    // The overlay comes when the list loads a row (TransitsUi opens it).
    emit awaitingStoredChart();
}

void TransiteDlg::BtnCancel_Action()
{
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
        TransitOverlay::cancel();
        m_done = true;
        if (QAction* trans = m_ctx.action(QStringLiteral("Flg_Trans")))
            trans->setChecked(false);
    }
    AppWindow::closeEvent(event);
}
