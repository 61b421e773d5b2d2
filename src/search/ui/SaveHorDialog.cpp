#include "search/ui/SaveHorDialog.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DisplayDatabaseError.h"
#include "db/HoroskopRecord.h"
#include "search/ui/SucheHoroskop.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kWidth = 329;
constexpr int kHeight = 201;
const QString kWindowKey = QStringLiteral("Horoskop sichern");

}

SaveHorDialog::SaveHorDialog(AppContext& ctx)
    : AppWindow(WindowSlot::SaveHorDialog, kWindowKey)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("SaveHorDialog"));
    setWindowTitle(QStringLiteral("Horoskop(Kommentar) speichern..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setCentredWhenNew(true);
    setDialogKeys(true);
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);
    setFixedSize(kWidth, kHeight);
    buildControls();
    if (!EditHorNr_Open()) {
        // Nothing to propose: the dialog closes as soon as it is shown.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void SaveHorDialog::buildControls()
{
    using namespace FormAnchor;
    using K = FormKind;
    auto* form = new DesignForm(centralWidget(), QSize(kWidth, kHeight));
    auto* group = form->add<QGroupBox>({"GroupBox1", K::GroupBox, QStringLiteral("Horoskop speichern unter ..."),
        {38, 22, 253, 127}, Left | Top, 0, true});
    // The group's controls, in window coordinates.
    auto* inGroup = new DesignForm(group, group->size(), QPoint(38, 22));
    auto* label1 = inGroup->add<QLabel>({"Label1", K::Label, QStringLiteral("letzte HorNr :"), {63, 59, 108, 20}});
    m_HorNrTxt = inGroup->add<QLabel>({"HorNrTxt", K::Label, {}, {183, 59, 65, 20}});
    m_NeueNr = inGroup->add<QPushButton>({"NeueNr", K::Button, QStringLiteral("Neue Nr"), {180, 82, 80, 20}});
    auto* label2 = inGroup->add<QLabel>({"Label2", K::Label, QStringLiteral("speichern unter :"), {64, 111, 107, 20}});
    m_EditHorNr = inGroup->add<QLineEdit>({"EditHorNr", K::LineEdit, {}, {180, 111, 80, 20}});
    m_BtnSpeichern
        = form->add<QPushButton>({"BtnSpeichern", K::Button, QStringLiteral("Speichern"), {210, 161, 80, 20}});
    m_BtnCancel = form->add<QPushButton>({"BtnCancel", K::Button, QStringLiteral("Abbruch"), {120, 161, 80, 20}});
    // The title alone is bold; its controls keep the plain font.
    QFont plain = font();
    plain.setBold(false);
    for (QWidget* w : inGroup->controls())
        w->setFont(plain);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inGroup->relayout();
    m_NeueNr->setAutoDefault(false);
    m_BtnCancel->setAutoDefault(false);
    m_BtnSpeichern->setDefault(true);

    DesignForm::tabOrder({m_EditHorNr, m_NeueNr, m_BtnCancel, m_BtnSpeichern});
    m_EditHorNr->setFocus();

    connect(m_NeueNr, &QPushButton::clicked, this, &SaveHorDialog::NeueNr_Action);
    connect(m_BtnSpeichern, &QPushButton::clicked, this, &SaveHorDialog::BtnSpeichern_Action);
    connect(m_BtnCancel, &QPushButton::clicked, this, &SaveHorDialog::BtnCancel_Action);
}

bool SaveHorDialog::EditHorNr_Open()
{
    const std::optional<qint64> highest = Datenbank::maxHRecNr(Datenbank::DuvirOV());
    if (!highest) {
        MessageSink::show(QStringLiteral("Die höchste HorRecNr konnte nicht ermittelt werden") + Module1::EOL()
                + QStringLiteral("Bitte in <Dateien bearbeiten...> prüfen, ob die Horoskoptabelle leer ist."),
            MessageSink::Kind::Error);
        return false;
    }
    m_lastHrecNr = *highest;
    m_HorNrTxt->setText(m_lastHrecNr > 0 ? QString::number(m_lastHrecNr) : QString());
    const qint64 own = m1().entry.HorRecNr;
    m_EditHorNr->setText(QString::number(own != 0 ? own : m_lastHrecNr + 1));
    m_EditHorNr->selectAll();
    return true;
}

void SaveHorDialog::NeueNr_Action()
{
    ++m_lastHrecNr;
    m_EditHorNr->setText(QString::number(m_lastHrecNr));
}

bool SaveHorDialog::BtnSpeichern_Action()
{
    ChartState& s = m1();
    const qint64 nr = TextHelpers::leadingInt(m_EditHorNr->text());
    if (nr <= 0) {
        MessageSink::show(QStringLiteral("Bitte eine HorNr größer als 0 eingeben."));
        m_EditHorNr->setFocus();
        m_EditHorNr->selectAll();
        return false;
    }
    const std::optional<QString> question = overwriteQuestion(nr);
    if (!question)
        return false;
    // Another person's row, another chart's number or one that several rows
    // share is overwritten only when the user says so: Return and closing the
    // box cancel.
    if (!question->isEmpty()) {
        const int answer = MessageSink::ask(
            *question, {QStringLiteral("Überschreiben"), QStringLiteral("Neue Nummer"), QStringLiteral("Abbruch")},
            QString(), MessageSink::keep(2));
        if (answer == 1) {
            proposeFreeNumber();
            return false;
        }
        if (answer != 0) {
            m_EditHorNr->setFocus();
            return false;
        }
    }
    // The write reports its failure and rolls back; the chart keeps its number.
    if (!Datenbank::SaveHorRecord1(nr))
        return false;
    s.entry.HorRecNr = nr;
    // The list reads its rows while the event loop turns: this dialog may
    // close meanwhile (and the list too, which guards itself).
    bool open = true;
    if (auto* list = m_windows.find<SucheHoroskop>(WindowSlot::SucheHoroskop))
        open = outliveWait([list] { list->refill(); });
    s.mode.Flg_Komment = !s.entry.Eing[EingField::Kommentar].isEmpty();
    // The chart window shows or hides its comment marker.
    emit chartEvents().displayChanged();
    if (open)
        done(1);
    return true;
}

std::optional<QString> SaveHorDialog::overwriteQuestion(qint64 nr)
{
    SqlConnection& db = Datenbank::DuvirOV();
    const auto holders = Datenbank::namesOfHRecNr(db, nr);
    if (!holders) {
        Module1::DisplayDatabaseError(db, false);
        return std::nullopt;
    }
    const ChartState& s = m1();
    const QString& vorName = s.entry.Eing[EingField::VorName];
    const QString& nachName = s.entry.Eing[EingField::NachName];
    QStringList others;
    for (const Datenbank::StoredNames& h : *holders) {
        const QString quoted = QStringLiteral("„") + h.display() + QStringLiteral("“");
        if (!h.samePerson(vorName, nachName) && !others.contains(quoted))
            others << quoted;
    }
    const QString number = QString::number(nr);
    if (!others.isEmpty())
        return QStringLiteral("Die HorNr ") + number + QStringLiteral(" gehört ") + others.join(QStringLiteral(", "))
            + QStringLiteral(". Überschreiben?");
    if (!holders->isEmpty() && (nr != s.entry.HorRecNr || holders->size() > 1))
        return QStringLiteral("Die HorNr ") + number + QStringLiteral(" ist schon vergeben (")
            + QString::number(holders->size()) + QStringLiteral(" Records). Überschreiben?");
    return QString();
}

void SaveHorDialog::proposeFreeNumber()
{
    SqlConnection& db = Datenbank::DuvirOV();
    const std::optional<qint64> highest = Datenbank::maxHRecNr(db);
    if (!highest) {
        Module1::DisplayDatabaseError(db, false);
        return;
    }
    m_lastHrecNr = *highest + 1;
    m_EditHorNr->setText(QString::number(m_lastHrecNr));
    m_EditHorNr->setFocus();
    m_EditHorNr->selectAll();
}

void SaveHorDialog::BtnCancel_Action()
{
    ChartState& s = m1();
    if (s.windows.isOpen(WindowSlot::Kommentar)) {
        s.mode.Flg_Komment = !s.entry.Eing[EingField::Kommentar].isEmpty();
        // The comment window may be closing already (its close asked for this
        // dialog): closed once its close is done, only when it is still open.
        const QPointer<QObject> comment = s.windows.Fenster[WindowSlot::Kommentar];
        QTimer::singleShot(0, &chartEvents(), [comment] {
            if (comment && m1().windows.Fenster[WindowSlot::Kommentar] == comment)
                if (auto* w = qobject_cast<QWidget*>(comment.data()))
                    w->close();
        });
    }
    done(0);
}

void SaveHorDialog::escapePressed()
{
    BtnCancel_Action();
}
