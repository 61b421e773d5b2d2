#include "search/ui/SucheHoroskop.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/TextFit.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/DisplayDatabaseError.h"
#include "db/HoroskopSort.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "engine/AcClock.h"
#include "engine/ChartEngine.h"
#include "search/StoredChartLoader.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace {

constexpr int kDesignWidth = 743;
constexpr int kDesignHeight = 390;
const QString kListWindowKey = QStringLiteral("Suche Horoskop");
const QString kTable = QStringLiteral("Horoskope");
const QString kSelectAll = QStringLiteral("SELECT * FROM Horoskope");
// The line describing the special search, and how far left it may grow (the
// record buttons end at 428).
constexpr QRect kDescription(456, 13, 258, 20);
constexpr int kDescriptionMinLeft = 434;
// The record label of a list whose reading was cut short.
const QString kCancelledCount = QStringLiteral("Records: abgebrochen");
// The record label of a list whose reading failed (the failure has been told).
const QString kUnreadCount = QStringLiteral("Records: nicht gelesen");

}

SucheHoroskop::SucheHoroskop(AppContext& ctx)
    : AppWindow(WindowSlot::SucheHoroskop, kListWindowKey)
    , m_ctx(ctx)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("SucheHoroskop"));
    setWindowTitle(QStringLiteral("{AppName}: Horoskop suchen.."));
    setCentredWhenNew(true);
    setDialogKeys(true);
    showMenuBar(Menueleiste1());
    m_central = new QWidget(this);
    setCentralWidget(m_central);
    paintWindowColour(m_central);
    setMinimumSize(64, 64);
    buildControls();
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
    connectHandlers();
    FeldPopup_Open();
    LB2_Open();
    connect(this, &AppWindow::opened, this, &SucheHoroskop::Event_Open);
}

SucheHoroskop::~SucheHoroskop()
{
    if (m_LB2)
        m_LB2->viewport()->removeEventFilter(this);
}

void SucheHoroskop::buildControls()
{
    using namespace FormAnchor;
    using K = FormKind;
    auto* form = m_form = new DesignForm(m_central, QSize(kDesignWidth, kDesignHeight));
    // The search panel; its controls lie on it.
    auto* panel = form->place(new QFrame(m_central), {29, 292, 685, 54}, Left | Right | Bottom, "RoundRectangle1");
    panel->setStyleSheet(
        QStringLiteral("#RoundRectangle1 { background: #FFF9EA; border: 1px solid black; border-radius: 8px; }"));
    m_BtnSucheSpezial = form->add<QToolButton>(
        {"BtnSucheSpezial", K::ToolButton, QStringLiteral("SucheSpezial"), {526, 313, 107, 22}, Left | Bottom});
    form->add({
        {"Label2", K::Label, QStringLiteral("Such-Eingabe"), {51, 299, 80, 12}, Left | Bottom, 9},
        {"Label3", K::Label, QStringLiteral("SuchKriterium"), {292, 300, 80, 12}, Left | Bottom, 9},
        {"Label4", K::Label, QStringLiteral("neues Horoskop"), {634, 300, 76, 12}, Right | Bottom, 9},
        {"Label1", K::Label, QStringLiteral("Ein Horoskop auswählen..."), {29, 11, 176, 20}, Left | Top, 12},
    });
    m_SuchFeld = form->add<QLineEdit>({"SuchFeld", K::LineEdit, {}, {50, 312, 197, 22}, Left | Bottom});
    m_FeldPopup = form->add<QComboBox>({"FeldPopup", K::ComboBox, {}, {290, 312, 120, 20}, Left | Bottom});
    m_BtnClear
        = form->add<QPushButton>({"BtnClear", K::Button, QStringLiteral("X"), {252, 312, 25, 20}, Left | Bottom, 10});
    m_BtnSuchen
        = form->add<QPushButton>({"BtnSuchen", K::Button, QStringLiteral("Suchen"), {417, 313, 80, 20}, Left | Bottom});
    m_BtnNeu = form->add<QPushButton>({"BtnNeu", K::Button, QStringLiteral("Neu"), {651, 314, 47, 20}, Right | Bottom});
    m_LB2 = form->add<QTableView>({"LB2", K::TableView, {}, {29, 41, 687, 240}, Left | Top | Right | Bottom, 11});
    m_BtnZeigen = form->add<QPushButton>(
        {"BtnZeigen", K::Button, QStringLiteral("zeigen"), {640, 358, 80, 20}, Right | Bottom});
    m_BtnAbbrechen = form->add<QPushButton>(
        {"BtnAbbrechen", K::Button, QStringLiteral("Abbruch"), {548, 358, 80, 20}, Right | Bottom});
    m_AnzahlRecs
        = form->add<QLabel>({"AnzahlRecs", K::Label, QStringLiteral("Records: "), {221, 11, 144, 20}, Left | Top, 12});
    m_BtnFirstR = form->add<QPushButton>({"BtnFirstR", K::Button, QStringLiteral("⬆"), {402, 11, 26, 20}, Left | Top});
    m_BtnLastR = form->add<QPushButton>({"BtnLastR", K::Button, QStringLiteral("⬇"), {367, 11, 26, 20}, Left | Top});
    m_Beschrtxt = form->add<QLineEdit>({"Beschrtxt", K::LineEdit, {}, kDescription, Left | Top | Right, 11});
    m_BBHsVergleich = form->add<QToolButton>(
        {"BBHsVergleich", K::ToolButton, QStringLiteral("HsVgl ist aktiv"), {418, 358, 118, 22}, Right | Bottom});
    m_BtnHorDelete = form->add<QPushButton>(
        {"BtnHorDelete", K::Button, QStringLiteral("Löschen"), {29, 358, 75, 20}, Left | Bottom});
    panel->lower();

    m_BtnSucheSpezial->setCheckable(true);
    m_BtnSucheSpezial->setStyleSheet(QStringLiteral("QToolButton { background: #E7E9FF; font-style: italic; }"));
    for (QPushButton* b : m_central->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoDefault(false);
    m_BtnClear->setToolTip(QStringLiteral("Löscht alle EingabeFelder"));
    m_BtnNeu->setToolTip(QStringLiteral("öffnet GebDatenfenster"));
    m_BtnHorDelete->setToolTip(QStringLiteral("Löscht den selektierten Record !"));
    m_BtnHorDelete->setEnabled(false);
    m_BtnZeigen->setDefault(true);
    m_BtnZeigen->setEnabled(false);

    m_model = new SqlTableModel(m_LB2);
    m_model->setSortRules(HoroskopSort::listRule);
    // A million stored charts take seconds to list: the window stays alive.
    m_model->setReadsAside(true);
    connect(m_model, &SqlTableModel::refreshed, this, &SucheHoroskop::refreshed);
    // The screen line of the chosen chart as the rows are about to change
    // under it (a refresh handing over its rows, a sort).
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this,
        [this] { m_handOverLine = selectedRow() - topRow(); });
    m_LB2->setModel(m_model);
    // After the view's selection has followed its rows.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &SucheHoroskop::rowsMoved);
    m_LB2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_LB2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_LB2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_LB2->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_LB2->setGridStyle(Qt::DotLine);
    m_LB2->verticalHeader()->hide();
    m_LB2->verticalHeader()->setDefaultSectionSize(15);
    m_LB2->verticalHeader()->setMinimumSectionSize(15);
    m_LB2->horizontalHeader()->setSectionsClickable(true);
    m_LB2->horizontalHeader()->setSortIndicatorShown(true);
    m_LB2->horizontalHeader()->setHighlightSections(false);

    m_Beschrtxt->setReadOnly(true);
    m_Beschrtxt->setFocusPolicy(Qt::NoFocus);
    m_Beschrtxt->setFrame(false);
    QPalette p = m_Beschrtxt->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(QRgb(m_ctx.state->colors.ColorFenster)));
    m_Beschrtxt->setPalette(p);

    m_BBHsVergleich->setCheckable(true);
    m_BBHsVergleich->setStyleSheet(
        QStringLiteral("QToolButton { color: #FF0000; background: #FFFF00; font-style: italic; }"));
    m_BBHsVergleich->hide();
    // Only the chart window's switch presses it, so it needs the chart window.
    m_BBHsVergleich->setEnabled(m_windows.find(WindowSlot::Horoskop) != nullptr);
}

void SucheHoroskop::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    emit moved();
    // Moved while the special search is closed: every stored horoscope
    // again, once for all the moves of a drag.
    if (isOpen() && !m_windows.find(WindowSlot::SucheSpezial))
        m_moveRefillSoon.request();
}

void SucheHoroskop::refillAfterMoves()
{
    // Moved while its rows are read or sorted: the rows of that reading
    // stay (a reading inside it would cut it short).
    if (!m_windows.find(WindowSlot::SucheSpezial) && !m_model->reading())
        listAll();
}

void SucheHoroskop::BtnSucheSpezial_Action(bool down)
{
    if (down) {
        if (m_windows.open(WindowSlot::SucheSpezial))
            emit dockRequested();
    } else {
        m_windows.close(WindowSlot::SucheSpezial);
        listAll();
    }
    // The button shows the window's state, whatever happened.
    const QSignalBlocker blocker(m_BtnSucheSpezial);
    m_BtnSucheSpezial->setChecked(m_windows.find(WindowSlot::SucheSpezial) != nullptr);
}

void SucheHoroskop::specialSearchOpen(bool open)
{
    m_Beschrtxt->setFrame(open);
    m_Beschrtxt->update();
    for (QWidget* w :
        {static_cast<QWidget*>(m_BtnSuchen), static_cast<QWidget*>(m_SuchFeld), static_cast<QWidget*>(m_FeldPopup)})
        w->setEnabled(!open);
}

bool SucheHoroskop::fill(const QString& query, int sortColumn, const QVariantList& params)
{
    m_filled = true;
    m_asked = Listing {query, params, sortColumn};
    // A refresh after a delete ends unused with this filling.
    m_deleted = false;
    if (m_model->reading()) {
        // One reading at a time: this one follows the one under way, which
        // keeps its rows on screen until then.
        m_stale = true;
        return false;
    }
    // The readings one after the other keep one progress window.
    LongWork::Chain chain;
    bool open = true;
    Listing read;
    do {
        // This reading serves a refill asked for until now.
        m_stale = false;
        m_refillSoon = false;
        read = *m_asked;
        Datenbank::PopulateOptions options;
        options.params = read.params;
        // Closed meanwhile (the event loop turns while the rows are read),
        // the window is deleted once the filling has returned.
        open = outliveWait([&] { Datenbank::PopulateListBox1(m_LB2, kTable, read.query, read.sort, options); });
        // Changed while they were read (or another filling asked for): the
        // rows are read once more, for all the changes of that time; rows
        // shown from elsewhere meanwhile (the special search) let go of it.
    } while (open && m_stale && m_asked && !m_model->cancelled());
    m_asked.reset();
    if (m_stale)
        m_relistSoon.request();
    if (m_model->readFailed()) {
        // Not read (another program's lock, say; told): the rows listed
        // stay with their count and the record of where they came from (a
        // search refused is made when the user searches again); a list that
        // never read says so.
        if (!m_listed)
            m_AnzahlRecs->setText(kUnreadCount);
        return false;
    }
    if (!m_model->cancelled()) {
        // The rows listed now are this reading's.
        m_rows = Rows::Query;
        m_listing = read;
        m_listed = true;
        // Opened while the file was held: the columns the popup lacked.
        if (m_FeldPopup->count() <= 1)
            FeldPopup_Open();
        // A label telling of a reading cut short or failed tells the count again.
        if (m_AnzahlRecs->text() == kCancelledCount || m_AnzahlRecs->text() == kUnreadCount)
            showRecordCount();
        return true;
    }
    // Cut short ("Abbruch", the window closing): no rows rather than some,
    // or rows of the list before; the label says why.
    showCancelled();
    return false;
}

void SucheHoroskop::clearList()
{
    m_filled = true;
    m_asked.reset();
    m_rows = Rows::None;
    m_LB2->clearSelection();
    m_model->clearRows();
}

void SucheHoroskop::showCancelled()
{
    clearList();
    m_AnzahlRecs->setText(kCancelledCount);
}

void SucheHoroskop::listAll()
{
    if (fill(kSelectAll, 1))
        showRecordCount();
}

void SucheHoroskop::showRows(const QList<QStringList>& rows)
{
    m_filled = true;
    m_asked.reset();
    m_rows = Rows::Hits;
    m_LB2->clearSelection();
    m_model->setRows(rows);
    showBatch();
}

void SucheHoroskop::showRowIds(const QList<qint64>& ids)
{
    m_filled = true;
    m_asked.reset();
    m_rows = Rows::Hits;
    m_LB2->clearSelection();
    m_model->setRowIds(ids);
    showBatch();
}

void SucheHoroskop::showBatch()
{
    {
        const QSignalBlocker blocker(m_LB2->horizontalHeader());
        m_LB2->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    showRecordCount(QStringLiteral("    "));
}

void SucheHoroskop::setDescription(const QString& text)
{
    m_Beschrtxt->setText(text);
    m_Beschrtxt->setCursorPosition(0);
    // A longer description widens the line to the left, as far as the space
    // beside the record buttons reaches; its right edge stays. The field
    // keeps two pixels free on each side of its text and one for the cursor.
    QStyleOptionFrame frame;
    frame.initFrom(m_Beschrtxt);
    frame.rect = m_Beschrtxt->rect();
    frame.lineWidth = m_Beschrtxt->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_Beschrtxt);
    const int contents = m_Beschrtxt->style()->subElementRect(QStyle::SE_LineEditContents, &frame, m_Beschrtxt).width();
    const QMargins m = m_Beschrtxt->textMargins();
    const QFontMetrics metrics = m_Beschrtxt->fontMetrics();
    const int textWidth = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right() + 1);
    const int needed = textWidth + m_Beschrtxt->width() - contents + m.left() + m.right() + 5;
    const int grow = std::clamp(needed - kDescription.width(), 0, kDescription.left() - kDescriptionMinLeft);
    m_form->setDesign(m_Beschrtxt, kDescription.adjusted(-grow, 0, 0, 0));
}

void SucheHoroskop::connectHandlers()
{
    connect(m_SuchFeld, &QLineEdit::textChanged, this, &SucheHoroskop::SuchFeld_TextChange);
    connect(m_FeldPopup, &QComboBox::activated, this, &SucheHoroskop::FeldPopup_Change);
    connect(m_BtnSuchen, &QPushButton::clicked, this, &SucheHoroskop::BtnSuchen_Action);
    connect(m_BtnClear, &QPushButton::clicked, this, &SucheHoroskop::BtnClear_Action);
    connect(m_BtnNeu, &QPushButton::clicked, this, [this] { m_windows.open(WindowSlot::GebDaten); });
    connect(m_BtnZeigen, &QPushButton::clicked, this, &SucheHoroskop::BtnZeigen_Action);
    connect(m_BtnAbbrechen, &QPushButton::clicked, this, &SucheHoroskop::BtnAbbrechen_Action);
    connect(m_BtnHorDelete, &QPushButton::clicked, this, &SucheHoroskop::BtnHorDelete_Action);
    connect(m_BtnFirstR, &QPushButton::clicked, this, &SucheHoroskop::BtnFirstR_Action);
    connect(m_BtnLastR, &QPushButton::clicked, this, &SucheHoroskop::BtnLastR_Action);
    connect(m_BBHsVergleich, &QToolButton::clicked, this, &SucheHoroskop::BBHsVergleich_Action);
    // "SucheSpezial" is pressed exactly while the special search is open (its
    // slot's action, disabled while that window is not part of the program);
    // a click docks it or closes it.
    QAction* special = m_windows.action(WindowSlot::SucheSpezial);
    const auto follow = [this, special] {
        const QSignalBlocker blocker(m_BtnSucheSpezial);
        m_BtnSucheSpezial->setChecked(special->isChecked());
        m_BtnSucheSpezial->setEnabled(special->isEnabled());
    };
    connect(special, &QAction::changed, this, follow);
    follow();
    connect(m_BtnSucheSpezial, &QToolButton::clicked, this, &SucheHoroskop::BtnSucheSpezial_Action);
    connect(&chartEvents(), &ChartEvents::windowOpened, this, [this](int slot) {
        if (slot == WindowSlot::SucheSpezial)
            specialSearchOpen(true);
    });
    connect(&chartEvents(), &ChartEvents::windowClosed, this, [this](int slot) {
        if (slot == WindowSlot::SucheSpezial)
            specialSearchOpen(false);
    });
    connect(&chartEvents(), &ChartEvents::storedChartsChanged, this, &SucheHoroskop::storedChartsChanged);
    connect(m_LB2->horizontalHeader(), &QHeaderView::sectionClicked, this, &SucheHoroskop::LB2_SortColumn);
    connect(m_LB2, &QTableView::doubleClicked, this, &SucheHoroskop::LB2_DoubleClick);
    connect(m_LB2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { LB2_Change(current.row()); });
    connect(m_LB2->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { m_choice = chosen(); });
    // A press remembers the screen line of its row before the selection moves.
    m_LB2->viewport()->installEventFilter(this);
}

void SucheHoroskop::LB2_Open()
{
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), m_LB2, kTable);
    const QStringList widths = (QStringLiteral("0") + QLatin1String(Datenbank::kLBW_Hor)).split(QLatin1Char(','));
    for (int c = 0; c < widths.size(); ++c)
        m_LB2->setColumnWidth(c, widths.at(c).toInt());
    m_LB2->setColumnHidden(0, true);
    TextFit::growColumnsToHeadings(m_LB2->horizontalHeader());
    // The rows are read once the window shows (fillAtOpen).
}

void SucheHoroskop::fillAtOpen()
{
    // Rows shown meanwhile (a special search, a save) stay.
    if (m_filled || !isOpen())
        return;
    if (fill(kSelectAll, m1().windows.sSortColumn)) {
        showRecordCount();
        BtnLastR_Action();
    }
}

void SucheHoroskop::FeldPopup_Open()
{
    const QSignalBlocker blocker(m_FeldPopup);
    m_FeldPopup->clear();
    m_FeldPopup->addItem(QStringLiteral("NachName"));
    // Not read (another program holds the file): the first filling that
    // reads adds them.
    if (const DbSchema::Names columns = DbSchema::columnNames(Datenbank::DuvirOV(), kTable); columns)
        m_FeldPopup->addItems(*columns);
    m_FeldPopup->setCurrentIndex(0);
    m_FeldIndex = 3;
}

void SucheHoroskop::FeldPopup_Change(int row)
{
    m_Feldname = m_FeldPopup->itemText(row);
    m_FeldIndex = row <= 0 ? 3 : row - 1;
}

void SucheHoroskop::SuchFeld_TextChange(const QString& text)
{
    // Return searches while a text is typed and shows the chosen chart otherwise.
    m_BtnSuchen->setDefault(!text.isEmpty());
    m_BtnZeigen->setDefault(text.isEmpty());
}

void SucheHoroskop::BtnSuchen_Action()
{
    SqlConnection& db = Datenbank::DuvirOV();
    // The column comes from the table's own columns, the text is a parameter:
    // "%" and "_" typed stay wildcards, as in any LIKE.
    const DbSchema::Name column = DbSchema::columnName(db, kTable, m_Feldname);
    if (!column.read()) {
        // The schema not read (another program holds the file): told; the
        // rows listed, the text typed and the focus stay.
        MessageSink::show(Module1::readFailureText(db), MessageSink::Kind::Error);
        return;
    }
    if (column) {
        const bool listed
            = fill(QStringLiteral("SELECT * FROM Horoskope WHERE %1 LIKE ?").arg(DbSchema::quoteIdentifier(*column)),
                m_FeldIndex, {m_SuchFeld->text() + QLatin1Char('%')});
        // Not read (told): as above, Return searches again.
        if (!listed && !m_model->reading() && m_model->readFailed())
            return;
    } else {
        m_model->clearRows();
    }
    m_LB2->setFocus();
    m_BtnZeigen->setEnabled(true);
    m_BtnSuchen->setDefault(false);
    m_BtnZeigen->setDefault(true);
}

void SucheHoroskop::BtnClear_Action()
{
    m_SuchFeld->clear();
    listAll();
}

void SucheHoroskop::showRecordCount(const QString& suffix)
{
    m_AnzahlRecs->setText(QStringLiteral("Records: ") + QString::number(m_model->rowCount()) + suffix);
}

void SucheHoroskop::refillSoon()
{
    m_refillSoon = true;
    m_stale = true;
    m_relistSoon.request();
}

void SucheHoroskop::refill()
{
    m_refillSoon = false;
    const std::optional<Datenbank::StoredNames> chart = m_choice;
    if (!fill(kSelectAll, m1().windows.sSortColumn))
        return;
    m_LB2->clearSelection();
    choose(chart);
    showRecordCount();
}

std::optional<Datenbank::StoredNames> SucheHoroskop::chosen() const
{
    const int row = selectedRow();
    return row >= 0 ? shownRow(row) : std::nullopt;
}

DbSchema::Answer SucheHoroskop::sameChart(int row, const Datenbank::StoredNames& chart) const
{
    const std::optional<Datenbank::StoredNames> now = shownRow(row);
    if (!now)
        return DbSchema::Answer::unread();
    return DbSchema::answer(
        now->id == chart.id && now->hrecnr == chart.hrecnr && chart.samePerson(now->vorName, now->nachName));
}

void SucheHoroskop::choose(const std::optional<Datenbank::StoredNames>& chart)
{
    for (int row = 0; chart && row < m_model->rowCount(); ++row) {
        if (m_model->id(row) == chart->id) {
            // A row not read now is chosen by its ID: an act on it checks the
            // names as stored.
            if (const DbSchema::Answer same = sameChart(row, *chart); !same.read() || same)
                m_LB2->selectRow(row);
            return;
        }
    }
}

void SucheHoroskop::LB2_SortColumn(int column)
{
    // A second click on the same heading turns the order round.
    const Qt::SortOrder order = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    // A refresh under way ends with the sort: the rows are read once more after it.
    if (m_model->refreshing())
        m_stale = true;
    // Closed while sorting: the rows and the heading no longer matter.
    if (!outliveWait([&] { m_model->sort(column, order); }))
        return;
    if (m_stale)
        m_relistSoon.request();
    // Not sorted (cut short, or the rows not read): the next opening sorts as
    // the rows are now.
    if (Datenbank::markSort(m_LB2))
        m1().windows.sSortColumn = column;
}

int SucheHoroskop::selectedRow() const
{
    const QModelIndexList rows = m_LB2->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int SucheHoroskop::topRow() const
{
    return m_LB2->verticalScrollBar()->value();
}

void SucheHoroskop::scrollToTop(int row)
{
    // Rows outside the list clamp to its ends.
    QScrollBar* bar = m_LB2->verticalScrollBar();
    bar->setValue(std::clamp(row, bar->minimum(), bar->maximum()));
}

bool SucheHoroskop::eventFilter(QObject* watched, QEvent* event)
{
    if (m_LB2 && watched == m_LB2->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int row = m_LB2->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        if (row >= 0) {
            m_lastListPos = row - topRow();
            enableRowButtons();
        }
    }
    return AppWindow::eventFilter(watched, event);
}

void SucheHoroskop::enableRowButtons()
{
    m_BtnZeigen->setEnabled(true);
    m_BtnHorDelete->setEnabled(true);
}

void SucheHoroskop::LB2_Change(int row)
{
    // The selected row keeps the screen line of the last click.
    if (row >= 0)
        scrollToTop(row - m_lastListPos);
}

void SucheHoroskop::BtnFirstR_Action()
{
    scrollToTop(0);
}

void SucheHoroskop::BtnLastR_Action()
{
    scrollToTop(m_model->rowCount() - 1);
}

bool SucheHoroskop::ShowHoroskop()
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    const std::optional<Datenbank::StoredNames> listed = shownForAct(row);
    if (!listed)
        return false;
    const Datenbank::StoredNames& shown = *listed;
    const bool asChart = StoredChartLoader::modeOf(m1().mode) == StoredChartLoader::Mode::Chart;
    // A comment window on the chart shown finishes with it first (the save
    // dialog it offers answered; its "Abbruch" keeps the chart); the row is
    // read as it is stored after that.
    bool leaves = true;
    if (asChart && (!outliveWait([&leaves] { leaves = chartEvents().mayLeaveChart(); }) || !leaves))
        return false;
    // The row as it is stored now, if it is still the one shown.
    const std::optional<QStringList> stored = Datenbank::stillStored(Datenbank::DuvirOV(), shown);
    if (!stored) {
        Module1::DisplayDatabaseError(Datenbank::DuvirOV(), false);
        return false;
    }
    if (stored->isEmpty()) {
        rowChanged(shown, QStringLiteral("Nichts geladen"));
        return false;
    }
    const QStringList& cells = *stored;

    if (m1().mode.Flg_ACUhr || AcClock::instance().isRunning())
        AcClock::instance().StopAcUhr();
    if (asChart)
        emit chartEvents().storedChartLoading();
    // The engine runs while the event loop turns: the window may close meanwhile.
    outliveWait([&] {
        StoredChartLoader::load(cells, Datenbank::DuvirOV(), ChartEngine::groupFate());
        // The chart window (made when there is none) redraws; then it shows
        // the loaded chart in front.
        ChartEngine::redraw();
        emit chartEvents().storedChartLoaded();
    });
    return true;
}

void SucheHoroskop::BtnZeigen_Action()
{
    if (ShowHoroskop() && isOpen())
        close();
}

void SucheHoroskop::LB2_DoubleClick()
{
    m1().display.flg_LP = false;
    ShowHoroskop();
}

void SucheHoroskop::BtnAbbrechen_Action()
{
    // The mode stays as the opener set it.
    close();
}

void SucheHoroskop::escapePressed()
{
    BtnAbbrechen_Action();
}

void SucheHoroskop::BtnHorDelete_Action()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // What the row shows as the question is asked (the list may be read
    // again while it waits).
    const std::optional<Datenbank::StoredNames> listed = shownForAct(row);
    if (!listed)
        return;
    const Datenbank::StoredNames& shown = *listed;
    if (!Datenbank::ConfirmDelete(QStringLiteral("Einen Record")))
        return;
    SqlConnection& db = Datenbank::DuvirOV();
    const int sortColumn = m_model->sortColumn();
    bool ok = db.begin();
    // The ID still names that row, checked in the transaction that deletes it.
    std::optional<QStringList> stored;
    if (ok) {
        stored = Datenbank::stillStored(db, shown);
        ok = stored.has_value();
    }
    const bool same = ok && !stored->isEmpty();
    if (same) {
        SqlStatement st = db.prepare(QStringLiteral("DELETE FROM Horoskope WHERE ID = ?"));
        ok = st.isValid() && st.bind(1, shown.id) && st.exec();
    }
    ok = ok && db.commit();
    if (!ok) {
        // The row stays, in the list as in the table.
        Module1::DisplayDatabaseError(db, true);
        return;
    }
    if (!same) {
        rowChanged(shown, QStringLiteral("Nichts gelöscht"));
        return;
    }
    // The other windows that hold IDs hear of it. Every chart listed, the
    // list reads its rows again aside, as after a save, the rows on screen
    // and the window free meanwhile; a search shown gives way to every chart.
    emit chartEvents().storedChartsChanged();
    if (m_rows == Rows::Query && m_listing.query == kSelectAll && !m_model->reading()
        && m_model->refresh(kSelectAll, {}, sortColumn, m_model->sortOrder())) {
        m_stale = false;
        m_refillSoon = false;
        m_deleted = true;
        return;
    }
    if (fill(kSelectAll, sortColumn))
        showRecordCount();
}

std::optional<Datenbank::StoredNames> SucheHoroskop::shownRow(int row, QString* why) const
{
    return Datenbank::listedNames(*m_model, row, why);
}

std::optional<Datenbank::StoredNames> SucheHoroskop::shownForAct(int row) const
{
    QString why;
    const std::optional<Datenbank::StoredNames> shown = shownRow(row, &why);
    if (!shown)
        MessageSink::show(why, MessageSink::Kind::Error);
    return shown;
}

void SucheHoroskop::rowChanged(const Datenbank::StoredNames& shown, const QString& what)
{
    MessageSink::show(QStringLiteral("%1: „%2“ (HorNr %3) steht nicht mehr so in der Datenbank, wie die Liste es "
                                     "zeigt; die Horoskope wurden inzwischen in einem anderen Fenster geändert. Die "
                                     "Liste wird neu eingelesen, bitte das Horoskop noch einmal auswählen.")
                          .arg(what, shown.display(), shown.hrecnr),
        MessageSink::Kind::Warning);
    if (!isOpen())
        return;
    // Read here, at once: the user chooses again from the rows as they are.
    m_stale = true;
    m_readHere = true;
    relist();
}

void SucheHoroskop::storedChartsChanged()
{
    m_stale = true;
    m_relistSoon.request();
}

void SucheHoroskop::relist()
{
    if (!m_stale || !isOpen() || m_model->reading())
        return;
    // A filling asked for while a sort read the rows: made now.
    if (m_asked && !m_refillSoon) {
        m_readHere = false;
        const Listing asked = *m_asked;
        if (fill(asked.query, asked.sort, asked.params))
            showRecordCount();
        return;
    }
    // Every stored horoscope listed already: read again aside, the rows on
    // screen meanwhile and the window free (a save does not wait for it).
    if (m_rows == Rows::Query && m_listing.query == kSelectAll && !m_readHere && m_model->refresh()) {
        m_stale = false;
        m_refillSoon = false;
        return;
    }
    m_readHere = false;
    if (m_refillSoon) {
        refill();
        return;
    }
    switch (m_rows) {
    case Rows::None:
        // Nothing listed that could be out of date.
        m_stale = false;
        break;
    case Rows::Query: {
        // The same search again, sorted by the same column; the chart chosen
        // stays chosen, the same rows on screen.
        const int top = topRow();
        const std::optional<Datenbank::StoredNames> chart = m_choice;
        const int sortColumn = m_model->sortColumn() >= 0 ? m_model->sortColumn() : m_listing.sort;
        if (!fill(m_listing.query, sortColumn, m_listing.params))
            return;
        m_LB2->clearSelection();
        showRecordCount();
        scrollToTop(top);
        choose(chart);
        break;
    }
    case Rows::Hits:
        m_stale = false;
        if (m_windows.find(WindowSlot::SucheSpezial)) {
            emit hitsOutdated();
        } else {
            // Hits of a search no longer open: every stored horoscope.
            listAll();
        }
        break;
    }
}

void SucheHoroskop::rowsMoved()
{
    // The rows changed under the choice (a refresh handed over its rows, a
    // sort): the chosen row follows its ID. While that ID still names the
    // chart chosen it stays chosen; a row its ID names now is another chart
    // (the table editor renumbered the rows), and a chart gone leaves none.
    const int row = selectedRow();
    // A row that could not be read (now, or when it was chosen) keeps the
    // choice: a read that failed says nothing of the chart, and an act on it
    // checks the names as stored.
    if (row >= 0) {
        if (!m_choice)
            return;
        if (const DbSchema::Answer same = sameChart(row, *m_choice); !same.read() || same)
            return;
    }
    m_LB2->clearSelection();
    m_choice.reset();
}

void SucheHoroskop::refreshed(bool ok)
{
    if (!isOpen())
        return;
    // The chart still chosen keeps its screen line.
    if (const int row = selectedRow(); ok && row >= 0)
        scrollToTop(row - m_handOverLine);
    // One more follows for the changes meanwhile.
    if (m_model->refreshing())
        return;
    const bool deleted = std::exchange(m_deleted, false);
    if (!ok) {
        // Not read (told by the list, which waits for a file another program
        // holds): the rows listed stay.
        if (m_stale)
            m_relistSoon.request();
        return;
    }
    showRecordCount();
    // The chart deleted here: the row after a delete, as a filling chooses it.
    if (deleted && selectedRow() < 0)
        Datenbank::LocateIDinListe(m_LB2, m_model->rowCount());
    if (m_stale)
        m_relistSoon.request();
}

void SucheHoroskop::setComparison(bool on)
{
    m_BBHsVergleich->setEnabled(on || m_windows.find(WindowSlot::Horoskop) != nullptr);
    m_BBHsVergleich->setChecked(on);
    m_BBHsVergleich->setVisible(on);
}

void SucheHoroskop::BBHsVergleich_Action(bool down)
{
    if (down) {
        // Only ever visible while pressed: a press from the user is taken back.
        m_BBHsVergleich->setChecked(false);
    }
    // Released: the house comparison ends, the list stays open in chart mode.
    m_BBHsVergleich->hide();
    ChartState& s = m1();
    s.mode.Flg_HsV = false;
    s.mode.Flg_Trans = false;
    if (QAction* item = MenuRegistry::instance().action(QStringLiteral("ExtrasHsVergleich")))
        item->setChecked(false);
    emit chartEvents().displayChanged();
}

void SucheHoroskop::Event_Open()
{
    ChartState& s = m1();
    if (m_windows.find(WindowSlot::Horoskop) && (s.mode.Flg_ACUhr || AcClock::instance().isRunning()))
        AcClock::instance().StopAcUhr();
    s.windows.Flg_SucheHor = true;
    m_SuchFeld->setFocus();
    // The window shows first, empty; the rows follow (read aside, past a
    // second with a progress window and "Abbruch"), then the list scrolls to
    // its end.
    QTimer::singleShot(0, this, &SucheHoroskop::fillAtOpen);
}

void SucheHoroskop::closeEvent(QCloseEvent* event)
{
    AppWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // A list still being read stops reading; its filling returns cut short.
    m_model->stopReading();
    m1().windows.Flg_SucheHor = false;
    // A special search docked below the list closes with it.
    m_windows.close(WindowSlot::SucheSpezial);
}
