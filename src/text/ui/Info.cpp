#include "text/ui/Info.h"

#include "app/AppContext.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "text/InfoListing.h"
#include "text/TextTemplates.h"
#include "text/ui/TextDialogs.h"
#include "text/ui/TextFenster.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDateRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;
constexpr int kKindRole = Qt::UserRole + 3;

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}

std::function<QDate()>& Info::today()
{
    static std::function<QDate()> day = [] { return QDate::currentDate(); };
    return day;
}

Info::Info(AppContext& ctx, QWidget* parent)
    : AppWindow(WindowSlot::Info, QString(), parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Text-Infos"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setMinimumSize(64, 64);
    setMaximumSize(200, QWIDGETSIZE_MAX);
    resize(196, 630);

    auto* area = new QWidget(this);
    setCentralWidget(area);
    paintWindowColour(area);

    selectFolderDialogBtn = new QPushButton(QStringLiteral("SelectFolderDialog"), area);
    selectFolderDialogBtn->setObjectName(QStringLiteral("selectFolderDialogBtn"));
    QFont twelve = selectFolderDialogBtn->font();
    twelve.setPixelSize(12);
    selectFolderDialogBtn->setFont(twelve);

    arrayList = new QTreeWidget(area);
    arrayList->setObjectName(QStringLiteral("arrayList"));
    arrayList->setColumnCount(1);
    arrayList->setHeaderHidden(true);
    arrayList->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont eleven = arrayList->font();
    eleven.setPixelSize(11);
    arrayList->setFont(eleven);

    BtnClose = new QToolButton(area);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setText(QString::fromUtf8("«"));
    QFont fourteen = BtnClose->font();
    fourteen.setPixelSize(14);
    BtnClose->setFont(fourteen);

    BtnZeigeText = new QPushButton(QStringLiteral("anzeigen"), area);
    BtnZeigeText->setObjectName(QStringLiteral("BtnZeigeText"));
    BtnZeigeText->setEnabled(false);

    connect(selectFolderDialogBtn, &QPushButton::clicked, this, &Info::selectFolderDialogBtn_Action);
    connect(BtnClose, &QToolButton::clicked, this, &Info::BtnClose_Action);
    connect(BtnZeigeText, &QPushButton::clicked, this, &Info::BtnZeigeText_Action);
    connect(arrayList, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Read afresh on every expansion.
        qDeleteAll(item->takeChildren());
        readInto(item, item->data(0, kPathRole).toString());
    });
    connect(arrayList, &QTreeWidget::itemCollapsed, this,
        [](QTreeWidgetItem* item) { qDeleteAll(item->takeChildren()); });
    connect(arrayList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_clicked = item->data(0, kPathRole).toString();
        BtnZeigeText->setEnabled(true);
    });
    connect(arrayList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_clicked = item->data(0, kPathRole).toString();
        opentxtfile(m_clicked);
    });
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
    const QString folder = TextTemplates::subFolder(base, QStringLiteral("Konstellationen"));
    if (folder.isEmpty()) {
        MessageSink::show(QStringLiteral("Der Ordner: ") + QDir(base).filePath(QStringLiteral("Konstellationen"))
            + QStringLiteral(" ist nicht vorhanden."));
    } else {
        showFolder(folder);
        arrayList->sortItems(0, Qt::AscendingOrder);
    }
    placeControls();
}

void Info::placeControls()
{
    QWidget* area = centralWidget();
    if (!area)
        return;
    const int w = area->width();
    const int h = area->height();
    selectFolderDialogBtn->setGeometry(12, 14, std::min(133, std::max(w - 50, 20)), 20);
    arrayList->setGeometry(12, 46, std::max(w - 32, 10), std::max(h - 46 - 46, 10));
    BtnClose->setGeometry(w - 32, 6, 25, 14);
    BtnZeigeText->setGeometry(w - 142, h - 34, 80, 20);
}

void Info::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    placeControls();
}

void Info::showFolder(const QString& folder)
{
    m_folder = folder;
    selectFolderDialogBtn->setText(QFileInfo(folder).fileName());
    arrayList->clear();
    m_clicked.clear();
    BtnZeigeText->setEnabled(false);
    readInto(nullptr, folder);
}

void Info::readInto(QTreeWidgetItem* parent, const QString& folder)
{
    const InfoListing::Level level = InfoListing::readLevel(folder, today()());
    for (const InfoListing::Entry& e : level.entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(arrayList);
        item->setText(0, e.name);
        item->setData(0, kPathRole, e.path);
        item->setData(0, kDateRole, e.date);
        item->setData(0, kSizeRole, e.size);
        item->setData(0, kKindRole, e.kind);
        item->setToolTip(0, e.date + QStringLiteral(", ") + e.size);
        if (e.folder)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    if (!level.error.isEmpty())
        MessageSink::show(level.error);
}

void Info::selectFolderDialogBtn_Action()
{
    const QString start = QDir(documents()).filePath(QStringLiteral("VendrakolloDoks/AstroTextFiles/Konstellationen"));
    const QString chosen = textDialogs().chooseFolder ? textDialogs().chooseFolder(this, start) : QString();
    if (chosen.isEmpty())
        return;
    showFolder(chosen);
}

void Info::BtnClose_Action()
{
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
    if (QFileInfo(path).fileName().section(QLatin1Char('.'), 1, 1).compare(QLatin1String("rtfd"), Qt::CaseInsensitive)
        == 0) {
        MessageSink::show(QStringLiteral("Fehler beim Einlesen des Textfiles:\nDas gewählte File ist weder ein rtf- noch "
                                         "ein txt-File.\nrtfd-Files werden noch nicht unterstützt."));
        return;
    }
    TextFenster::fileToNewTextfenster(m_ctx, path);
}
