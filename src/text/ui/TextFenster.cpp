#include "text/ui/TextFenster.h"

#include "app/AppContext.h"
#include "app/FileTypes1.h"
#include "app/QuitSequence.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuBarModel.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/PrintBackend.h"
#include "app/ui/WindowRegistry.h"
#include "core/BirthEntry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "core/ui/SpellCheck.h"
#include "text/CommentHeader.h"
#include "text/LongLines.h"
#include "text/PageFormat.h"
#include "text/RtfReader.h"
#include "text/RtfTextDocument.h"
#include "text/TextCodec.h"
#include "text/TextFiles.h"
#include "text/TextTemplates.h"
#include "text/ui/TextFindenFenster.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

const QString kFileTitle = QStringLiteral("{AppName}: Textfenster");
// The A with diaeresis is written as A and the combining diaeresis.
const QString kAskSave = QStringLiteral("A\u0308nderungen vor dem Schließen der Datei sichern?");
const QString kAskSaveExplanation = QStringLiteral("Wenn Sie nicht sichern, gehen die A\u0308nderungen verloren.");

// The comment window's title: the record its words go to.
QString commentTitle(qint64 recordNumber)
{
    return QStringLiteral("Kommentar zu HorRecNr= ") + QString::number(recordNumber);
}

// Characters put into the text area between two turns of the event loop.
constexpr qsizetype kFillStep = 64 * 1024;
// Files up to this many bytes get their spelling checked.
constexpr qint64 kSpellCheckLimit = 512 * 1024;

constexpr int kDesignWidth = 768;
constexpr int kDesignHeight = 542;
constexpr int kStagger = 22;

// Text windows, the one the user was in last at the front.
QList<QPointer<TextFenster>>& activationOrder()
{
    static QList<QPointer<TextFenster>> order;
    return order;
}

void noteActive(TextFenster* window)
{
    QList<QPointer<TextFenster>>& order = activationOrder();
    order.removeIf([window](const QPointer<TextFenster>& w) { return !w || w == window; });
    order.prepend(window);
}

QPointer<TextFenster>& lastFileWindow()
{
    static QPointer<TextFenster> last;
    return last;
}

void setItemEnabled(const QString& name, bool on)
{
    if (QAction* a = Menueleiste2().action(name))
        a->setEnabled(on);
}

void setCommentMark(bool on)
{
    if (QAction* a = MenuRegistry::instance().action(QStringLiteral("ExtrasKommentar")))
        a->setChecked(on);
}

// "12" for 12 points, "12.5" for 12.5.
QString sizeText(double points)
{
    return QString::number(points, 'g', 6);
}

int& progressDelay()
{
    static int ms = LongWork::kShowAfterMs;
    return ms;
}

}

// --- Textfeld ------------------------------------------------------------

Textfeld::Textfeld(TextFenster* window, QWidget* parent)
    : QTextEdit(parent)
    , m_window(window)
{
}

bool Textfeld::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasUrls() || QTextEdit::canInsertFromMimeData(source);
}

void Textfeld::insertFromMimeData(const QMimeData* source)
{
    if (source->hasUrls()) {
        m_window->dropFiles(source->urls());
        return;
    }
    const int from = textCursor().selectionStart();
    if (source->hasFormat(QLatin1String(kStyledMimeType))) {
        // A copy of this program's text areas: hidden text included.
        QTextCursor cursor = textCursor();
        RtfTextDocument::insert(
            cursor, RtfReader::read(QString::fromUtf8(source->data(QLatin1String(kStyledMimeType)))));
        setTextCursor(cursor);
    } else {
        QTextEdit::insertFromMimeData(source);
    }
    QTextCursor after = textCursor();
    LongLines::endJoins(after, from, after.position());
}

QMimeData* Textfeld::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    // Hidden text is an object that HTML does not carry: such a copy also
    // goes as RTF, and its plain text leaves the objects out.
    const bool hidden = selection.selectedText().contains(QChar::ObjectReplacementCharacter);
    if (!hidden && !LongLines::joinsIn(selection))
        return QTextEdit::createMimeDataFromSelection();
    QTextDocument copy;
    copy.setDefaultFont(document()->defaultFont());
    QTextCursor(&copy).insertFragment(selection.selection());
    LongLines::join(copy);
    auto* data = new QMimeData;
    data->setHtml(copy.toHtml());
    data->setText(LongLines::plainText(copy));
    if (hidden)
        data->setData(QLatin1String(kStyledMimeType), RtfTextDocument::toRtf(copy).toUtf8());
    return data;
}

void Textfeld::layOutUpTo(int position)
{
    QTextDocument* document = this->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    const auto laidOut = [document](int number) {
        const QTextBlock b = document->findBlockByNumber(number);
        return b.layout() && b.layout()->lineCount() > 0;
    };
    // Qt lays the text out from the start: the blocks laid out are a prefix.
    int next = 0;
    for (int high = document->blockCount(); next < high;) {
        const int middle = (next + high) / 2;
        if (laidOut(middle))
            next = middle + 1;
        else
            high = middle;
    }
    const QPointer<Textfeld> alive(this);
    QElapsedTimer turn;
    turn.start();
    for (QTextBlock b = document->findBlockByNumber(next); b.isValid() && b.position() <= position;
         b = document->findBlockByNumber(++next)) {
        layout->blockBoundingRect(b);
        if (turn.elapsed() >= 50) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!alive)
                return;
            turn.restart();
        }
    }
}

void Textfeld::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->matches(QKeySequence::SelectEndOfDocument)
        || event->matches(QKeySequence::SelectAll))
        layOutUpTo(document()->characterCount());
    const int from = textCursor().selectionStart();
    QTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QTextCursor after = textCursor();
        LongLines::endJoins(after, from, after.position());
    }
}

void Textfeld::mousePressEvent(QMouseEvent* event)
{
    emit pressed();
    QTextEdit::mousePressEvent(event);
}

// --- ColourBox -----------------------------------------------------------

void ColourBox::setColour(const QColor& colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

void ColourBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.fillRect(1, 1, width() - 2, height() - 2, m_colour);
}

void ColourBox::mousePressEvent(QMouseEvent*)
{
    emit pressed();
}

// --- TextFenster ---------------------------------------------------------

TextFenster::TextFenster(AppContext& ctx, bool commentMode, QWidget* parent)
    : AppWindow(commentMode ? WindowSlot::Kommentar : WindowSlot::TextFenster,
        commentMode ? QStringLiteral("HorKommentar") : QStringLiteral("Textfenster"), parent)
    , m_ctx(ctx)
    , m_comment(commentMode)
{
    setObjectName(QStringLiteral("TextFenster"));
    setWindowTitle(kFileTitle);
    setCentredOnChartWhenNew(true);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    buildControls();
    showMenuBar(Menueleiste2());
    setMinimumSize(300, 400);
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    if (m_comment) {
        connect(&chartEvents(), &ChartEvents::chartLeaving, this, &TextFenster::closeBeforeChartLeaves);
        connect(&chartEvents(), &ChartEvents::windowOpened, this, [this](int slot) {
            if (slot == WindowSlot::SaveHorDialog)
                followSaveDialog();
        });
    }
}

TextFenster::~TextFenster()
{
    // The text area and the tools are destroyed after this part of the
    // window: what they signal on their way out must not reach it.
    const QList<QObject*> parts = findChildren<QObject*>();
    for (QObject* part : parts) {
        part->blockSignals(true);
        disconnect(part, nullptr, this, nullptr);
    }
}

const QStringList& TextFenster::fontSizes()
{
    static const QStringList sizes = {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16"),
        QStringLiteral("18"), QStringLiteral("22"), QStringLiteral("26"), QStringLiteral("30"), QStringLiteral("36")};
    return sizes;
}

void TextFenster::buildControls()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    // The text area grows with the window; the push buttons keep their
    // distance to the lower right corner.
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(kDesignWidth, kDesignHeight));
    form->add({
        {"Schriftmenue", FormKind::ComboBox, QString(), {12, 11, 156, 21}, Left | Top, 11},
        {"Label3", FormKind::Label, QStringLiteral("Schrift"), {68, 32, 45, 16}, Left | Top, 10},
        {"Groessemenue", FormKind::ComboBox, QString(), {180, 11, 49, 21}, Left | Top, 11},
        {"Label1", FormKind::Label, QStringLiteral("Größe"), {180, 32, 43, 16}, Left | Top, 10},
        {"BtnFett", FormKind::ToolButton, QStringLiteral("F"), {237, 11, 18, 18}, Left | Top, 10, true},
        {"BtnKursiv", FormKind::ToolButton, QStringLiteral("K"), {256, 11, 18, 18}, Left | Top, 10},
        {"BtnUnterstrichen", FormKind::ToolButton, QStringLiteral("U"), {276, 11, 18, 18}, Left | Top, 10},
        {"Label4", FormKind::Label, QStringLiteral("TextStil"), {237, 32, 57, 16}, Left | Top, 10},
        {"Label2", FormKind::Label, QStringLiteral("Farbe"), {301, 32, 43, 16}, Left | Top, 10},
        {"Vorlagen0", FormKind::ComboBox, QString(), {357, 11, 89, 21}, Left | Top, 10},
        // Wider than the design's 52 points: the label's face is wider than the design's.
        {"Label5", FormKind::Label, QStringLiteral("TextModule"), {361, 32, 80, 14}, Left | Top, 9},
        {"BtnCancel", FormKind::Button, QStringLiteral("Abbruch"), {500, 521, 70, 18}, Right | Bottom, 10},
        {"BtnDruck", FormKind::Button, QStringLiteral("Drucken"), {582, 521, 70, 18}, Right | Bottom, 10},
        {"BtnOk", FormKind::Button, QStringLiteral("speichern"), {664, 521, 70, 18}, Right | Bottom, 10},
    });
    for (const char16_t* name : {u"Label1", u"Label2", u"Label3", u"Label4", u"Label5"})
        form->get<QLabel>(name)->setAlignment(Qt::AlignCenter);

    m_Schriftmenue = form->get<QComboBox>(u"Schriftmenue");
    m_Schriftmenue->addItems(QFontDatabase::families());
    QFont popupFont = m_Schriftmenue->font();
    popupFont.setFamily(QStringLiteral("Lucida Grande"));
    m_Schriftmenue->setFont(popupFont);
    m_Groessemenue = form->get<QComboBox>(u"Groessemenue");
    m_Groessemenue->addItems(fontSizes());

    m_BtnFett = form->get<QToolButton>(u"BtnFett");
    m_BtnKursiv = form->get<QToolButton>(u"BtnKursiv");
    m_BtnUnterstrichen = form->get<QToolButton>(u"BtnUnterstrichen");
    for (QToolButton* b : {m_BtnFett, m_BtnKursiv, m_BtnUnterstrichen}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    QFont italic = m_BtnKursiv->font();
    italic.setItalic(true);
    m_BtnKursiv->setFont(italic);
    QFont underline = m_BtnUnterstrichen->font();
    underline.setUnderline(true);
    m_BtnUnterstrichen->setFont(underline);

    m_BtnFarbe = form->place(new ColourBox(area), {314, 11, 18, 18}, Left | Top, "BtnFarbe");
    m_BtnFarbe->setFocusPolicy(Qt::StrongFocus);

    // The text modules: the templates of the folder as it is now; a window
    // made later lists what was added since.
    m_Vorlagen0 = form->get<QComboBox>(u"Vorlagen0");
    m_templateFolder
        = TextTemplates::subFolder(TextTemplates::interpretationFolder(m1().paths.PfadAstroTexte,
                                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
            QStringLiteral("Vorlagen"));
    m_Vorlagen0->addItems(TextTemplates::templateNames(m_templateFolder));
    m_Vorlagen0->setCurrentIndex(-1);
    m_Vorlagen0->setEnabled(m_Vorlagen0->count() > 0);

    m_text = form->place(new Textfeld(this, area), {0, 48, 762, 465}, Left | Top | Right | Bottom, "Textfeld");
    m_text->setAcceptRichText(true);
    m_text->setTabChangesFocus(false);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setFrameShape(QFrame::Box);
    m_text->setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont textFont(QStringLiteral("New Helvetica"));
    textFont.setPointSize(12);
    m_text->document()->setDefaultFont(textFont);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(QRgb(m1().colors.ColorTextfeld)));
    pal.setColor(QPalette::Text, Qt::black);
    m_text->setPalette(pal);
    m_spell = new SpellCheck(m_text);

    m_BtnCancel = form->get<QPushButton>(u"BtnCancel");
    m_BtnDruck = form->get<QPushButton>(u"BtnDruck");
    m_BtnOk = form->get<QPushButton>(u"BtnOk");
    for (QPushButton* b : {m_BtnCancel, m_BtnDruck, m_BtnOk}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(m_text, &QTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_stored = false;
        setChanged(true);
    });
    connect(m_text, &QTextEdit::cursorPositionChanged, this, &TextFenster::syncTools);
    connect(m_text, &QTextEdit::currentCharFormatChanged, this, &TextFenster::syncTools);
    connect(m_text, &Textfeld::pressed, this, [this] {
        m_textColour = m_text->palette().color(QPalette::Text);
        m_BtnFarbe->update();
    });
    connect(m_Schriftmenue, &QComboBox::textActivated, this, &TextFenster::Schriftmenue_Change);
    connect(m_Groessemenue, &QComboBox::activated, this, &TextFenster::Groessemenue_Change);
    connect(m_Vorlagen0, &QComboBox::textActivated, this, &TextFenster::Vorlagen0_Change);
    connect(m_BtnFett, &QToolButton::clicked, this, &TextFenster::BtnFett_Action);
    connect(m_BtnKursiv, &QToolButton::clicked, this, &TextFenster::BtnKursiv_Action);
    connect(m_BtnUnterstrichen, &QToolButton::clicked, this, &TextFenster::BtnUnterstrichen_Action);
    connect(m_BtnFarbe, &ColourBox::pressed, this, &TextFenster::BtnFarbe_MouseDown);
    connect(m_BtnCancel, &QPushButton::clicked, this, &TextFenster::BtnCancel_Action);
    connect(m_BtnOk, &QPushButton::clicked, this, &TextFenster::BtnOk_Action);
    connect(m_BtnDruck, &QPushButton::clicked, this, &TextFenster::BtnDruck_Action);

    DesignForm::tabOrder(
        {m_Schriftmenue, m_Groessemenue, m_BtnFarbe, m_Vorlagen0, m_text, m_BtnCancel, m_BtnDruck, m_BtnOk});

    m_text->setFocus();
    syncTools();
}

TextFenster* TextFenster::lastActive()
{
    for (const QPointer<TextFenster>& w : std::as_const(activationOrder()))
        if (w && w->isOpen())
            return w;
    return nullptr;
}

void TextFenster::changeEvent(QEvent* event)
{
    AppWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        noteActive(this);
}

void TextFenster::showEvent(QShowEvent* event)
{
    const bool first = !isOpen();
    AppWindow::showEvent(event);
    if (first)
        noteActive(this);
    if (!first || m_comment)
        return;
    // File windows open staggered below and right of the previous one.
    QPointer<TextFenster>& last = lastFileWindow();
    if (last && last != this && last->isOpen() && last->isVisible())
        move(last->pos() + QPoint(kStagger, kStagger));
    last = this;
}

void TextFenster::setChanged(bool on)
{
    if (m_changed == on)
        return;
    m_changed = on;
    // Shortcuts do not open a menu first: the items follow at once.
    MenuDispatcher::instance().updateMenuItems();
}

void TextFenster::loadDocument(const QString& text, bool asRtf)
{
    m_loading = true;
    if (asRtf)
        RtfTextDocument::setRtf(*m_text->document(), text);
    else
        m_text->setPlainText(text);
    m_text->document()->clearUndoRedoStacks();
    m_loading = false;
    syncTools();
}

// --- comment mode --------------------------------------------------------

void TextFenster::TextFensterModus(bool commentMode, qint64 recordNumber)
{
    if (!commentMode || !m_comment)
        return;
    ChartState& s = m1();
    // A file's record in the birth-data window brings its own comment; the
    // chart's comment mode is the chart's.
    const BirthEntry::CommentOwner owner = BirthEntry::commentOwner(s);
    if (owner.copy == 0)
        s.mode.Flg_Komment = true;
    setCommentMark(true);
    // Asked again while the comment is being edited (the comment command on
    // the open window): the edits stay with the record they were typed for,
    // under its title (its number may have come from a save meanwhile).
    if (m_commentLoaded && m_changed) {
        if (owner == m_owner)
            setWindowTitle(commentTitle(recordNumber));
        return;
    }
    setWindowTitle(commentTitle(recordNumber));
    m_owner = owner;
    m_commentBefore.reset();
    EntryState& entry = BirthEntry::commentEntry(s);
    QString& comment = entry.Eing[size_t(EingField::Kommentar)];
    // The header names the moment the user chose, not one a time step shows
    // meanwhile: the one the chart's row holds, and the quit's save stores.
    if (!BirthEntry::commentFromAaf(s) && TextCodec::TestRtfEmpty(comment))
        comment = CommentHeader::forEntry(owner.copy == 0 ? BirthEntry::chosenRecord(s) : entry.Eing);
    m_styled = TextCodec::isRtf(comment);
    loadDocument(comment, m_styled);
    m_commentLoaded = true;
    setChanged(false);
    QTextCursor end = m_text->textCursor();
    end.movePosition(QTextCursor::End);
    m_text->setTextCursor(end);
}

QString TextFenster::commentText() const
{
    return m_styled ? RtfTextDocument::toRtf(*m_text->document()) : LongLines::plainText(*m_text->document());
}

bool TextFenster::commitComment()
{
    // Into the record the text was loaded from, never into one the chart or
    // the birth-data window holds by now.
    ChartState& s = m1();
    EntryState* entry = BirthEntry::ownedEntry(s, m_owner);
    if (!entry)
        return false;
    QString& comment = entry->Eing[size_t(EingField::Kommentar)];
    if (entry == &s.entry && !m_commentBefore)
        m_commentBefore = comment;
    comment = commentText();
    if (m_changed && BirthEntry::ownedByOpenCopy(s, m_owner))
        s.draft.commentTyped = true;
    return true;
}

void TextFenster::openSaveDialog()
{
    if (!m_ctx.windows || !m_ctx.windows->isRegistered(WindowSlot::SaveHorDialog))
        return;
    m_ctx.windows->open(WindowSlot::SaveHorDialog);
}

void TextFenster::followSaveDialog()
{
    ChartState& s = m1();
    if (!isOpen() || BirthEntry::ownedEntry(s, m_owner) != &s.entry || !m_ctx.windows)
        return;
    const QPointer<AppWindow> dialog = m_ctx.windows->find(WindowSlot::SaveHorDialog);
    if (!dialog)
        return;
    // Whoever offers the dialog (this window, the chart window's "Sichern",
    // the quit), it stores the chart with the words typed here.
    if (m_changed)
        commitComment();
    // "Speichern" ends it with 1: the text as it stands is stored with the
    // chart. "Abbruch" and the close box leave it not stored.
    const EingRecord chosen = BirthEntry::chosenRecord(s);
    // The title names the record the words go to: a save under a new
    // number ("Neue Nr") moves them there.
    connect(dialog, &AppWindow::closed, this, [this, dialog, chosen] {
        if (!dialog || dialog->result() != 1)
            return;
        m_stored = true;
        m_commentBefore.reset();
        setWindowTitle(commentTitle(m1().entry.HorRecNr));
        showStoredHeader(chosen);
    });
}

void TextFenster::showStoredHeader(const EingRecord& chosen)
{
    // The save renewed the header of this text, made for the moment chosen
    // before: this window shows the text as stored, and a later save of its
    // words keeps that header.
    ChartState& s = m1();
    if (!isOpen() || BirthEntry::ownedEntry(s, m_owner) != &s.entry)
        return;
    const std::optional<QString> renewed = CommentHeader::renewed(commentText(), chosen, s.entry.Eing);
    if (!renewed || *renewed != s.entry.Eing[EingField::Kommentar])
        return;
    m_loading = true;
    CommentHeader::renew(*m_text->document(), chosen, s.entry.Eing);
    m_loading = false;
}

// --- closing -------------------------------------------------------------

bool TextFenster::askBeforeClose()
{
    m1().texts.textfeldtxt = LongLines::plainText(*m_text->document());
    if (!m_changed)
        return true;
    if (m_comment) {
        // Also an emptied comment goes back: the user deleted it on purpose.
        // The save dialog is not offered again for a text it stored.
        if (!commitComment() || m_stored)
            return true;
        // The comment of a file's record not computed yet stays with the
        // record in the birth-data window: there is no chart of it to store.
        // The quit would drop it with the record, and asks first.
        if (BirthEntry::ownedByOpenCopy(m1(), m_owner))
            return !QuitSequence::closingWindows() || BirthEntry::mayDropTypedComment(m1());
        // The close waits for the answer: "Abbruch" cancels it, and the
        // window stays with its words (so does the program, at the quit).
        return saveDialogAnswered();
    }
    const int answer = MessageSink::ask(kAskSave,
        {QStringLiteral("Sichern"), QStringLiteral("Abbrechen"), QStringLiteral("Nicht sichern")}, kAskSaveExplanation,
        {0, 1});
    if (answer == 1)
        return false;
    if (answer == 2)
        return true;
    QString start = m_file;
    if (m1().windows.Flg_Info && !m1().paths.PfadAstroTexte.isEmpty())
        start = QDir(m1().paths.PfadAstroTexte).filePath(QStringLiteral("Konstellationen"));
    // Closes only once the text is in a file.
    return DateiSichern(windowTitle(), true, start);
}

bool TextFenster::saveDialogAnswered()
{
    openSaveDialog();
    // Not stored: the window stays with its words, and the next close offers
    // the dialog again, as an unsaved text window asks again.
    return waitForSaveDialog(m_ctx.windows);
}

bool TextFenster::waitForSaveDialog(WindowRegistry* windows)
{
    // The dialog stores the chart the words were typed for: no timer moves
    // the chart meanwhile.
    QPointer<AppWindow> dialog = windows ? windows->find(WindowSlot::SaveHorDialog) : nullptr;
    if (!dialog || !dialog->isOpen())
        return true;
    const MessageSink::OnScreen waiting;
    dialog->waitClosed();
    // "Speichern" ends the dialog with 1; "Abbruch" and its close box with 0.
    return dialog && dialog->result() == 1;
}

void TextFenster::closeBeforeChartLeaves()
{
    ChartState& s = m1();
    if (!isOpen() || BirthEntry::ownedEntry(s, m_owner) != &s.entry)
        return;
    // Words not stored: the other chart comes once the save dialog has stored
    // them. Its "Abbruch" (or close box) keeps the chart, and this window
    // with its words, as the quit's does.
    if (m_changed && !m_stored) {
        commitComment();
        if (!saveDialogAnswered()) {
            chartEvents().keepChart();
            return;
        }
    }
    close();
}

void TextFenster::closeEvent(QCloseEvent* event)
{
    if (!isOpen()) {
        AppWindow::closeEvent(event);
        return;
    }
    if (!askBeforeClose()) {
        event->ignore();
        return;
    }
    if (m_comment)
        setCommentMark(false);
    AppWindow::closeEvent(event);
}

// --- files ---------------------------------------------------------------

TextFenster* TextFenster::fileToNewTextfenster(AppContext& ctx, const QString& path)
{
    auto* w = new TextFenster(ctx, false);
    if (!w->fTxtIntoTextfeld(path)) {
        // Made only for this file and never shown: no empty window stays.
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

bool TextFenster::fTxtIntoTextfeld(const QString& path)
{
    if (path.isEmpty()) {
        setChanged(false);
        return true;
    }
    const QFileInfo info(path);
    const QString type = FileTypes1::typeOf(path);
    const bool rtf = type == FileTypes1::Rtf().name;
    if (!rtf && type != FileTypes1::Text().name) {
        MessageSink::show(QStringLiteral("Die ausgewählte Datei ist keine txt- oder rtf-Datei."));
        setWindowTitle(info.fileName());
        setChanged(false);
        return true;
    }
    // Refused before anything of the window's text is touched.
    const QString refusal = TextFiles::sizeRefusal(path);
    if (!refusal.isEmpty()) {
        MessageSink::show(refusal, MessageSink::Kind::Warning);
        return false;
    }
    QTextDocument* document = m_text->document();
    m_loading = true;
    bool replaced = false;
    // The window's text goes only once the file's is there to take its place.
    const std::optional<bool> styled = insertFile(path, rtf, [&] {
        replaced = true;
        document->setUndoRedoEnabled(false);
        // Checking the spelling of a big text would hold the window up for long.
        if (info.size() > kSpellCheckLimit)
            m_spell->setDocument(nullptr);
        document->clear();
        return QTextCursor(document);
    });
    if (replaced) {
        document->setUndoRedoEnabled(true);
        // The caret at the start, as after any load: at the end it would
        // have the whole text laid out before the window shows.
        m_text->setTextCursor(QTextCursor(document));
    }
    m_loading = false;
    syncTools();
    if (!styled)
        return false;
    m_styled = *styled;
    setWindowTitle(info.fileName());
    m_file = path;
    setChanged(false);
    return true;
}

void TextFenster::setLoadProgressDelay(int ms)
{
    progressDelay() = ms;
}

std::optional<bool> TextFenster::insertFile(
    const QString& path, bool rtfType, const std::function<QTextCursor()>& place)
{
    const QString refusal = TextFiles::sizeRefusal(path);
    if (!refusal.isEmpty()) {
        MessageSink::show(refusal, MessageSink::Kind::Warning);
        return std::nullopt;
    }
    // What the reading thread hands over; it outlives this call after "Abbruch".
    struct Job {
        std::atomic<bool> cancel {false};
        std::atomic<qint64> bytesRead {0};
        std::optional<TextFiles::Content> content;
        QString error;
    };
    const auto job = std::make_shared<Job>();
    const qint64 size = std::max<qint64>(QFileInfo(path).size(), 1);
    QTextCursor at;
    int start = 0;

    LongWork::Wait wait(
        QStringLiteral("Textfenster"), QStringLiteral("„%1“ wird geladen.").arg(QFileInfo(path).fileName()));
    wait.onAbort([job] {
        job->cancel = true;
        return true;
    });
    wait.setShowAfterMs(progressDelay());
    QObject context;
    std::unique_ptr<RtfTextDocument::StepFill> fill;
    QTimer steps;
    steps.setInterval(0);
    // Reading is the first half of the bar, filling the document the second.
    const auto showProgress = [&] {
        const qint64 value = fill ? 500 + 500 * fill->inserted() / std::max<qsizetype>(fill->total(), 1)
                                  : 500 * job->bytesRead.load() / size;
        wait.setProgress(int(value), 1000);
    };
    QObject::connect(&steps, &QTimer::timeout, &context, [&] {
        const bool more = fill->step(kFillStep);

        showProgress();
        if (!more)
            wait.finish();
    });
    QTimer progress;
    progress.setInterval(100);
    QObject::connect(&progress, &QTimer::timeout, &context, showProgress);

    QThread* reader = QThread::create([job, path, rtfType] {
        const std::optional<QByteArray> bytes
            = TextFiles::readBytes(path, &job->error, TextFiles::kMaxFileSize, &job->cancel, &job->bytesRead);
        if (bytes && !job->cancel)
            job->content = TextFiles::decodeContent(*bytes, rtfType);
    });
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    QObject::connect(reader, &QThread::finished, &context, [&] {
        if (job->cancel)
            return;
        if (!job->content) {
            wait.finish();
            return;
        }
        at = place();
        start = at.position();
        if (job->content->rtf)
            fill = std::make_unique<RtfTextDocument::StepFill>(at, std::move(*job->content->rtf));
        else
            fill = std::make_unique<RtfTextDocument::StepFill>(at, std::move(job->content->plain));
        steps.start();
    });
    progress.start();
    reader->start();
    const bool done = wait.exec();
    steps.stop();
    progress.stop();
    if (!done) {
        // "Abbruch": what was put in so far goes again.
        if (fill) {
            QTextCursor inserted(at.document());
            inserted.setPosition(std::min(start, at.document()->characterCount() - 1));
            inserted.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            inserted.removeSelectedText();
        }
        return std::nullopt;
    }
    if (!job->content) {
        MessageSink::show(
            QStringLiteral("Die Datei konnte nicht gelesen werden: ") + job->error, MessageSink::Kind::Warning);
        return std::nullopt;
    }
    return job->content->styled;
}

void TextFenster::Opentxtfile()
{
    QString folder = m_file.isEmpty() ? QString() : QFileInfo(m_file).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filter = FileTypes1::Rtf().name + QLatin1Char(';') + FileTypes1::Text().name;
    FileChoice choice;
    choice.title = QStringLiteral("Text öffnen");
    choice.start = folder;
    // First every file the window opens, then RTF alone and plain text alone.
    choice.nameFilters = FileTypes1::dialogNameFiltersWithAll(filter, QStringLiteral("Alle Texte"));
    const QString path = m_ctx.dialogs.openFile(this, choice);
    if (path.isEmpty())
        return;
    fileToNewTextfenster(m_ctx, path);
}

void TextFenster::dropFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty()) {
        MessageSink::show(QStringLiteral("Das TextFile konnte nicht gefunden werden."));
        return;
    }
    for (const QString& path : std::as_const(files)) {
        const QString type = FileTypes1::typeOf(path);
        const bool rtf = type == FileTypes1::Rtf().name;
        if (!rtf && type != FileTypes1::Text().name)
            continue;
        // Both kinds go to the end, so nothing already there is lost.
        const auto atEnd = [this] {
            QTextCursor end(m_text->document());
            end.movePosition(QTextCursor::End);
            return end;
        };
        if (insertFile(path, rtf, atEnd))
            atEnd().insertBlock();
    }
    setChanged(true);
}

bool TextFenster::appendText(const QString& text)
{
    // Taken first: taking the spell check off marks the text as changed.
    const bool changedBefore = m_changed;
    const bool storedBefore = m_stored;
    QTextDocument* document = m_text->document();
    // A long list (a search's result list) is not spell checked, as a big file
    // is not: checking would hold the window up for long, and its rows of
    // names and numbers are no text to check.
    if (text.size() > kSpellCheckLimit)
        m_spell->setDocument(nullptr);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    if (text.size() <= kFillStep || !LongWork::Wait::canTurnEventLoop()) {
        LongLines::insertText(end, text);
        return true;
    }
    const int start = end.position();
    RtfTextDocument::StepFill fill(end, text);
    fill.setOneUndoStep(true);
    LongWork::Wait wait(QStringLiteral("Textfenster"), QStringLiteral("Die Liste wird eingefügt."));
    wait.setShowAfterMs(progressDelay());
    QObject context;
    QTimer steps;
    steps.setInterval(0);
    QObject::connect(&steps, &QTimer::timeout, &context, [&] {
        const bool more = fill.step(kFillStep);
        wait.setProgress(int(1000 * fill.inserted() / std::max<qsizetype>(fill.total(), 1)), 1000);
        if (!more)
            wait.finish();
    });
    steps.start();
    const bool done = wait.exec();
    steps.stop();
    if (!done) {
        // "Abbruch": what was put in so far goes again.
        QTextCursor inserted(document);
        inserted.setPosition(std::min(start, document->characterCount() - 1));
        inserted.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        inserted.removeSelectedText();
        setChanged(changedBefore);
        m_stored = storedBefore;
    }
    return done;
}

void TextFenster::Vorlagen0_Change(const QString& name)
{
    if (name.isEmpty())
        return;
    const QString path = QDir(m_templateFolder).filePath(name);
    const std::optional<QByteArray> bytes
        = m_templateFolder.isEmpty() || !QFileInfo(path).isFile() ? std::nullopt : TextFiles::readBytes(path);
    if (!bytes) {
        MessageSink::show(QStringLiteral("Fehler beim Einlesen des Textes."));
    } else {
        // The template goes to the end, an RTF template with its own styles.
        const TextFiles::Content content
            = TextFiles::decodeContent(*bytes, name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive));
        QTextCursor end(m_text->document());
        end.movePosition(QTextCursor::End);
        end.beginEditBlock();
        if (content.rtf)
            RtfTextDocument::insert(end, *content.rtf);
        else
            LongLines::insertText(end, content.plain);
        end.endEditBlock();
    }
    // "Verbund" is filled from the chart on screen.
    if (name.compare(QLatin1String("Verbund.rtf"), Qt::CaseInsensitive) != 0
        || !(m_ctx.windows && m_ctx.windows->find(WindowSlot::Horoskop)))
        return;
    ChartState& s = m1();
    const std::array<QString, 19> values
        = TextTemplates::verbundValues(s.chart.pl, s.chart.Hs, s.chart.hswidth, s.tables.plzt, s.tables.tkzt);
    std::copy(values.begin(), values.end(), s.texts.vb.begin());
    TextTemplates::fillPlaceholders(*m_text->document(), s.texts.vb);
}

int TextFenster::Finden(const TextSearch::Request& request)
{
    TextSearch::Selection selection;
    const auto select = [this](const TextSearch::Selection& s) {
        m_text->layOutUpTo(s.start + s.length);
        QTextCursor c(m_text->document());
        c.setPosition(s.start);
        c.setPosition(s.start + s.length, QTextCursor::KeepAnchor);
        m_text->setTextCursor(c);
    };
    const int found = TextSearch::run(*m_text->document(), request, selection, [&](const TextSearch::Selection& s) {
        // Shown before it is replaced.
        select(s);
        m_text->repaint();
        if (m_ctx.dialogs.pause)
            m_ctx.dialogs.pause(100);
    });
    select(selection);
    return found;
}

bool TextFenster::DateiSichern(const QString& givenName, bool saveAs, const QString& start)
{
    if (!saveAs && !m_changed)
        return false;
    if (m_comment) {
        // This window's text goes into the entry record before the dialog
        // stores the chart.
        if (!commitComment())
            return false;
        if (BirthEntry::ownedByOpenCopy(m1(), m_owner)) {
            setChanged(false);
            return true;
        }
        m1().mode.Flg_Komment = true;
        openSaveDialog();
        return true;
    }
    QString name = givenName;
    if (m_styled) {
        name = TextFiles::rtfName(name);
        setWindowTitle(name);
    }
    QString target = start;
    if (target.isEmpty() || saveAs || QFileInfo(target).isDir()) {
        const QString type = TextFiles::namesRtf(name) ? FileTypes1::Rtf().name : FileTypes1::Text().name;
        // The name in the folder of `start` (or in `start` itself, a folder).
        QString proposed = name;
        if (!start.isEmpty()) {
            const QFileInfo info(start);
            proposed = info.isDir() ? QDir(start).filePath(name) : info.dir().filePath(name);
        }
        FileChoice choice;
        choice.title = QStringLiteral("Text sichern");
        choice.start = proposed;
        choice.nameFilters = FileTypes1::dialogNameFilters(type);
        target = m_ctx.dialogs.saveFile(this, choice);
        if (target.isEmpty())
            return false;
    }
    if (!writeTo(target))
        return false;
    setWindowTitle(QFileInfo(target).fileName());
    m_file = target;
    // The text-info browser lists the folders afresh.
    if (m_ctx.windows && m_ctx.windows->find(WindowSlot::Info)) {
        m_ctx.windows->close(WindowSlot::Info);
        if (AppWindow* info = m_ctx.windows->open(WindowSlot::Info))
            info->update();
    }
    setChanged(false);
    return true;
}

bool TextFenster::writeTo(const QString& path)
{
    // RTF files get the styled text; text files and any other target the plain text.
    const bool rtf = FileTypes1::typeOf(path) == FileTypes1::Rtf().name;
    const QString content
        = rtf ? RtfTextDocument::toRtf(*m_text->document()) : LongLines::plainText(*m_text->document());
    QString error;
    if (TextFiles::writeAtomically(path, TextCodec::encodeTextFile(content), &error))
        return true;
    MessageSink::show(QStringLiteral("Die Datei konnte nicht gesichert werden: ") + error, MessageSink::Kind::Warning);
    return false;
}

// --- tools ---------------------------------------------------------------

void TextFenster::syncTools()
{
    const QTextCharFormat f = m_text->currentCharFormat();
    const QFont docFont = m_text->document()->defaultFont();
    const QWidgetList tools = {m_Schriftmenue, m_Groessemenue, m_BtnFett, m_BtnKursiv, m_BtnUnterstrichen};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : tools)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));

    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : docFont.pointSizeF();
    if (sizeText(size) != m_Groessemenue->currentText()) {
        const int row = fontSizes().indexOf(QString::number(int(size)));
        if (row >= 0)
            m_Groessemenue->setCurrentIndex(row);
    }
    m_BtnFett->setChecked(f.fontWeight() >= QFont::Bold);
    m_BtnKursiv->setChecked(f.fontItalic());
    m_BtnUnterstrichen->setChecked(f.fontUnderline());
    QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? docFont.family() : families.first();
    if (family != m_Schriftmenue->currentText()) {
        int row = m_Schriftmenue->findText(family);
        // A name no installed font has (a Mac font of an old text): the row
        // of the face it is shown in.
        if (row < 0)
            row = m_Schriftmenue->findText(QFontInfo(QFont(family)).family());
        if (row >= 0)
            m_Schriftmenue->setCurrentIndex(row);
    }
    const QBrush fg = f.foreground();
    m_BtnFarbe->setColour(fg.style() == Qt::NoBrush ? m_text->palette().color(QPalette::Text) : fg.color());
}

void TextFenster::styleSelection(const std::function<void(QTextCharFormat&)>& change)
{
    QTextCharFormat format;
    change(format);
    m_text->mergeCurrentCharFormat(format);
    m_styled = true;
    setChanged(true);
    syncTools();
}

void TextFenster::Schriftmenue_Change(const QString& family)
{
    styleSelection([&family](QTextCharFormat& f) { f.setFontFamilies(QStringList {family}); });
}

void TextFenster::Groessemenue_Change(int row)
{
    const double size = fontSizes().value(row).toDouble();
    if (size <= 0)
        return;
    styleSelection([size](QTextCharFormat& f) { f.setFontPointSize(size); });
}

void TextFenster::BtnFett_Action()
{
    const bool bold = m_text->currentCharFormat().fontWeight() >= QFont::Bold;
    styleSelection([bold](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Normal : QFont::Bold); });
}

void TextFenster::BtnKursiv_Action()
{
    const bool italic = m_text->currentCharFormat().fontItalic();
    styleSelection([italic](QTextCharFormat& f) { f.setFontItalic(!italic); });
}

void TextFenster::BtnUnterstrichen_Action()
{
    const bool underline = m_text->currentCharFormat().fontUnderline();
    styleSelection([underline](QTextCharFormat& f) { f.setFontUnderline(!underline); });
}

void TextFenster::BtnFarbe_MouseDown()
{
    const std::optional<QColor> chosen = m_ctx.dialogs.colour(this, m_textColour, QString());
    if (!chosen)
        return;
    m_textColour = *chosen;
    const QColor colour = *chosen;
    styleSelection([colour](QTextCharFormat& f) { f.setForeground(colour); });
}

void TextFenster::BtnCancel_Action()
{
    // Words put into the chart's comment for a save that was cancelled go
    // again with the window: the comment is the one last stored or loaded.
    if (m_comment && m_commentBefore) {
        ChartState& s = m1();
        if (BirthEntry::ownedEntry(s, m_owner) == &s.entry)
            s.entry.Eing[EingField::Kommentar] = *m_commentBefore;
    }
    m_commentBefore.reset();
    setChanged(false);
    close();
}

void TextFenster::BtnOk_Action()
{
    close();
}

// --- printing ------------------------------------------------------------

namespace {

// Sets the printer's margins so that its paintable area is `block` (points of
// the paper).
void placeBlock(QPrinter& printer, const QRectF& block)
{
    printer.setFullPage(false);
    printer.setPageMargins(
        PageFormat::marginsFor(printer.pageLayout().fullRect(QPageLayout::Point).size(), block), QPageLayout::Point);
}

}

void TextFenster::BtnDruck_Action()
{
    const QString plain = LongLines::plainText(*m_text->document());
    if (plain.isEmpty()) {
        MessageSink::show(QStringLiteral("Das Textfeld ist leer!"));
        return;
    }
    PrintBackend& backend = PrintBackend::current();
    const std::unique_ptr<QPrinter> printer = backend.makePrinter();
    if (!backend.pageSetupDialog(*printer, this))
        return;
    if (!backend.printDialog(*printer, this))
        return;
    // The plain text, 15 points in from the printable area's corner, on as
    // many pages as it needs.
    placeBlock(*printer, printer->pageLayout().paintRect(QPageLayout::Point).adjusted(15, 15, 0, 0));
    QTextDocument document;
    document.setPlainText(plain);
    document.setDocumentMargin(0);
    printDocument(document, *printer);
}

void TextFenster::pageSetup()
{
    PrintBackend& backend = PrintBackend::current();
    const std::unique_ptr<QPrinter> printer = backend.makePrinter();
    if (!m_pageFormat.isEmpty())
        PrintSetup::decode(m_pageFormat, *printer);
    if (!backend.pageSetupDialog(*printer, this))
        return;
    m_pageFormat = PrintSetup::encode(*printer);
}

void TextFenster::printStyledText()
{
    PrintBackend& backend = PrintBackend::current();
    const std::unique_ptr<QPrinter> printer = backend.makePrinter();
    std::optional<QPageLayout> setup;
    if (!m_pageFormat.isEmpty() && PrintSetup::decode(m_pageFormat, *printer))
        setup = printer->pageLayout();
    // Taken before the dialog: what the user changes there does not move the text.
    const QRectF block = PageFormat::textBlock(setup);
    if (!backend.printDialog(*printer, this))
        return;
    placeBlock(*printer, block);
    // The block's edge is the text's: no margin of the text area inside it.
    const std::unique_ptr<QTextDocument> copy(m_text->document()->clone());
    copy->setDocumentMargin(0);
    LongLines::join(*copy);
    printDocument(*copy, *printer);
}

// --- menus ---------------------------------------------------------------

bool TextFenster::menuAction(const QString& itemName)
{
    const auto is
        = [&itemName](const char* name) { return itemName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("AblageNeu")) {
        m1().mode.Flg_Komment = false;
        Opentxtfile();
        return true;
    }
    if (is("AblageOeffnen")) {
        Opentxtfile();
        return true;
    }
    if (is("AblageSichern")) {
        DateiSichern(windowTitle(), false, m_file);
        return true;
    }
    if (is("AblageSichernunter")) {
        DateiSichern(windowTitle(), true, m_file);
        return true;
    }
    if (is("AblageSeitenformat")) {
        pageSetup();
        return false; // the application's page setup follows
    }
    if (is("AblageDrucken")) {
        printStyledText();
        return true;
    }
    if (is("AblageAstrologie")) {
        if (m_ctx.windows) {
            if (AppWindow* chart = m_ctx.windows->open(WindowSlot::Horoskop)) {
                chart->raise();
                chart->activateWindow();
            }
        }
        return true;
    }
    if (is("BearbeitenFinden") || is("BearbeitenErsetzen")) {
        if (m_ctx.windows)
            TextFindenFenster::open(*m_ctx.windows, is("BearbeitenFinden") ? 0 : 1);
        return true;
    }
    if (is("EditCut") || is("EditPaste") || is("EditClear")) {
        setChanged(true);
        return true;
    }
    return false;
}

void TextFenster::enableMenuItems()
{
    setItemEnabled(QStringLiteral("AblageSichern"), m_changed);
    setItemEnabled(QStringLiteral("AblageSichernunter"), true);
    setItemEnabled(QStringLiteral("AblageSeitenformat"), true);
    setItemEnabled(QStringLiteral("AblageDrucken"), true);
    setItemEnabled(QStringLiteral("BearbeitenFinden"), true);
    setItemEnabled(QStringLiteral("BearbeitenErsetzen"), true);
    setItemEnabled(QStringLiteral("EditSelectAll"), true);
    setItemEnabled(
        QStringLiteral("AblageAstrologie"), m_ctx.windows && m_ctx.windows->isRegistered(WindowSlot::Horoskop));
}
