#include "tables/ui/Dateien.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/TextFit.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/GlyphCodes.h"
#include "db/HoroskopRecord.h"
#include "db/ProgressReporter.h"
#include "db/SqlTableModel.h"
#include "db/ui/CellEditorDelegate.h"
#include "db/ui/ListBoxes.h"
#include "engine/AcClock.h"
#include "tables/TableEditor.h"
#include "tables/ui/DateienListe.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <utility>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Tells the windows that hold IDs of stored horoscopes that table Horoskope
// changed, once the work on it has ended, however it ended.
class StoredChartsChange {
public:
    explicit StoredChartsChange(const QString& table)
        : m_horoskope(TextHelpers::sameText(table, u"Horoskope"))
    {
    }
    ~StoredChartsChange()
    {
        if (!m_horoskope)
            return;
        const QScopedValueRollback<bool> own(s_announcing, true);
        emit chartEvents().storedChartsChanged();
    }
    StoredChartsChange(const StoredChartsChange&) = delete;
    StoredChartsChange& operator=(const StoredChartsChange&) = delete;

    // True while the editor tells of its own change (it has listed the rows
    // already).
    static bool announcing() { return s_announcing; }

private:
    bool m_horoskope;
    static inline bool s_announcing = false;
};

// The Horoskope rows of the list a write by ID goes to, checked in the
// write's transaction (Datenbank::stillStored): those no longer stored as
// listed are noted and not written. Other tables are written unchecked.
class ListedRows {
public:
    ListedRows(const SqlTableModel& list, const QList<int>& rows)
    {
        if (!TextHelpers::sameText(list.table(), u"Horoskope"))
            return;
        for (const int r : rows) {
            const std::optional<Datenbank::StoredNames> names = Datenbank::listedNames(list, r, &m_notRead);
            if (!names)
                return;
            m_listed.insert(list.id(r), *names);
        }
    }
    // Whether every row was read (not so while another program holds the
    // file); else why, in German, for the user: nothing is then done.
    bool read() const { return m_notRead.isEmpty(); }
    const QString& notRead() const { return m_notRead; }
    Datenbank::RowCheck check()
    {
        if (m_listed.isEmpty())
            return {};
        return [this](SqlConnection& db, qint64 id) -> std::optional<bool> {
            const Datenbank::StoredNames listed = m_listed.value(id);
            const std::optional<QStringList> stored = Datenbank::stillStored(db, listed);
            if (stored && stored->isEmpty())
                m_changed << listed;
            return stored ? std::optional<bool>(!stored->isEmpty()) : std::nullopt;
        };
    }
    const QList<Datenbank::StoredNames>& changed() const { return m_changed; }

private:
    QHash<qint64, Datenbank::StoredNames> m_listed;
    QList<Datenbank::StoredNames> m_changed;
    QString m_notRead;
};

// The list's model: the rows of the listed table, with the ID column editable,
// the glyph column following the typed codes before the edit is written, and
// the glyph font on the glyph columns of GS and GSP.
class EditorModel final : public SqlTableModel {
public:
    explicit EditorModel(QObject* parent)
        : SqlTableModel(parent)
    {
        setIdEditable(true);
        // A million stored charts take seconds to list and sort: the window
        // keeps painting meanwhile.
        setReadsAside(true);
    }

    // What the glyph column shows while its code cell is typed in (it
    // follows its row when new rows are handed over meanwhile).
    void setPreview(int row, int column, const QString& text)
    {
        const QModelIndex i = index(row, column);
        m_preview = Preview {i, text};
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    void clearPreview()
    {
        if (!m_preview)
            return;
        const QModelIndex i = m_preview->cell;
        m_preview.reset();
        if (i.isValid())
            emit dataChanged(i, i, {Qt::DisplayRole});
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && m_preview && index == m_preview->cell)
            return m_preview->text;
        if (role == Qt::FontRole && index.isValid() && index.column() > 0
            && index.column() == TableEditor::codeColumn(table()) + 1) {
            QFont glyphs(m1().tables.AstroFont.value(1));
            glyphs.setPixelSize(18); // design points are pixels
            return glyphs;
        }
        return SqlTableModel::data(index, role);
    }

    // Rows may be dragged to another place in the list (DateienListe).
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags f = SqlTableModel::flags(index);
        return index.isValid() ? f | Qt::ItemIsDragEnabled : f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        clearPreview();
        if (role != Qt::EditRole || !index.isValid() || TableEditor::isProtectedTable(table()))
            return false;
        const QString text = value.toString();
        const StoredChartsChange change(table());
        ListedRows listed(*this, {index.row()});
        if (!listed.read()) {
            MessageSink::show(listed.notRead(), MessageSink::Kind::Error);
            return false;
        }
        const std::optional<QString> companion
            = companionColumn(index.column()) >= 0 ? std::optional(Datenbank::HexToPlz(text)) : std::nullopt;
        const bool written = writeCell(index.row(), index.column(), text, companion, listed.check());
        if (!listed.changed().isEmpty() && changedElsewhere)
            changedElsewhere(listed.changed());
        return written;
    }

    // Told of the rows a write left as they were: they are no longer stored
    // as listed.
    std::function<void(const QList<Datenbank::StoredNames>&)> changedElsewhere;

private:
    struct Preview {
        QPersistentModelIndex cell;
        QString text;
    };
    std::optional<Preview> m_preview;
};

// The in-place editor: a line edit whose typing runs the table's live rules.
class CellDelegate final : public Datenbank::CellEditorDelegate {
public:
    using Datenbank::CellEditorDelegate::CellEditorDelegate;
    std::function<QString()> table;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setObjectName(QStringLiteral("CellEditor"));
        const QPersistentModelIndex cell(index);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit, cell] { applyLiveRule(edit, cell); });
        m_editor = edit;
        return edit;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* model = const_cast<EditorModel*>(static_cast<const EditorModel*>(index.model())))
            model->clearPreview();
        if (editor == m_editor)
            m_editor = nullptr;
        Datenbank::CellEditorDelegate::destroyEditor(editor, index);
    }

    void applyLiveRule(QLineEdit* edit, const QModelIndex& cell) const
    {
        if (!cell.isValid())
            return;
        switch (TableEditor::liveRule(table(), cell.column())) {
        case TableEditor::LiveRule::UpperCase: {
            const QString upper = edit->text().toUpper();
            if (upper != edit->text()) {
                const int pos = edit->cursorPosition();
                edit->setText(upper);
                edit->setCursorPosition(pos);
            }
            break;
        }
        case TableEditor::LiveRule::GlyphColumn:
            if (auto* model = const_cast<EditorModel*>(static_cast<const EditorModel*>(cell.model())))
                model->setPreview(cell.row(), cell.column() + 1, Datenbank::HexToPlz(edit->text()));
            break;
        case TableEditor::LiveRule::None:
            break;
        }
    }

    QLineEdit* editor() const { return m_editor; }

private:
    mutable QPointer<QLineEdit> m_editor;
};

}

Dateien::Dateien(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::Dateien, QStringLiteral("Datenbank bearbeiten"), parent)
    , m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("{AppName}: Datenbank"));
    setCentredOnChartWhenNew(true);
    buildControls();
    connect(this, &AppWindow::opened, this, [this] {
        if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
            AcClock::instance().StopAcUhr();
        if (m_ctx.windows && m_ctx.windows->find(WindowSlot::SucheHoroskop))
            m_ctx.windows->close(WindowSlot::SucheHoroskop);
        // The window shows first, empty; the rows follow (read aside, past a
        // second with a progress window and "Abbruch").
        QTimer::singleShot(0, this, &Dateien::listAtOpen);
    });
    connect(&chartEvents(), &ChartEvents::storedChartsChanged, this, [this] {
        if (!StoredChartsChange::announcing())
            horoskopeChanged();
    });
}

Dateien::~Dateien() = default;

bool Dateien::listing() const
{
    return m_opening || model()->reading() || model()->refreshing();
}

void Dateien::listAtOpen()
{
    if (!isOpen())
        return;
    fillPopup();
    if (!isOpen())
        return;
    m_opening = false;
    // The table's rows not read for another program's lock (told): they
    // follow once the file is free.
    if (!m_listed && model()->readFailed() && heldElsewhere())
        listWhenFree();
    // An empty listing has given the import the focus (a new database).
    if (model()->rowCount() > 0 || m_tableName.isEmpty())
        PopupMenu1->setFocus();
}

void Dateien::closeEvent(QCloseEvent* event)
{
    AppWindow::closeEvent(event);
    if (!event->isAccepted() || m_working == 0)
        return;
    // Rows still being read stop; the work under way returns cut short.
    m_closedWhileWorking = true;
    model()->stopReading();
}

bool Dateien::stillOpenAfter(const std::function<void()>& work)
{
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_DeleteOnClose, false);
    ++m_working;
    work();
    --m_working;
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    // Changed elsewhere meanwhile: listed again once the caller is done.
    if (m_stale)
        m_relistSoon.request();
    if (!m_closedWhileWorking)
        return true;
    if (deleteOnClose)
        deleteLater();
    return false;
}

SqlConnection& Dateien::db() const
{
    return Datenbank::DuvirOV();
}

SqlTableModel* Dateien::model() const
{
    return static_cast<SqlTableModel*>(LB1->model());
}

QPushButton* Dateien::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QLineEdit* Dateien::openEditor() const
{
    auto* delegate = static_cast<CellDelegate*>(LB1->itemDelegate());
    return delegate->editor();
}

void Dateien::buildControls()
{
    using namespace FormAnchor;
    auto* area = new QWidget(this);
    setCentralWidget(area);
    resize(kDesignSize);
    setMinimumSize(600, 532);
    paintWindowColour(area);
    m_form = new DesignForm(area, kDesignSize);

    // The group's heading is bold 14; the controls on it keep the system font.
    m_form->add({
        {"GroupBox2", FormKind::GroupBox, QStringLiteral("Dateien bearbeiten..."), {27, 11, 653, 559},
            Left | Top | Right | Bottom, 14, true},
        {"PopupMenu1", FormKind::ComboBox, {}, {42, 43, 182, 21}},
        {"AnzahlRecs", FormKind::Label, QStringLiteral("Records: "), {249, 44, 126, 20}},
        {"BtnLastR1", FormKind::Button, QStringLiteral("⬇"), {388, 45, 26, 20}},
        {"BtnFirstR1", FormKind::Button, QStringLiteral("⬆"), {420, 45, 26, 20}},
    });
    LB1 = m_form->place(new DateienListe(area), QRect(42, 81, 623, 289), Left | Top | Right | Bottom, "LB1");
    // The glyph buttons: 10 pt captions, "sMk=m" bold and hidden at first.
    m_form->add({
        {"BBPl0", FormKind::ToolButton, QStringLiteral("So=0"), {47, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl1", FormKind::ToolButton, QStringLiteral("Mo=1"), {84, 384, 36, 17}, Left | Bottom, 10},
        {"BBPl2", FormKind::ToolButton, QStringLiteral("Me=2"), {122, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl3", FormKind::ToolButton, QStringLiteral("Ve=3"), {158, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl4", FormKind::ToolButton, QStringLiteral("Ma=4"), {194, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl5", FormKind::ToolButton, QStringLiteral("Ju=5"), {230, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl6", FormKind::ToolButton, QStringLiteral("Sa=6"), {267, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl7", FormKind::ToolButton, QStringLiteral("Ur=7"), {302, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl8", FormKind::ToolButton, QStringLiteral("Ne=8"), {338, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl9", FormKind::ToolButton, QStringLiteral("Pl=9"), {374, 384, 34, 17}, Left | Bottom, 10},
        {"BBPl10", FormKind::ToolButton, QStringLiteral("Mk=A"), {410, 384, 36, 17}, Left | Bottom, 10},
        {"BBPl11", FormKind::ToolButton, QStringLiteral("sMk=m"), {448, 384, 46, 17}, Left | Bottom, 10, true},
        {"ChgeDB2DE431", FormKind::Button, QStringLiteral("DB->431"), {578, 384, 80, 20}},
        {"GSPHText", FormKind::Label, {}, {47, 407, 618, 18}, Left | Bottom, 10},
    });
    // The rounded rectangle and its dividing line are drawn by style sheets,
    // which the form's kinds do not carry.
    auto* frame = m_form->place(new QFrame(area), QRect(42, 434, 430, 123), Left | Bottom, "RoundRectangle1");
    frame->setStyleSheet(
        QStringLiteral("QFrame#RoundRectangle1 { background: #FFF9EA; border: 1px solid black; border-radius: 8px; }"));
    m_form->place(new QFrame(area), QRect(374, 444, 1, 104), Left | Bottom, "Line1")
        ->setStyleSheet(QStringLiteral("background: black;"));
    m_form->add({
        {"Label1", FormKind::Label, QStringLiteral("alle Records"), {109, 438, 100, 20}, Left | Bottom},
        {"Label3", FormKind::Label, QStringLiteral("einzeln"), {385, 438, 77, 20}, Left | Bottom},
        {"BtnImport", FormKind::Button, QStringLiteral("Importieren"), {58, 463, 95, 20}, Left | Bottom},
        {"BtnDelAll", FormKind::Button, QStringLiteral("Alle löschen!"), {165, 463, 104, 20}, Left | Bottom},
        {"BtnChange", FormKind::Button, QStringLiteral("Ändern"), {383, 464, 80, 20}, Left | Bottom},
        {"BtnExport", FormKind::Button, QStringLiteral("Exportieren"), {58, 495, 97, 20}, Left | Bottom},
        {"BtnExportOne", FormKind::Button, QStringLiteral("Einz. Export."), {165, 495, 104, 20}, Left | Bottom},
        {"BtnInsert", FormKind::Button, QStringLiteral("Einfügen"), {383, 496, 80, 20}, Left | Bottom},
        {"BtnID_zeigen", FormKind::Button, QStringLiteral("IDs einbl."), {58, 527, 97, 20}, Left | Bottom},
        {"BtnVacuum", FormKind::Button, QStringLiteral("Aufräumen"), {165, 527, 104, 20}, Left | Bottom},
        {"BtnShowall", FormKind::Button, QStringLiteral("Reset"), {279, 527, 75, 20}, Left | Bottom},
        {"BtnDelete", FormKind::Button, QStringLiteral("Löschen!"), {383, 527, 80, 20}, Left | Bottom},
        {"BtnOk", FormKind::Button, QStringLiteral("schließen"), {600, 582, 80, 20}, Right | Bottom},
    });
    frame->lower();
    m_form->widget(u"GroupBox2")->lower();

    PopupMenu1 = m_form->get<QComboBox>(u"PopupMenu1");
    AnzahlRecs = m_form->get<QLabel>(u"AnzahlRecs");
    GSPHText = m_form->get<QLabel>(u"GSPHText");
    BtnImport = button(QStringLiteral("BtnImport"));
    BtnID_zeigen = button(QStringLiteral("BtnID_zeigen"));
    for (QLabel* heading : {m_form->get<QLabel>(u"Label1"), m_form->get<QLabel>(u"Label3")})
        heading->setAlignment(Qt::AlignCenter);
    for (const char* name : {"BtnDelAll", "BtnDelete"}) {
        QPushButton* b = button(QLatin1String(name));
        QFont italic = b->font();
        italic.setItalic(true);
        b->setFont(italic);
    }
    button(QStringLiteral("BtnDelAll"))->setToolTip(QStringLiteral("Löscht alle Records der aktuellen Tabelle"));
    button(QStringLiteral("BtnVacuum"))
        ->setToolTip(QStringLiteral("räumt die Datenbank -Tabelle auf. Der Platz gelöschter Records wird freigegeben."));
    button(QStringLiteral("BtnDelete"))->setToolTip(QStringLiteral("Löscht den/die selektierten Record(s)"));
    button(QStringLiteral("BtnOk"))->setDefault(true);
    QPushButton* chge = button(QStringLiteral("ChgeDB2DE431"));
    chge->hide();
    chge->setEnabled(false);
    for (int i = 0; i < 12; ++i) {
        auto* b = m_form->get<QToolButton>(QStringLiteral("BBPl%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus); // the open cell keeps its editor
        b->setVisible(i != 11);
        connect(b, &QToolButton::clicked, this, [this, i] { BBPl_Action(i); });
        m_bbpl << b;
    }

    auto* model = new EditorModel(LB1);
    connect(model, &SqlTableModel::refreshed, this, &Dateien::refreshed);
    // The screen line of the current row as the rows are about to change
    // under it (a refresh handing over its rows, a sort).
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
        [this] { m_handOverLine = LB1->currentIndex().row() - LB1->verticalScrollBar()->value(); });
    model->changedElsewhere = [this](const QList<Datenbank::StoredNames>& rows) {
        // Said and listed again once the cell's editor has closed.
        QTimer::singleShot(0, this, [this, rows] { rowsChanged(rows, QStringLiteral("Nicht geändert")); });
    };
    LB1->setModel(model);
    auto* delegate = new CellDelegate(LB1);
    delegate->table = [this] { return m_tableName; };
    LB1->setItemDelegate(delegate);
    LB1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LB1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    LB1->setShowGrid(true);
    LB1->verticalHeader()->hide();
    LB1->verticalHeader()->setDefaultSectionSize(17);
    LB1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LB1->horizontalHeader()->setSectionsClickable(true);
    LB1->horizontalHeader()->setSortIndicatorShown(true);
    // A heading press sorts (aside; cut short, the rows and the mark stay).
    connect(LB1->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &Dateien::sortBy);
    QFont listFont = LB1->font();
    listFont.setPixelSize(11); // rows and headings
    LB1->setFont(listFont);
    LB1->viewport()->setAcceptDrops(true);
    LB1->viewport()->installEventFilter(this);
    connect(LB1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Dateien::selectionChanged);

    connect(PopupMenu1, &QComboBox::currentTextChanged, this, [this](const QString& t) { SelTable(t); });
    const auto onClick = [this](const char* name, auto slot) {
        connect(button(QLatin1String(name)), &QPushButton::clicked, this, slot);
    };
    onClick("BtnLastR1", &Dateien::scrollToLast);
    onClick("BtnFirstR1", &Dateien::scrollToFirst);
    onClick("BtnImport", &Dateien::DatenImport1);
    onClick("BtnDelAll", [this] { DeleteAllRecs(m_tableName); });
    onClick("BtnChange", &Dateien::BtnChange_Action);
    onClick("BtnExport", &Dateien::BtnExport_Action);
    onClick("BtnExportOne", &Dateien::BtnExportOne_Action);
    onClick("BtnInsert", &Dateien::BtnInsert_Action);
    onClick("BtnID_zeigen", &Dateien::zeigen_id);
    onClick("BtnVacuum", &Dateien::BtnVacuum_Action);
    onClick("BtnShowall", [this] { SelTable(m_tableName); });
    onClick("BtnDelete", &Dateien::BtnDelete_Action);
    onClick("BtnOk", &QWidget::close);
}

void Dateien::fillPopup()
{
    const std::optional<QStringList> tables = TableEditor::popupTables(db());
    if (!tables) {
        listUnread();
        return;
    }
    {
        const QSignalBlocker blocker(PopupMenu1);
        PopupMenu1->clear();
        PopupMenu1->addItems(*tables);
        SetBBPls(false);
        PopupMenu1->setCurrentIndex(PopupMenu1->findText(QStringLiteral("Horoskope"), Qt::MatchFixedString));
    }
    if (PopupMenu1->currentIndex() >= 0) {
        SelTable(PopupMenu1->currentText());
    } else {
        // No Horoskope table: nothing is listed until a table is chosen.
        model()->clearRows();
        updateCount();
    }
}

void Dateien::SelTable(const QString& table)
{
    SqlTableModel* m = model();
    const DbSchema::Name chosen = TableEditor::editableTable(db(), table);
    if (!chosen.read()) {
        // The schema could not be read (another program holds the database):
        // told; the table listed, its rows and the popup's choice stay.
        if (m_tableName.isEmpty()) {
            listUnread();
            return;
        }
        MessageSink::show(Module1::readFailureText(db()), MessageSink::Kind::Error);
        const QSignalBlocker blocker(PopupMenu1);
        PopupMenu1->setCurrentIndex(PopupMenu1->findText(m_tableName, Qt::MatchFixedString));
        return;
    }
    const std::optional<QString> query
        = chosen ? std::optional(TableEditor::listQueryOf(*chosen)) : std::nullopt;
    // The same table again ("Reset"): its rows and headings stay until the
    // rows are read anew; another one starts empty.
    if (!chosen || !TextHelpers::sameText(*chosen, m_tableName) || m->headings().isEmpty()) {
        m->clearRows();
        m_listed = false;
        m_tableName = chosen ? *chosen : QString();
        TableEditor::setListOrder(*m, m_tableName);
        Datenbank::FieldNamesToHeaders(db(), LB1, m_tableName);
    }
    SetBBPls(false);
    ListeMitID(false);
    for (const char* name : {"BtnChange", "BtnDelAll", "BtnDelete", "BtnExport", "BtnExportOne", "BtnImport",
             "BtnInsert", "BtnID_zeigen", "BtnVacuum"}) {
        button(QLatin1String(name))->setEnabled(query.has_value());
    }
    // The tables with a code column get the glyph buttons.
    if (TableEditor::codeColumn(m_tableName) >= 0)
        SetBBPls(true);
    if (query && !refill(*query, 1))
        return;
    updateCount();
}

bool Dateien::refill(const QString& query, int sortColumn, const QVariantList& params, bool listedAsStored)
{
    // Until a reading succeeds the query names the rows asked for (one asked
    // for while a reading runs takes its place and is read next); the query
    // of the rows listed comes back when none could be read.
    const QString listedQuery = m_query;
    const QVariantList listedParams = m_params;
    m_query = query;
    m_params = params;
    if (model()->reading()) {
        // One reading at a time: this one follows the one under way, which
        // keeps its rows on screen until then.
        m_stale = true;
        return false;
    }
    // The readings one after the other keep one progress window.
    LongWork::Chain chain;
    do {
        m_stale = false;
        Datenbank::PopulateOptions options;
        options.params = m_params;
        // While the window opens, an empty table puts the focus on the import
        // (a new database); later listings leave the focus where the user has it.
        if (m_opening)
            options.whenEmpty = [this] { BtnImport->setFocus(); };
        // Changed while they were read: once more, for all the changes of that time.
        if (!stillOpenAfter([&] { Datenbank::PopulateListBox1(LB1, m_tableName, m_query, sortColumn, options); }))
            return false;
    } while (m_stale && !model()->cancelled() && !model()->readFailed());
    if (model()->readFailed()) {
        // Told already (another program's lock, say): the rows listed stay
        // with their count, and so does the query they came from (a row
        // inserted and not read is not listed alone later). A table not read
        // yet says so; what it lists is the whole table.
        if (m_listed) {
            m_query = listedQuery;
            m_params = listedParams;
        } else {
            AnzahlRecs->setText(QStringLiteral("Records: nicht gelesen"));
            m_query = TableEditor::listQueryOf(m_tableName);
            m_params.clear();
        }
        return false;
    }
    // Cut short ("Abbruch") after a change of the window's own that was
    // made: the rows listed are the table as it now is, and stay.
    if (!model()->cancelled() || listedAsStored) {
        m_listed = true;
        return true;
    }
    // Cut short otherwise: no rows rather than some, or rows of the list
    // before; the label says why.
    LB1->clearSelection();
    model()->clearRows();
    AnzahlRecs->setText(QStringLiteral("Records: abgebrochen"));
    return false;
}

void Dateien::listUnread()
{
    const bool held = Datenbank::heldByOtherProgram(db().errorCode());
    MessageSink::show(Module1::readFailureText(db()), MessageSink::Kind::Error);
    LB1->clearSelection();
    model()->clearRows();
    AnzahlRecs->setText(QStringLiteral("Records: nicht gelesen"));
    if (held)
        listWhenFree();
}

bool Dateien::heldElsewhere() const
{
    return !TableEditor::popupTables(db()) && Datenbank::heldByOtherProgram(db().errorCode());
}

void Dateien::listWhenFree()
{
    if (m_waitingForFile)
        return;
    m_waitingForFile = true;
    // The list tries again only rows it lists, and none are listed yet: the
    // tables are looked up as often as the list tries its rows again,
    // without a word while the file is held; once they can be read, the
    // table the popup shows is listed (the popup filled first when it could
    // not be at the opening). Another failure ends the waiting: it was told.
    QTimer::singleShot(SqlTableModel::kRetryMs, this, [this] {
        m_waitingForFile = false;
        // Listed meanwhile (a table chosen), or closed.
        if (!isOpen() || m_listed)
            return;
        if (m_working > 0 || model()->reading() || heldElsewhere()) {
            listWhenFree();
            return;
        }
        if (PopupMenu1->count() > 0)
            SelTable(PopupMenu1->currentText());
        else
            fillPopup();
        // Taken again meanwhile (told): waited for once more.
        if (isOpen() && !m_listed && model()->readFailed() && heldElsewhere())
            listWhenFree();
    });
}

void Dateien::sortBy(int column, Qt::SortOrder order)
{
    SqlTableModel* m = model();
    // A refresh under way ends with the sort: the rows are read once more after it.
    if (m->refreshing())
        m_stale = true;
    if (stillOpenAfter([&] { m->sort(column, order); }))
        Datenbank::markSort(LB1);
}

void Dateien::updateCount()
{
    AnzahlRecs->setText(QStringLiteral("Records: ") + QString::number(model()->rowCount()));
}

void Dateien::ListeMitID(bool show)
{
    GSPHText->hide();
    const QList<int> widths = TableEditor::columnWidths(m_tableName, show);
    if (widths.isEmpty()) {
        for (int c = 0; c < model()->columnCount(); ++c)
            LB1->setColumnHidden(c, false);
        TextFit::growColumnsToHeadings(LB1->horizontalHeader());
        return;
    }
    for (int c = 0; c < model()->columnCount() && c < widths.size(); ++c) {
        LB1->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            LB1->setColumnWidth(c, widths.at(c));
    }
    // A heading that its width would cut (sort arrow included) widens its column.
    TextFit::growColumnsToHeadings(LB1->horizontalHeader());
}

void Dateien::SetBBPls(bool visible)
{
    const int last = 10 + (m1().sizes.sMKn != 0 ? 1 : 0);
    for (int i = 0; i <= last && i < m_bbpl.size(); ++i)
        m_bbpl.at(i)->setVisible(visible);
}

void Dateien::zeigen_id()
{
    const bool show = BtnID_zeigen->text() == QStringLiteral("IDs einbl.");
    BtnID_zeigen->setText(show ? QStringLiteral("IDs ausbl.") : QStringLiteral("IDs einbl."));
    ListeMitID(show);
}

bool Dateien::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LB1->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Noted before the view selects, so the selection keeps the view.
            // A press on a row that cannot be read (told) does not reach the
            // view: the row chosen before stays selected.
            cellClicked(LB1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
            if (m_pressRefused >= 0)
                return true;
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // Nor does what that press began: a drag from it, its release.
            if (m_pressRefused >= 0
                && (event->type() == QEvent::MouseButtonRelease
                    || static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)) {
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            doubleClickAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasText()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasText()) {
                dropTextAt(drop->position().toPoint(), drop->mimeData()->text());
                drop->acceptProposedAction();
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return AppWindow::eventFilter(watched, event);
}

void Dateien::cellClicked(int row)
{
    m_pressRefused = -1;
    if (row < 0)
        return;
    std::optional<qint64> hrecnr;
    if (TextHelpers::sameText(m_tableName, u"Horoskope")) {
        // A row that cannot be read is told and noted not: the numbers and
        // the screen line of the last row clicked stay.
        const std::optional<QStringList> cells = model()->cellsToActOn(row);
        if (!cells) {
            m_pressRefused = row;
            return;
        }
        hrecnr = Datenbank::leadingNumber(cells->value(1));
    }
    m_lastListPos = row - LB1->verticalScrollBar()->value();
    m_recnr = model()->id(row);
    if (hrecnr)
        m_hrecnr = *hrecnr;
}

void Dateien::selectionChanged()
{
    const QModelIndexList rows = LB1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    int top = rows.first().row();
    for (const QModelIndex& i : rows)
        top = std::min(top, i.row());
    LB1->verticalScrollBar()->setValue(std::max(0, top - m_lastListPos));
}

void Dateien::doubleClickAt(const QPoint& viewportPos)
{
    // Its press found the row unreadable and said so: one message for the act.
    if (m_pressRefused >= 0 && m_pressRefused == LB1->rowAt(viewportPos.y()))
        return;
    const int column = LB1->columnAt(viewportPos.x());
    const int code = TableEditor::codeColumn(m_tableName);
    if (code >= 0 && column == code + 1) {
        Datenbank::MakeCellNotEditableAt(LB1, viewportPos);
        return;
    }
    Datenbank::MakeCellEditableAt(LB1, viewportPos);
    button(QStringLiteral("BtnChange"))->setEnabled(true);
}

void Dateien::dropTextAt(const QPoint& viewportPos, const QString& text)
{
    if (LB1->rowAt(viewportPos.y()) < 0 || LB1->columnAt(viewportPos.x()) < 0)
        return;
    // Into the cell's own editor only (not one still open on another cell).
    if (!Datenbank::MakeCellEditableAt(LB1, viewportPos))
        return;
    if (QLineEdit* edit = openEditor()) {
        edit->setText(text);
        static_cast<CellDelegate*>(LB1->itemDelegate())->applyLiveRule(edit, LB1->currentIndex());
    }
}

void Dateien::BtnChange_Action()
{
    const QModelIndexList rows = LB1->selectionModel()->selectedRows();
    int row = -1;
    for (const QModelIndex& i : rows)
        row = row < 0 ? i.row() : std::min(row, i.row());
    Datenbank::EditListe(LB1, row);
}

void Dateien::BtnInsert_Action()
{
    SqlTableModel* m = model();
    const int sort = m->sortColumn() >= 0 ? m->sortColumn() : 1;
    const QString name = m->headings().value(sort);
    const auto id = TableEditor::insertRow(db(), m_tableName, name);
    if (!id)
        return;
    const StoredChartsChange change(m_tableName);
    if (!refill(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(DbSchema::quoteIdentifier(m_tableName)), sort,
            {*id})) {
        return;
    }
    updateCount();
    if (m->rowCount() == 0)
        return;
    LB1->selectRow(0);
    Datenbank::EditCell(LB1, 0, sort);
}

void Dateien::BBPl_Action(int index)
{
    const int code = TableEditor::codeColumn(m_tableName);
    if (code < 0 || Datenbank::state().column_clicked != code)
        return;
    QLineEdit* edit = openEditor();
    if (!edit)
        return;
    edit->setText(edit->text() + TableEditor::glyphButtonText(index));
    static_cast<CellDelegate*>(LB1->itemDelegate())->applyLiveRule(edit, LB1->currentIndex());
}

void Dateien::BtnDelete_Action()
{
    // The rows as listed when the question is asked (the list may be read
    // again while it waits).
    SqlTableModel* m = model();
    QList<int> rows;
    for (const QModelIndex& i : LB1->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    // Nothing chosen, nothing to ask.
    if (rows.isEmpty())
        return;
    QList<qint64> ids;
    for (const int r : std::as_const(rows))
        ids << m->id(r);
    // The row just above the topmost one, in the list's order, is chosen
    // afterwards.
    std::optional<qint64> above;
    if (!rows.isEmpty() && rows.first() > 0)
        above = m->id(rows.first() - 1);
    ListedRows listed(*m, rows);
    if (!listed.read()) {
        MessageSink::show(listed.notRead(), MessageSink::Kind::Error);
        return;
    }
    if (!Datenbank::ConfirmDelete(QStringLiteral("den Record in dieser Tabelle")))
        return;
    const StoredChartsChange change(m_tableName);
    const int sort = m->sortColumn();
    const Qt::SortOrder order = m->sortOrder();
    const TableEditor::DeleteResult deleted = TableEditor::deleteRows(db(), m_tableName, ids, listed.check());
    if (!listed.changed().isEmpty())
        rowsChanged(listed.changed(), QStringLiteral("Nicht gelöscht"));
    // Nothing deleted (refused, or the file held by another program, which
    // has been told): nothing to tidy, the rows stay listed as they are.
    if (deleted.deleted.isEmpty())
        return;
    // One progress window from the tidy step through a reading here.
    LongWork::Chain chain;
    const bool whole = listsWholeTable();
    if (tidy(deleted.deleted, &above) == Tidied::WindowClosed)
        return;
    // The rows left are listed under their new IDs.
    chooseAfterDelete(above);
    updateCount();
    const auto query = TableEditor::listQuery(db(), m_tableName);
    if (!query)
        return;
    // The rows are read again aside, as after a change elsewhere, the window
    // free and the rows listed and chosen meanwhile.
    if (!model()->reading() && m->refresh(*query, {}, sort, order)) {
        m_query = *query;
        m_params.clear();
        m_stale = false;
        return;
    }
    if (!refill(*query, sort, {}, whole))
        return;
    chooseAfterDelete(above);
    updateCount();
}

void Dateien::chooseAfterDelete(std::optional<qint64> above)
{
    // The row a filling chooses (its ID the row count), unless the row above
    // the deleted ones is still listed.
    if (LB1->selectionModel()->selectedRows().isEmpty())
        Datenbank::LocateIDinListe(LB1, model()->rowCount());
    if (above)
        Datenbank::LocateIDinListe(LB1, *above);
}

void Dateien::DeleteAllRecs(const QString& table)
{
    if (!Datenbank::ConfirmDelete(QStringLiteral("Alle Records in dieser Tabelle")))
        return;
    // A table that cannot be read now (another program's lock) is told, and
    // its rows stay listed.
    if (!TableEditor::tableToChange(db(), table))
        return;
    const StoredChartsChange change(table);
    // One progress window from the delete through the reading after it.
    LongWork::Chain chain;
    bool deleted = false;
    if (!stillOpenAfter([&] { deleted = TableEditor::deleteAllRows(db(), table); }))
        return;
    // Not deleted (told, or "Abbruch"): the rows stay listed and chosen.
    if (!deleted)
        return;
    // The rows are gone: the list lets go of them; the refill lists what is left.
    LB1->clearSelection();
    model()->clearRows();
    if (const auto query = TableEditor::listQuery(db(), table); query && !refill(*query, 1, {}, true))
        return;
    updateCount();
}

void Dateien::BtnVacuum_Action()
{
    const StoredChartsChange change(m_tableName);
    LongWork::Chain chain;
    const bool whole = listsWholeTable();
    // Not renumbered (told, or "Abbruch"): the rows stay listed and chosen.
    if (tidy({}) != Tidied::Renumbered)
        return;
    if (const auto query = TableEditor::listQuery(db(), m_tableName); query && !refill(*query, 1, {}, whole))
        return;
    updateCount();
}

bool Dateien::listsWholeTable() const
{
    // A reading cut short leaves no rows listed.
    return m_params.isEmpty() && m_query == TableEditor::listQueryOf(m_tableName) && model()->rowCount() > 0;
}

Dateien::Tidied Dateien::tidy(const QList<qint64>& deleted, std::optional<qint64>* followed)
{
    // A reading under way has read IDs that the tidy step changes: it is
    // dropped, and made again once the rows are listed.
    if (model()->refreshing())
        m_stale = true;
    model()->stopReading();
    Datenbank::Renumbering renumbered;
    bool renumberedOk = false;
    if (!stillOpenAfter([&] { renumberedOk = TableEditor::tidyTable(db(), m_tableName, &renumbered); }))
        return Tidied::WindowClosed;
    // The list follows: the rows deleted go, the others take their new IDs
    // (the ones they had when the tidy step was cut short or failed).
    if (!renumberedOk && deleted.isEmpty())
        return Tidied::NotRenumbered;
    const QSet<qint64> gone(deleted.cbegin(), deleted.cend());
    const SqlTableModel::IdChange newId = [&](qint64 id) -> std::optional<qint64> {
        if (renumberedOk)
            return renumbered.newId(id);
        return gone.contains(id) ? std::nullopt : std::optional(id);
    };
    model()->renumberRows(newId);
    if (followed && *followed)
        *followed = newId(**followed);
    return renumberedOk ? Tidied::Renumbered : Tidied::NotRenumbered;
}

void Dateien::horoskopeChanged()
{
    if (!TextHelpers::sameText(m_tableName, u"Horoskope"))
        return;
    m_stale = true;
    m_relistSoon.request();
}

void Dateien::relist()
{
    // Work under way lists the rows itself or asks again when it is done.
    if (!m_stale || !isOpen() || m_opening || m_working > 0 || m_query.isEmpty())
        return;
    // The same rows again, in the same order, at the same place, the rows
    // chosen still chosen; read aside, the rows on screen meanwhile and the
    // window free.
    SqlTableModel* m = model();
    if (m->refresh()) {
        m_stale = false;
        return;
    }
    const int top = LB1->verticalScrollBar()->value();
    const int left = LB1->horizontalScrollBar()->value();
    const int column = LB1->currentIndex().column();
    const int sort = m->sortColumn() >= 0 ? m->sortColumn() : 1;
    const Qt::SortOrder order = m->sortOrder();
    if (!refill(m_query, sort, m_params))
        return;
    if (order == Qt::DescendingOrder) {
        // Sorts as a press on the heading does.
        LB1->horizontalHeader()->setSortIndicator(sort, order);
        if (!isOpen())
            return;
    }
    LB1->clearSelection();
    updateCount();
    if (column >= 0 && m->rowCount() > 0) {
        const int row = std::clamp(top, 0, m->rowCount() - 1);
        LB1->selectionModel()->setCurrentIndex(m->index(row, column), QItemSelectionModel::NoUpdate);
    }
    LB1->verticalScrollBar()->setValue(top);
    LB1->horizontalScrollBar()->setValue(left);
}

void Dateien::refreshed(bool ok)
{
    if (!isOpen() || model()->refreshing())
        return;
    if (!ok) {
        // Not read (told by the list, which waits for a file another program
        // holds): the rows listed stay.
        if (m_stale)
            m_relistSoon.request();
        return;
    }
    updateCount();
    // The chosen rows and the current cell have followed their rows (an
    // open edit with them); the current row keeps its screen line.
    if (const int row = LB1->currentIndex().row(); row >= 0)
        LB1->verticalScrollBar()->setValue(row - m_handOverLine);
    if (m_stale)
        m_relistSoon.request();
}

void Dateien::rowsChanged(const QList<Datenbank::StoredNames>& rows, const QString& what)
{
    QStringList names;
    for (const Datenbank::StoredNames& r : rows)
        names << QStringLiteral("„%1“ (HorNr %2)").arg(r.display(), r.hrecnr);
    MessageSink::show(QStringLiteral("%1: %2 %3 nicht mehr so in der Datenbank, wie die Tabelle %4 zeigt; die "
                                     "Horoskope wurden inzwischen in einem anderen Fenster geändert. Die Tabelle "
                                     "wird neu eingelesen.")
                          .arg(what, names.join(QStringLiteral(", ")),
                              rows.size() == 1 ? QStringLiteral("steht") : QStringLiteral("stehen"),
                              rows.size() == 1 ? QStringLiteral("es") : QStringLiteral("sie")),
        MessageSink::Kind::Warning);
    if (!isOpen())
        return;
    m_stale = true;
    m_relistSoon.request();
}

namespace {

// The table text files the export and import dialogs show.
constexpr QLatin1String kTextPatterns(
    "*.txt *.asc *.ascii *.aaf *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java *.m2 *.m3 *.text");

// The export's save dialog, proposing `fileName`.
FileChoice exportChoice(const QString& fileName)
{
    FileChoice choice;
    choice.start = fileName;
    choice.nameFilters = {QStringLiteral("Text (%1)").arg(kTextPatterns)};
    return choice;
}

class ProgressRows final : public TableEditor::ExportProgress {
public:
    explicit ProgressRows(ProgressReporter& p)
        : m_progress(p)
    {
    }
    void ended() override { m_progress.close(); }
    void row(int index) override
    {
        // After "Abbruch" the window is gone; the export goes on without it.
        if (m_closed || m_progress.abortRequested()) {
            m_closed = true;
            return;
        }
        m_progress.setFrom(QString::number(index));
        m_progress.setValue(index);
        m_progress.refresh();
    }

private:
    ProgressReporter& m_progress;
    bool m_closed = false;
};

}

void Dateien::BtnExport_Action()
{
    if (!TableEditor::tableToRead(db(), m_tableName))
        return;
    const QString path = m_ctx.dialogs.saveFile(this, exportChoice(m_tableName + QStringLiteral(".txt")));
    if (path.isEmpty())
        return;
    // The rows are read as they are written, in the list's order.
    const TableEditor::ExportRows rows {m_tableName, model()->headings(), model()->rowReading()};
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    progress->setTitle(QStringLiteral("Datensätze exportieren..."));
    progress->setInfo(m_tableName);
    progress->setMaximum(int(rows.rows.size()) - 1);
    progress->setTo(QStringLiteral("von  ") + QString::number(rows.rows.size()));
    progress->refresh();
    ProgressRows feedback(*progress);
    TableEditor::exportToFile(db(), path, rows, true, &feedback);
}

void Dateien::BtnExportOne_Action()
{
    if (m_recnr <= 0 || !TableEditor::tableToRead(db(), m_tableName))
        return;
    qint64 n = m_recnr;
    if (TextHelpers::sameText(m_tableName, u"Horoskope")) {
        n = m_hrecnr;
        m_recnr = m_hrecnr;
    }
    const QString path
        = m_ctx.dialogs.saveFile(this, exportChoice(m_tableName + QString::number(n) + QStringLiteral(".txt")));
    if (path.isEmpty())
        return;
    QList<int> selected;
    for (const QModelIndex& i : LB1->selectionModel()->selectedRows())
        selected << i.row();
    std::sort(selected.begin(), selected.end());
    TableEditor::exportToFile(
        db(), path, TableEditor::ExportRows {m_tableName, model()->headings(), model()->rowReading(selected)}, false);
}

void Dateien::DatenImport1()
{
    if (!TableEditor::tableToChange(db(), m_tableName))
        return;
    FileChoice choice;
    choice.title = QStringLiteral("Eine Import-Datei auswählen...");
    choice.nameFilters = {QStringLiteral("Text (%1 *.rtf)").arg(kTextPatterns), QStringLiteral("Alle Dateien (*)")};
    const QString path = m_ctx.dialogs.openFile(this, choice);
    if (path.isEmpty())
        return;
    const StoredChartsChange change(m_tableName);
    if (!stillOpenAfter([&] { TableEditor::importFile(db(), path, m_tableName); }))
        return;
    if (const auto query = TableEditor::listQuery(db(), m_tableName); query && !refill(*query, 1))
        return;
    updateCount();
}

void Dateien::scrollToFirst()
{
    LB1->verticalScrollBar()->setValue(0);
}

void Dateien::scrollToLast()
{
    LB1->verticalScrollBar()->setValue(std::max(0, model()->rowCount() - 1));
}

namespace TablesUi {

void registerTableEditor(AppContext& ctx)
{
    Q_ASSERT(ctx.windows);
    ctx.windows->registerWindow(WindowSlot::Dateien, [&ctx] { return new Dateien(ctx); });
}

}
