/*
 * Builds a narrow, frameless tool panel that lists a folder of interpretation texts as a tree and
 * opens a chosen file in a new text window. The constructor lays out the controls, wires the
 * tree's signals and lists the "Konstellationen" subfolder. showFolder resets the list and the
 * selection for any folder, and readInto adds one level of rows, storing each entry's fields in
 * item data roles. Expanding a row rereads its folder and collapsing drops its children. A click
 * stores the row's path in m_clicked for "anzeigen", and a double-click opens it at once through
 * opentxtfile.
 */
#include "text/ui/Info.h"

#include "app/AppContext.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "text/InfoListing.h"
#include "text/TextTemplates.h"
#include "text/ui/TextFenster.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Item data roles that hold each row's entry fields; the expand, click and double-click handlers
// read the path back through kPathRole.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDateRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;
constexpr int kKindRole = Qt::UserRole + 3;

// The user's documents folder, used to resolve the interpretation folder and the folder dialog's
// start.
QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}

Info::Info(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::Info, QString(), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Text-Infos"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setMinimumSize(64, 64);
    // The 200-pixel maximum width keeps the panel narrow; the resize matches the 196x630 design
    // size given to the form.
    setMaximumSize(200, QWIDGETSIZE_MAX);
    resize(196, 630);

    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    // The list grows with the panel; "anzeigen" stays at the bottom right
    // and "«" at the top right.
    using namespace FormAnchor;
    auto* form = new DesignForm(area, QSize(196, 630));
    form->add({
        {"selectFolderDialogBtn", FormKind::Button, QStringLiteral("SelectFolderDialog"), {12, 14, 133, 20}, Left | Top,
            12},
        {"arrayList", FormKind::TreeWidget, QString(), {12, 46, 164, 538}, Left | Top | Right | Bottom, 11},
        {"BtnClose", FormKind::ToolButton, QString::fromUtf8("«"), {164, 6, 25, 14}, Top | Right, 14},
        {"BtnZeigeText", FormKind::Button, QStringLiteral("anzeigen"), {54, 596, 80, 20}, Right | Bottom},
    });
    selectFolderDialogBtn = form->get<QPushButton>(u"selectFolderDialogBtn");
    arrayList = form->get<QTreeWidget>(u"arrayList");
    arrayList->setColumnCount(1);
    arrayList->setHeaderHidden(true);
    arrayList->setSelectionMode(QAbstractItemView::SingleSelection);
    BtnClose = form->get<QToolButton>(u"BtnClose");
    BtnZeigeText = form->get<QPushButton>(u"BtnZeigeText");
    // Stays disabled until a row is clicked, because m_clicked is still empty.
    BtnZeigeText->setEnabled(false);

    connect(selectFolderDialogBtn, &QPushButton::clicked, this, &Info::selectFolderDialogBtn_Action);
    connect(BtnClose, &QToolButton::clicked, this, &Info::BtnClose_Action);
    connect(BtnZeigeText, &QPushButton::clicked, this, &Info::BtnZeigeText_Action);
    // Old children are deleted before the reread; without takeChildren, each expansion would add
    // the rows a second time.
    connect(arrayList, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Read afresh on every expansion.
        qDeleteAll(item->takeChildren());
        readInto(item, item->data(0, kPathRole).toString());
    });
    // The ShowIndicator policy set in readInto stays after the children go, so the row can still
    // be expanded and reread.
    connect(arrayList, &QTreeWidget::itemCollapsed, this,
        [](QTreeWidgetItem* item) { qDeleteAll(item->takeChildren()); });
    // Any row, folder or file, enables "anzeigen"; opentxtfile ignores paths that are empty or end
    // with "/".
    connect(arrayList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_clicked = item->data(0, kPathRole).toString();
        BtnZeigeText->setEnabled(true);
    });
    connect(arrayList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_clicked = item->data(0, kPathRole).toString();
        opentxtfile(m_clicked);
    });
    // The panel sits 2 pixels right of the chart window, top-aligned: a chart at x=100 with width
    // 600 puts the panel at x=702.
    connect(this, &AppWindow::opened, this, [this] {
        m1().windows.Flg_Info = true;
        // Beside the chart window; whoever opened it may place it again.
        if (AppWindow* chart = m_ctx.windows ? m_ctx.windows->find(WindowSlot::Horoskop) : nullptr)
            move(chart->x() + chart->width() + 2, chart->y());
    });
    connect(this, &AppWindow::closed, this, [] { m1().windows.Flg_Info = false; });

    // The interpretation texts; sorted this once, as they are listed.
    const QString base
        = TextTemplates::interpretationFolder(m1().paths.PfadAstroTexte, documents());
    // An empty result counts as a missing folder and is reported with the path that was expected.
    const QString folder = TextTemplates::subFolder(base, QStringLiteral("Konstellationen"));
    if (folder.isEmpty()) {
        MessageSink::show(QStringLiteral("Der Ordner: ") + QDir(base).filePath(QStringLiteral("Konstellationen"))
            + QStringLiteral(" ist nicht vorhanden."));
    } else {
        showFolder(folder);
        // Only this first listing is sorted; rows read later by an expansion or by the folder
        // button keep the order readLevel returns.
        arrayList->sortItems(0, Qt::AscendingOrder);
    }
}

void Info::showFolder(const QString& folder)
{
    m_folder = folder;
    selectFolderDialogBtn->setText(QFileInfo(folder).fileName());
    // The form is laid out again after the button's text changes.
    if (DesignForm* form = DesignForm::of(this))
        form->relayout();
    // Clearing m_clicked and disabling "anzeigen" together keeps a path from the previous folder
    // from being opened.
    arrayList->clear();
    m_clicked.clear();
    BtnZeigeText->setEnabled(false);
    readInto(nullptr, folder);
}

void Info::readInto(QTreeWidgetItem* parent, const QString& folder)
{
    // The date texts are built relative to the context clock's today.
    const InfoListing::Level level = InfoListing::readLevel(folder, m_ctx.clock.today());
    for (const InfoListing::Entry& e : level.entries) {
        // A null parent makes the rows top-level items of the tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(arrayList);
        item->setText(0, e.name);
        item->setData(0, kPathRole, e.path);
        item->setData(0, kDateRole, e.date);
        item->setData(0, kSizeRole, e.size);
        item->setData(0, kKindRole, e.kind);
        item->setToolTip(0, e.date + QStringLiteral(", ") + e.size);
        // Folders get an expand arrow before they have any children, so itemExpanded fires and
        // their contents are read on demand.
        if (e.folder)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Entries read before the error are still listed; the error is shown once, after them.
    if (!level.error.isEmpty())
        MessageSink::show(level.error);
}

void Info::selectFolderDialogBtn_Action()
{
    // The dialog always starts at this fixed folder under documents, not at m_folder.
    const QString start = QDir(documents()).filePath(QStringLiteral("VendrakolloDoks/AstroTextFiles/Konstellationen"));
    FileChoice choice;
    choice.title = QStringLiteral("Ordnerauswahl");
    choice.start = start;
    choice.acceptLabel = QStringLiteral("Auswählen");
    choice.toolTip = QStringLiteral("NUR den gewünschten Ordner selektieren");
    const QString chosen = m_ctx.dialogs.folder(this, choice);
    // A cancelled dialog returns empty and leaves the current listing as it is.
    if (chosen.isEmpty())
        return;
    showFolder(chosen);
}

void Info::BtnClose_Action()
{
    // The closed handler clears the flag as well; clearing it here comes before close runs.
    m1().windows.Flg_Info = false;
    close();
}

void Info::BtnZeigeText_Action()
{
    opentxtfile(m_clicked);
}

void Info::opentxtfile(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return;
    // The part between the first and second dot of the file name is checked: "Mars.rtfd" gives
    // "rtfd" and is refused, while "a.b.rtfd" gives "b" and is not.
    if (QFileInfo(path).fileName().section(QLatin1Char('.'), 1, 1).compare(QLatin1String("rtfd"), Qt::CaseInsensitive)
        == 0) {
        MessageSink::show(QStringLiteral("Fehler beim Einlesen des Textfiles:\nDas gewählte File ist weder ein rtf- noch "
                                         "ein txt-File.\nrtfd-Files werden noch nicht unterstützt."));
        return;
    }
    // Any other file goes on to fileToNewTextfenster.
    TextFenster::fileToNewTextfenster(m_ctx, path);
}
