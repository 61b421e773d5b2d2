#include "tables/ui/Dateien.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/GlyphCodes.h"
#include "db/ProgressReporter.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "engine/AcClock.h"
#include "tables/TableEditor.h"
#include "tables/ui/DateienListe.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

// The list's model: the rows of the listed table, with the ID column editable,
// the glyph column following the typed codes before the edit is written, and
// the glyph font on the glyph columns of GS and GSP.
class EditorModel final : public SqlTableModel {
public:
    explicit EditorModel(QObject* parent)
        : SqlTableModel(parent)
    {
        setIdEditable(true);
    }

    // What the glyph column shows while its code cell is typed in.
    void setPreview(int row, int column, const QString& text)
    {
        m_preview = Preview {row, column, text};
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
    void clearPreview()
    {
        if (!m_preview)
            return;
        const QModelIndex i = index(m_preview->row, m_preview->column);
        m_preview.reset();
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && m_preview && index.row() == m_preview->row
            && index.column() == m_preview->column) {
            return m_preview->text;
        }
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
        if (companionColumn(index.column()) >= 0)
            return writeCell(index.row(), index.column(), text, Datenbank::HexToPlz(text));
        return writeCell(index.row(), index.column(), text);
    }

private:
    struct Preview {
        int row;
        int column;
        QString text;
    };
    std::optional<Preview> m_preview;
};

// The in-place editor: a line edit whose typing runs the table's live rules.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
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
        QStyledItemDelegate::destroyEditor(editor, index);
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
    buildControls();
    connect(this, &AppWindow::opened, this, [this] {
        if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
            AcClock::instance().StopAcUhr();
        if (m_ctx.windows && m_ctx.windows->find(WindowSlot::SucheHoroskop))
            m_ctx.windows->close(WindowSlot::SucheHoroskop);
        if (model()->rowCount() > 0 || m_tableName.isEmpty())
            PopupMenu1->setFocus();
    });
    fillPopup();
}

Dateien::~Dateien() = default;

std::function<QString(QWidget*, const QString&)>& Dateien::saveFileChooser()
{
    static std::function<QString(QWidget*, const QString&)> chooser = [](QWidget* parent, const QString& name) {
        return QFileDialog::getSaveFileName(parent, QString(), name,
            QStringLiteral("Text (*.txt *.asc *.ascii *.aaf *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java *.m2 *.m3 "
                           "*.text)"));
    };
    return chooser;
}

std::function<QString(QWidget*, const QString&)>& Dateien::openFileChooser()
{
    static std::function<QString(QWidget*, const QString&)> chooser = [](QWidget* parent, const QString& prompt) {
        return QFileDialog::getOpenFileName(parent, prompt, QString(),
            QStringLiteral("Text (*.txt *.asc *.ascii *.aaf *.class *.cp *.cpp *.h *.hp *.hpp *.i3 *.java *.m2 *.m3 "
                           "*.text *.rtf);;Alle Dateien (*)"));
    };
    return chooser;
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

void Dateien::place(QWidget* w, const QRect& design, int anchors)
{
    w->setGeometry(design);
    m_placed.append(Placed {w, design, anchors});
}

void Dateien::buildControls()
{
    m_area = new QWidget(this);
    setCentralWidget(m_area);
    resize(707, 615);
    setMinimumSize(600, 532);
    paintWindowColour(m_area);

    GroupBox2 = new QGroupBox(QStringLiteral("Dateien bearbeiten..."), m_area);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    QFont bold14 = GroupBox2->font();
    bold14.setBold(true);
    bold14.setPixelSize(14);
    GroupBox2->setFont(bold14);
    place(GroupBox2, QRect(27, 11, 653, 559), Top | Bottom | Left | Right);
    // The children keep the system font, not the group's heading font.
    const QFont plain = m_area->font();

    const auto pushButton = [&](const char* name, const QString& text, const QRect& r, int anchors) {
        auto* b = new QPushButton(text, m_area);
        b->setObjectName(QLatin1String(name));
        b->setFont(plain);
        place(b, r, anchors);
        return b;
    };

    PopupMenu1 = new QComboBox(m_area);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    place(PopupMenu1, QRect(42, 43, 182, 21), Top | Left);
    AnzahlRecs = new QLabel(QStringLiteral("Records: "), m_area);
    AnzahlRecs->setObjectName(QStringLiteral("AnzahlRecs"));
    place(AnzahlRecs, QRect(249, 44, 126, 20), Top | Left);
    pushButton("BtnLastR1", QStringLiteral("⬇"), QRect(388, 45, 26, 20), Top | Left);
    pushButton("BtnFirstR1", QStringLiteral("⬆"), QRect(420, 45, 26, 20), Top | Left);

    LB1 = new DateienListe(m_area);
    LB1->setObjectName(QStringLiteral("LB1"));
    auto* model = new EditorModel(LB1);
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
    LB1->setSortingEnabled(true);
    QFont listFont = plain;
    listFont.setPixelSize(11);
    LB1->setFont(listFont);
    LB1->viewport()->setAcceptDrops(true);
    LB1->viewport()->installEventFilter(this);
    place(LB1, QRect(42, 81, 623, 289), Top | Bottom | Left | Right);
    connect(LB1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Dateien::selectionChanged);

    static const char* const captions[] = {
        "So=0", "Mo=1", "Me=2", "Ve=3", "Ma=4", "Ju=5", "Sa=6", "Ur=7", "Ne=8", "Pl=9", "Mk=A", "sMk=m"};
    static const int lefts[] = {47, 84, 122, 158, 194, 230, 267, 302, 338, 374, 410, 448};
    for (int i = 0; i < 12; ++i) {
        auto* b = new QToolButton(m_area);
        b->setText(QLatin1String(captions[i]));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setObjectName(QStringLiteral("BBPl%1").arg(i));
        QFont f = plain;
        f.setPixelSize(10);
        f.setBold(i == 11);
        b->setFont(f);
        b->setFocusPolicy(Qt::NoFocus); // the open cell keeps its editor
        place(b, QRect(lefts[i], 384, i == 1 || i == 10 ? 36 : (i == 11 ? 46 : 34), 17), Bottom | Left);
        b->setVisible(i != 11);
        connect(b, &QToolButton::clicked, this, [this, i] { BBPl_Action(i); });
        m_bbpl << b;
    }
    QPushButton* chge = pushButton("ChgeDB2DE431", QStringLiteral("DB->431"), QRect(578, 384, 80, 20), Top | Left);
    chge->hide();
    chge->setEnabled(false);

    GSPHText = new QLabel(m_area);
    GSPHText->setObjectName(QStringLiteral("GSPHText"));
    QFont f10 = plain;
    f10.setPixelSize(10);
    GSPHText->setFont(f10);
    place(GSPHText, QRect(47, 407, 618, 18), Bottom | Left);

    auto* frame = new QFrame(m_area);
    frame->setObjectName(QStringLiteral("RoundRectangle1"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#RoundRectangle1 { background: #FFF9EA; border: 1px solid black; border-radius: 8px; }"));
    place(frame, QRect(42, 434, 430, 123), Bottom | Left);
    auto* line = new QFrame(m_area);
    line->setObjectName(QStringLiteral("Line1"));
    line->setStyleSheet(QStringLiteral("background: black;"));
    place(line, QRect(374, 444, 1, 104), Bottom | Left);
    const auto label = [&](const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, m_area);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        place(l, r, Bottom | Left);
    };
    label("Label1", QStringLiteral("alle Records"), QRect(109, 438, 100, 20));
    label("Label3", QStringLiteral("einzeln"), QRect(385, 438, 77, 20));

    QFont italic = plain;
    italic.setItalic(true);
    BtnImport = pushButton("BtnImport", QStringLiteral("Importieren"), QRect(58, 463, 95, 20), Bottom | Left);
    QPushButton* delAll
        = pushButton("BtnDelAll", QStringLiteral("Alle löschen!"), QRect(165, 463, 104, 20), Bottom | Left);
    delAll->setFont(italic);
    delAll->setToolTip(QStringLiteral("Löscht alle Records der aktuellen Tabelle"));
    QPushButton* change = pushButton("BtnChange", QStringLiteral("Ändern"), QRect(383, 464, 80, 20), Bottom | Left);
    QPushButton* exportAll
        = pushButton("BtnExport", QStringLiteral("Exportieren"), QRect(58, 495, 97, 20), Bottom | Left);
    QPushButton* exportOne
        = pushButton("BtnExportOne", QStringLiteral("Einz. Export."), QRect(165, 495, 104, 20), Bottom | Left);
    QPushButton* insert = pushButton("BtnInsert", QStringLiteral("Einfügen"), QRect(383, 496, 80, 20), Bottom | Left);
    BtnID_zeigen = pushButton("BtnID_zeigen", QStringLiteral("IDs einbl."), QRect(58, 527, 97, 20), Bottom | Left);
    QPushButton* vacuum = pushButton("BtnVacuum", QStringLiteral("Aufräumen"), QRect(165, 527, 104, 20), Bottom | Left);
    vacuum->setToolTip(
        QStringLiteral("räumt die Datenbank -Tabelle auf. Der Platz gelöschter Records wird freigegeben."));
    QPushButton* showAll = pushButton("BtnShowall", QStringLiteral("Reset"), QRect(279, 527, 75, 20), Bottom | Left);
    QPushButton* del = pushButton("BtnDelete", QStringLiteral("Löschen!"), QRect(383, 527, 80, 20), Bottom | Left);
    del->setFont(italic);
    del->setToolTip(QStringLiteral("Löscht den/die selektierten Record(s)"));
    QPushButton* ok = pushButton("BtnOk", QStringLiteral("schließen"), QRect(600, 582, 80, 20), Bottom | Right);
    ok->setDefault(true);
    frame->lower();
    GroupBox2->lower();

    connect(PopupMenu1, &QComboBox::currentTextChanged, this, [this](const QString& t) { SelTable(t); });
    connect(button(QStringLiteral("BtnLastR1")), &QPushButton::clicked, this, &Dateien::scrollToLast);
    connect(button(QStringLiteral("BtnFirstR1")), &QPushButton::clicked, this, &Dateien::scrollToFirst);
    connect(BtnImport, &QPushButton::clicked, this, &Dateien::DatenImport1);
    connect(delAll, &QPushButton::clicked, this, [this] { DeleteAllRecs(m_tableName); });
    connect(change, &QPushButton::clicked, this, &Dateien::BtnChange_Action);
    connect(exportAll, &QPushButton::clicked, this, &Dateien::BtnExport_Action);
    connect(exportOne, &QPushButton::clicked, this, &Dateien::BtnExportOne_Action);
    connect(insert, &QPushButton::clicked, this, &Dateien::BtnInsert_Action);
    connect(BtnID_zeigen, &QPushButton::clicked, this, &Dateien::zeigen_id);
    connect(vacuum, &QPushButton::clicked, this, &Dateien::BtnVacuum_Action);
    connect(showAll, &QPushButton::clicked, this, [this] { SelTable(m_tableName); });
    connect(del, &QPushButton::clicked, this, &Dateien::BtnDelete_Action);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
}

void Dateien::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    const int dx = m_area->width() - 707;
    const int dy = m_area->height() - 615;
    for (const Placed& p : std::as_const(m_placed)) {
        if (!p.widget)
            continue;
        QRect r = p.design;
        if ((p.anchors & Bottom) && (p.anchors & Top))
            r.setHeight(r.height() + dy);
        else if (p.anchors & Bottom)
            r.moveTop(r.top() + dy);
        if ((p.anchors & Right) && (p.anchors & Left))
            r.setWidth(r.width() + dx);
        else if (p.anchors & Right)
            r.moveLeft(r.left() + dx);
        p.widget->setGeometry(r);
    }
}

void Dateien::fillPopup()
{
    {
        const QSignalBlocker blocker(PopupMenu1);
        PopupMenu1->clear();
        PopupMenu1->addItems(TableEditor::popupTables(db()));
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
    m->clearRows();
    const auto query = TableEditor::listQuery(db(), table);
    m_tableName = query ? *DbSchema::tableName(db(), table) : QString();
    m->setRowComparator(TableEditor::rowComparator(m_tableName), TableEditor::rowComparatorColumns(m_tableName));
    Datenbank::FieldNamesToHeaders(db(), LB1, m_tableName);
    SetBBPls(false);
    ListeMitID(false);
    for (const char* name : {"BtnChange", "BtnDelAll", "BtnDelete", "BtnExport", "BtnExportOne", "BtnImport",
             "BtnInsert", "BtnID_zeigen", "BtnVacuum"}) {
        button(QLatin1String(name))->setEnabled(query.has_value());
    }
    // The tables with a code column get the glyph buttons.
    if (TableEditor::codeColumn(m_tableName) >= 0)
        SetBBPls(true);
    if (query)
        refill(*query, 1);
    updateCount();
}

void Dateien::refill(const QString& query, int sortColumn)
{
    Datenbank::PopulateOptions options;
    // While the window opens, an empty table puts the focus on the import
    // (a new database); later listings leave the focus where the user has it.
    if (!isOpen())
        options.whenEmpty = [this] { BtnImport->setFocus(); };
    Datenbank::PopulateListBox1(LB1, m_tableName, query, sortColumn, options);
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
        return;
    }
    for (int c = 0; c < model()->columnCount() && c < widths.size(); ++c) {
        LB1->setColumnHidden(c, widths.at(c) == 0);
        if (widths.at(c) > 0)
            LB1->setColumnWidth(c, widths.at(c));
    }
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
            cellClicked(LB1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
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
    if (row < 0)
        return;
    m_recnr = model()->id(row);
    if (TextHelpers::sameText(m_tableName, u"Horoskope"))
        m_hrecnr = Datenbank::leadingNumber(model()->text(row, 1));
    m_lastListPos = row - LB1->verticalScrollBar()->value();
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
    Datenbank::MakeCellEditableAt(LB1, viewportPos);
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
    Datenbank::PopulateOptions options;
    options.params = {*id};
    Datenbank::PopulateListBox1(LB1,
        m_tableName,
        QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(DbSchema::quoteIdentifier(m_tableName)),
        sort,
        options);
    updateCount();
    if (m->rowCount() == 0)
        return;
    m->setCellEditable(0, sort, true);
    const QModelIndex cell = m->index(0, sort);
    LB1->selectRow(0);
    LB1->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    LB1->edit(cell);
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
    if (!Datenbank::ConfirmDelete(QStringLiteral("den Record in dieser Tabelle")))
        return;
    SqlTableModel* m = model();
    QList<int> rows;
    for (const QModelIndex& i : LB1->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    const int sort = m->sortColumn();
    const int first = rows.first();
    QList<qint64> ids;
    for (const int r : std::as_const(rows))
        ids << m->id(r);
    TableEditor::deleteRows(db(), m_tableName, ids);
    TableEditor::tidyTable(db(), m_tableName);
    if (const auto query = TableEditor::listQuery(db(), m_tableName))
        refill(*query, sort);
    if (first > 0)
        Datenbank::LocateIDinListe(LB1, first);
    updateCount();
}

void Dateien::DeleteAllRecs(const QString& table)
{
    if (!Datenbank::ConfirmDelete(QStringLiteral("Alle Records in dieser Tabelle")))
        return;
    TableEditor::deleteAllRows(db(), table);
    if (const auto query = TableEditor::listQuery(db(), table))
        refill(*query, 1);
    updateCount();
}

void Dateien::BtnVacuum_Action()
{
    TableEditor::tidyTable(db(), m_tableName);
    if (const auto query = TableEditor::listQuery(db(), m_tableName))
        refill(*query, 1);
    updateCount();
}

namespace {

TableEditor::ExportRows exportRows(const QString& table, const SqlTableModel& model, const QList<int>& rows)
{
    TableEditor::ExportRows out;
    out.table = table;
    out.headings = model.headings();
    for (const int r : rows) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.text(r, c);
        out.rows << cells;
    }
    return out;
}

class ProgressRows final : public TableEditor::ExportProgress {
public:
    explicit ProgressRows(ProgressReporter& p)
        : m_progress(p)
    {
    }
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
    if (!TableEditor::editableTable(db(), m_tableName))
        return;
    const QString path = saveFileChooser()(this, m_tableName + QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    QList<int> all(model()->rowCount());
    std::iota(all.begin(), all.end(), 0);
    const TableEditor::ExportRows rows = exportRows(m_tableName, *model(), all);
    if (const auto refusal = TableEditor::exportRefusal(rows)) {
        MessageSink::show(*refusal, MessageSink::Kind::Warning);
        return;
    }
    std::unique_ptr<ProgressReporter> progress = Progress::create();
    progress->setTitle(QStringLiteral("Datensätze exportieren..."));
    progress->setInfo(m_tableName);
    progress->setMaximum(int(rows.rows.size()) - 1);
    progress->setTo(QStringLiteral("von  ") + QString::number(rows.rows.size()));
    progress->refresh();
    ProgressRows feedback(*progress);
    TableEditor::exportToFile(path, rows, true, &feedback);
    progress->close();
}

void Dateien::BtnExportOne_Action()
{
    if (m_recnr <= 0 || !TableEditor::editableTable(db(), m_tableName))
        return;
    qint64 n = m_recnr;
    if (TextHelpers::sameText(m_tableName, u"Horoskope")) {
        n = m_hrecnr;
        m_recnr = m_hrecnr;
    }
    const QString path = saveFileChooser()(this, m_tableName + QString::number(n) + QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    QList<int> selected;
    for (const QModelIndex& i : LB1->selectionModel()->selectedRows())
        selected << i.row();
    std::sort(selected.begin(), selected.end());
    TableEditor::exportToFile(path, exportRows(m_tableName, *model(), selected), false);
}

void Dateien::DatenImport1()
{
    if (!TableEditor::editableTable(db(), m_tableName))
        return;
    const QString path = openFileChooser()(this, QStringLiteral("Eine Import-Datei auswählen..."));
    if (path.isEmpty())
        return;
    TableEditor::importFile(db(), path, m_tableName);
    if (const auto query = TableEditor::listQuery(db(), m_tableName))
        refill(*query, 1);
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
