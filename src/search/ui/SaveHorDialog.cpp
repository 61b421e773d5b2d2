#include "search/ui/SaveHorDialog.h"

#include "app/AppContext.h"
#include "app/QuitSequence.h"
#include "app/ui/ChartCompanions.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/BirthEntry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/HoroskopRecord.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"
#include "search/ui/SucheHoroskop.h"
#include "text/CommentHeader.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

SaveHorDialog::Read SaveHorDialog::readByNumber(
    const QString& info, const std::function<bool(SqlConnection&)>& read, QString& error)
{
    const auto attempt = [&](SqlConnection& db) {
        const bool ok = read(db);
        if (!ok)
            error = Module1::readFailureText(db);
        return ok;
    };
    SqlConnection& db = Datenbank::DuvirOV();
    if (!db.isOpen() || DbSchema::hasHoroskopeNumberIndex(db))
        return attempt(db) ? Read::Done : Read::Failed;
    // The dialog outlives the read: closed meanwhile (the event loop turns),
    // it is deleted once the read has returned.
    const bool wasOpen = isOpen();
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    SqlStop stop;
    bool ok = false;
    const bool done = ReadAside::run(
        db, info, [&](SqlConnection& reader, const std::atomic<bool>&) { ok = attempt(reader); }, stop);
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    if (wasOpen && !isOpen()) {
        if (deleteOnClose)
            deleteLater();
        return Read::Cut;
    }
    if (!done)
        return Read::Cut;
    return ok ? Read::Done : Read::Failed;
}

SaveHorDialog::Read SaveHorDialog::readHighest(std::optional<qint64>& highest, QString& error, bool* held)
{
    return readByNumber(
        QStringLiteral("Die höchste HorNr wird gesucht."),
        [&highest, held](SqlConnection& db) {
            highest = Datenbank::maxHRecNr(db);
            if (held)
                *held = !highest && Datenbank::heldByOtherProgram(db.errorCode());
            return highest.has_value();
        },
        error);
}

bool SaveHorDialog::EditHorNr_Open()
{
    std::optional<qint64> highest;
    QString error;
    bool held = false;
    const Read read = readHighest(highest, error, &held);
    if (read == Read::Cut)
        return false;
    if (held) {
        // Not a table to check: another program holds the database.
        MessageSink::show(error, MessageSink::Kind::Error);
        return false;
    }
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
        const int answer = MessageSink::ask(*question,
            {QStringLiteral("Überschreiben"), QStringLiteral("Neue Nummer"), QStringLiteral("Abbruch")}, QString(),
            MessageSink::keep(2));
        if (answer == 1) {
            proposeFreeNumber();
            return false;
        }
        if (answer != 0) {
            m_EditHorNr->setFocus();
            return false;
        }
    }
    // The quit stores the chart the comment's words belong to, never a moment
    // the time step has not had confirmed: the step's "Abbruch" first puts
    // back the moment chosen last, which is the one the row holds when the
    // chart was stored during the steps. "Sichern" of the user stores the
    // chart shown.
    if (QuitSequence::closingWindows()) {
        auto* step = dynamic_cast<TimeStepControl*>(m_windows.find(WindowSlot::Stepping1));
        if (step && !step->BtnClose_Action())
            return false;
    }
    // A comment header the program made names the moment the user chose
    // before; stored at another one (during a time step), it names the moment
    // the row holds. Words typed, and a header the user changed, stay.
    QString& comment = s.entry.Eing[EingField::Kommentar];
    const QString commentBefore = comment;
    if (const std::optional<QString> renewed
        = CommentHeader::renewed(comment, BirthEntry::chosenRecord(s), s.entry.Eing))
        comment = *renewed;
    // The write reports its failure and rolls back; the chart keeps its number
    // and its comment.
    if (!Datenbank::SaveHorRecord1(nr, m_holders)) {
        comment = commentBefore;
        return false;
    }
    BirthEntry::ownNumber(s, nr);
    // The windows that hold IDs of stored horoscopes hear of the row and read
    // their rows again once this save has returned; the save does not wait
    // for them.
    emit chartEvents().storedChartsChanged();
    if (auto* list = m_windows.find<SucheHoroskop>(WindowSlot::SucheHoroskop))
        list->refillSoon();
    s.mode.Flg_Komment = !s.entry.Eing[EingField::Kommentar].isEmpty();
    // The chart window shows or hides its comment marker.
    emit chartEvents().displayChanged();
    done(1);
    return true;
}

std::optional<QString> SaveHorDialog::overwriteQuestion(qint64 nr)
{
    std::optional<QList<Datenbank::StoredNames>> holders;
    QString error;
    const Read read = readByNumber(
        QStringLiteral("Die Horoskope unter der HorNr werden gesucht."),
        [&holders, nr](SqlConnection& db) {
            holders = Datenbank::namesOfHRecNr(db, nr);
            return holders.has_value();
        },
        error);
    if (read == Read::Failed)
        MessageSink::show(error, MessageSink::Kind::Error);
    if (read != Read::Done)
        return std::nullopt;
    // Read without the index: the write finds these rows by ID.
    m_holders.reset();
    if (!DbSchema::hasHoroskopeNumberIndex(Datenbank::DuvirOV()))
        m_holders = holders;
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
    std::optional<qint64> highest;
    QString error;
    const Read read = readHighest(highest, error);
    if (read == Read::Failed)
        MessageSink::show(error, MessageSink::Kind::Error);
    if (read != Read::Done)
        return;
    m_lastHrecNr = *highest + 1;
    m_EditHorNr->setText(QString::number(m_lastHrecNr));
    m_EditHorNr->setFocus();
    m_EditHorNr->selectAll();
}

void SaveHorDialog::BtnCancel_Action()
{
    ChartState& s = m1();
    // The comment window stays with its words (one whose close asked for this
    // dialog stays open too): the save is off, not the comment, and the next
    // close or quit asks again for words not stored.
    if (s.windows.isOpen(WindowSlot::Kommentar))
        s.mode.Flg_Komment = !s.entry.Eing[EingField::Kommentar].isEmpty();
    done(0);
}

void SaveHorDialog::escapePressed()
{
    BtnCancel_Action();
}
