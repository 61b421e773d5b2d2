#include "search/ui/SaveHorDialog.h"

#include "app/AppContext.h"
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
    QWidget* c = centralWidget();
    auto* group = new QGroupBox(QStringLiteral("Horoskop speichern unter ..."), c);
    group->setObjectName(QStringLiteral("GroupBox1"));
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    group->setGeometry(38, 22, 253, 127);
    // The title alone is bold; its controls keep the plain font.
    QFont plain = font();
    plain.setBold(false);

    auto* label1 = new QLabel(QStringLiteral("letzte HorNr :"), group);
    label1->setFont(plain);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1->setGeometry(63 - 38, 59 - 22, 108, 20);
    m_HorNrTxt = new QLabel(group);
    m_HorNrTxt->setObjectName(QStringLiteral("HorNrTxt"));
    m_HorNrTxt->setFont(plain);
    m_HorNrTxt->setGeometry(183 - 38, 59 - 22, 65, 20);
    m_NeueNr = new QPushButton(QStringLiteral("Neue Nr"), group);
    m_NeueNr->setObjectName(QStringLiteral("NeueNr"));
    m_NeueNr->setFont(plain);
    m_NeueNr->setAutoDefault(false);
    m_NeueNr->setGeometry(180 - 38, 82 - 22, 80, 20);
    auto* label2 = new QLabel(QStringLiteral("speichern unter :"), group);
    label2->setFont(plain);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label2->setGeometry(64 - 38, 111 - 22, 107, 20);
    m_EditHorNr = new QLineEdit(group);
    m_EditHorNr->setObjectName(QStringLiteral("EditHorNr"));
    m_EditHorNr->setFont(plain);
    m_EditHorNr->setGeometry(180 - 38, 111 - 22, 80, 20);

    m_BtnSpeichern = new QPushButton(QStringLiteral("Speichern"), c);
    m_BtnSpeichern->setObjectName(QStringLiteral("BtnSpeichern"));
    m_BtnSpeichern->setGeometry(210, 161, 80, 20);
    m_BtnSpeichern->setDefault(true);
    m_BtnCancel = new QPushButton(QStringLiteral("Abbruch"), c);
    m_BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_BtnCancel->setAutoDefault(false);
    m_BtnCancel->setGeometry(120, 161, 80, 20);

    setTabOrder(m_EditHorNr, m_NeueNr);
    setTabOrder(m_NeueNr, m_BtnCancel);
    setTabOrder(m_BtnCancel, m_BtnSpeichern);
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
    // share is overwritten only when the user says so.
    if (!question->isEmpty()) {
        const int answer = MessageSink::ask(*question,
            {QStringLiteral("Überschreiben"), QStringLiteral("Neue Nummer"), QStringLiteral("Abbruch")});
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
    if (auto* list = m_windows.find<SucheHoroskop>(WindowSlot::SucheHoroskop))
        list->refill();
    s.mode.Flg_Komment = !s.entry.Eing[EingField::Kommentar].isEmpty();
    // The chart window shows or hides its comment marker.
    emit chartEvents().displayChanged();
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
