#include "places/ui/TZName.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "places/ZoneNames.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

constexpr int kTZNameWidth = 580;
constexpr int kTZNameHeight = 135;
// Columns of the list: CountryCode and TimeZoneID.
constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;
const QString kTZNameKey = QStringLiteral("„Suche TZName“");

}

TZName::TZName(AppContext&, ZoneNamePartner* partner, QWidget* parent)
    : AppWindow(WindowSlot::TZName, kTZNameKey, parent)
    , m_partner(partner)
    , m_partnerObject(partner ? partner->zonePartnerObject() : nullptr)
{
    setObjectName(QStringLiteral("TZName"));
    setWindowTitle(QStringLiteral("TimeZones"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setWindowModality(Qt::NonModal);
    setCentredWhenNew(true);
    setDialogKeys(true);
    setCentralWidget(new QWidget(this));
    setMinimumSize(64, 64);
    resize(kTZNameWidth, kTZNameHeight);
    buildControls();

    Datenbank::FieldNamesToHeaders(db(), m_LBTZNames, ZoneNames::kTable);
    for (int c = 0; c < model()->columnCount(); ++c) {
        const int width = c < int(std::size(ZoneNames::kColumnWidths)) ? ZoneNames::kColumnWidths[c] : 100;
        m_LBTZNames->setColumnHidden(c, width == 0);
        if (width > 0)
            m_LBTZNames->setColumnWidth(c, width);
    }
    connect(m_PopUpLaender, &QComboBox::currentIndexChanged, this, &TZName::PopUpLaender_Change);
    connect(m_LBTZNames, &QTableView::clicked, this, &TZName::LBTZNames_CellClick);
    connect(m_BtnOk, &QPushButton::clicked, this, &TZName::close);
    connect(m_BtnCancel, &QPushButton::clicked, this, &TZName::close);
    fillCountries();
}

TZName::~TZName() = default;

void TZName::buildControls()
{
    QWidget* c = centralWidget();
    paintWindowColour(c);
    m_Label1 = new QLabel(QStringLiteral("Land"), c);
    m_Label2 = new QLabel(QStringLiteral("TimeZoneName"), c);
    m_PopUpLaender = new QComboBox(c);
    m_PopUpLaender->setObjectName(QStringLiteral("PopUpLaender"));
    QFont small = m_PopUpLaender->font();
    small.setPixelSize(11);
    m_PopUpLaender->setFont(small);
    m_Label3 = new QLabel(QStringLiteral("->"), c);
    m_Label3->setAlignment(Qt::AlignCenter);
    m_LBTZNames = new QTableView(c);
    m_LBTZNames->setObjectName(QStringLiteral("LBTZNames"));
    Datenbank::listModel(m_LBTZNames);
    m_LBTZNames->setFont(small);
    m_LBTZNames->verticalHeader()->hide();
    m_LBTZNames->verticalHeader()->setMinimumSectionSize(1);
    m_LBTZNames->verticalHeader()->setDefaultSectionSize(13);
    m_LBTZNames->setShowGrid(true);
    m_BtnCancel = new QPushButton(QStringLiteral("Abbruch"), c);
    m_BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_BtnCancel->setAutoDefault(false);
    m_BtnOk = new QPushButton(QStringLiteral("Ok"), c);
    m_BtnOk->setObjectName(QStringLiteral("BtnOk"));
    m_BtnOk->setDefault(true);
    m_BtnOk->setEnabled(false);
    setTabOrder(m_PopUpLaender, m_BtnOk);
    setTabOrder(m_BtnOk, m_BtnCancel);
    setTabOrder(m_BtnCancel, m_LBTZNames);
    placeControls();
}

void TZName::placeControls()
{
    const int dw = centralWidget()->width() - kTZNameWidth;
    const int dh = centralWidget()->height() - kTZNameHeight;
    m_Label1->setGeometry(28, 8, 100, 20);
    m_Label2->setGeometry(177, 8, 226, 20);
    m_PopUpLaender->setGeometry(18, 29, 125, 20);
    m_Label3->setGeometry(148, 30, 17, 14);
    m_LBTZNames->setGeometry(169, 29, std::max(1, 391 + dw), std::max(1, 51 + dh));
    m_BtnCancel->setGeometry(388 + dw, 95 + dh, 80, 20);
    m_BtnOk->setGeometry(480 + dw, 95 + dh, 80, 20);
}

void TZName::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    placeControls();
}

SqlConnection& TZName::db() const
{
    return ProgramDatabase::current();
}

SqlTableModel* TZName::model() const
{
    return Datenbank::listModel(m_LBTZNames);
}

ZoneNamePartner* TZName::partner() const
{
    return m_partnerObject ? m_partner : nullptr;
}

void TZName::fillCountries()
{
    const std::optional<QList<CountryRow>> rows = ZoneNames::countriesByName(db());
    if (!rows) {
        MessageSink::show(ZoneNames::noCountryRowMessage(), MessageSink::Kind::Warning);
        return;
    }
    m_countries = *rows;
    {
        const QSignalBlocker b(m_PopUpLaender);
        for (const CountryRow& r : m_countries)
            m_PopUpLaender->addItem(r.land);
        m_PopUpLaender->setCurrentIndex(-1);
    }
    QString code = partner() ? partner()->zoneCountry() : QString();
    while (!code.isEmpty() && code.back().isSpace())
        code.chop(1);
    m_iso_land = code;
    // A single country is not chosen by itself.
    if (m_countries.size() < 2)
        return;
    const int row = CountryZone::rowOfCode(m_countries, m_iso_land);
    if (row < 0) {
        MessageSink::show(CountryTable::unknownCodeMessage(m_iso_land), MessageSink::Kind::Warning);
        return;
    }
    m_PopUpLaender->setCurrentIndex(row);
}

void TZName::PopUpLaender_Change()
{
    const int index = m_PopUpLaender->currentIndex();
    if (index < 0 || index >= m_countries.size()) {
        MessageSink::show(ZoneNames::noCountryRowMessage(), MessageSink::Kind::Warning);
        return;
    }
    m_iso_land = m_countries.at(index).iso;
    if (ZoneNamePartner* p = partner())
        p->setZoneCountry(m_iso_land);
    m_LBTZNames->setFocus(Qt::OtherFocusReason);
    model()->clearRows();
    ShowTZNames();
}

void TZName::ShowTZNames()
{
    Datenbank::PopulateOptions options;
    options.params = ZoneNames::zoneNamesParams(m_iso_land);
    options.db = &db();
    Datenbank::PopulateListBox1(m_LBTZNames, ZoneNames::kTable, ZoneNames::zoneNamesQuery(), -1, options);
    const int rows = model()->rowCount();
    selectListRow(rows > 0 ? 0 : -1);
    resize(width(), ZoneNames::windowHeight(rows));
}

void TZName::selectListRow(int row)
{
    m_listRow = row;
    if (row < 0)
        m_LBTZNames->clearSelection();
    else
        m_LBTZNames->selectRow(row);
}

void TZName::LBTZNames_CellClick(const QModelIndex& cell)
{
    ZoneNamePartner* p = partner();
    if (!cell.isValid() || !p)
        return;
    const int row = cell.row();
    m_tzn = model()->text(row, kNameColumn);
    if (ZoneNames::zoneNameClicked(*p, m_tzn, model()->text(row, kCodeColumn), m_clock)) {
        // Without places listed the click is not taken: the row selected before stays.
        selectListRow(m_listRow);
        return;
    }
    m_listRow = row;
    m_BtnOk->setEnabled(true);
}

bool TZName::menuAction(const QString& itemName)
{
    Q_UNUSED(itemName);
    return false;
}

void TZName::enableMenuItems()
{
    AblageMenuEnable();
}
