/*
 * Lets the user pick a country from a popup and then one of that country's zone names, handing
 * each choice to a partner. fillCountries loads the countries and, when there are several,
 * preselects the partner's country code. A popup change stores the country's ISO code, passes it
 * to the partner and refills the list through ShowTZNames, which selects the first row and fits
 * the window height to the row count. A click reads the row as stored and passes its name and code
 * to ZoneNames::zoneNameClicked; only an accepted click moves the chosen row and enables Ok.
 */
#include "places/ui/TZName.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/DesignForm.h"
#include "app/ui/TextFit.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "places/ZoneNames.h"
#include "places/ui/ChosenRow.h"
#include "places/ui/PlaceControls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// Design size of the window; ShowTZNames later replaces the height according to the number of
// rows.
constexpr int kTZNameWidth = 580;
constexpr int kTZNameHeight = 135;
// Columns of the list: CountryCode and TimeZoneID.
constexpr int kCodeColumn = 1;
constexpr int kNameColumn = 2;
const QString kTZNameKey = QStringLiteral("„Suche TZName“");

}

TZName::TZName(AppContext& ctx, ZoneNamePartner* partner, QWidget* parent)
    : AppWindow(WindowSlot::TZName, kTZNameKey, parent)
    , m_ctx(ctx)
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
    PlaceControls::setColumnWidths(m_LBTZNames, ZoneNames::kColumnWidths);
    // Columns beyond those kColumnWidths covers get at least 100, or their heading's width if that
    // is wider.
    for (int c = int(std::size(ZoneNames::kColumnWidths)); c < model()->columnCount(); ++c)
        m_LBTZNames->setColumnWidth(c, std::max(100, TextFit::headingWidth(m_LBTZNames->horizontalHeader(), c)));
    connect(m_PopUpLaender, &QComboBox::currentIndexChanged, this, &TZName::PopUpLaender_Change);
    connect(m_LBTZNames, &QTableView::clicked, this, &TZName::LBTZNames_CellClick);
    // Ok and Cancel both only close the window: the zone name is handed over at the click, not
    // here.
    connect(m_BtnOk, &QPushButton::clicked, this, &TZName::close);
    connect(m_BtnCancel, &QPushButton::clicked, this, &TZName::close);
    fillCountries();
}

TZName::~TZName() = default;

void TZName::buildControls()
{
    using namespace FormAnchor;
    QWidget* c = centralWidget();
    paintWindowColour(c);
    m_form = new DesignForm(c, QSize(kTZNameWidth, kTZNameHeight));
    m_form->add({
        {"Label1", FormKind::Label, QStringLiteral("Land"), {28, 8, 100, 20}},
        {"Label2", FormKind::Label, QStringLiteral("TimeZoneName"), {177, 8, 226, 20}},
        {"PopUpLaender", FormKind::ComboBox, {}, {18, 29, 125, 20}, Left | Top, 11},
        {"Label3", FormKind::Label, QStringLiteral("->"), {148, 30, 17, 14}},
        {"LBTZNames", FormKind::TableView, {}, {169, 29, 391, 51}, Left | Top | Right | Bottom, 11},
        {"BtnCancel", FormKind::Button, QStringLiteral("Abbruch"), {388, 95, 80, 20}, Right | Bottom},
        {"BtnOk", FormKind::Button, QStringLiteral("Ok"), {480, 95, 80, 20}, Right | Bottom},
    });
    m_PopUpLaender = m_form->get<QComboBox>(u"PopUpLaender");
    m_LBTZNames = m_form->get<QTableView>(u"LBTZNames");
    m_BtnCancel = m_form->get<QPushButton>(u"BtnCancel");
    m_BtnOk = m_form->get<QPushButton>(u"BtnOk");
    m_form->get<QLabel>(u"Label3")->setAlignment(Qt::AlignCenter);
    Datenbank::listModel(m_LBTZNames);
    m_chosen = new ChosenRow(m_LBTZNames);
    m_LBTZNames->verticalHeader()->hide();
    m_LBTZNames->verticalHeader()->setMinimumSectionSize(1);
    m_LBTZNames->verticalHeader()->setDefaultSectionSize(13);
    m_LBTZNames->setShowGrid(true);
    m_BtnCancel->setAutoDefault(false);
    m_BtnOk->setDefault(true);
    // Ok stays disabled until LBTZNames_CellClick accepts a click.
    m_BtnOk->setEnabled(false);
    DesignForm::tabOrder({m_PopUpLaender, m_BtnOk, m_BtnCancel, m_LBTZNames});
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
    // Null once the partner's object is gone, so every use checks the result.
    return m_partnerObject ? m_partner : nullptr;
}

void TZName::fillCountries()
{
    const std::optional<QList<CountryRow>> rows = ZoneNames::countriesByName(db());
    // Without a country list the popup stays empty and nothing is preselected.
    if (!rows) {
        MessageSink::show(
            CountryTable(db()).failureMessage(ZoneNames::noCountryRowMessage()), MessageSink::Kind::Warning);
        return;
    }
    m_countries = *rows;
    {
        // Blocking signals keeps the filling and clearing of the popup from running
        // PopUpLaender_Change.
        const QSignalBlocker b(m_PopUpLaender);
        for (const CountryRow& r : m_countries)
            m_PopUpLaender->addItem(r.land);
        m_PopUpLaender->setCurrentIndex(-1);
    }
    QString code = partner() ? partner()->zoneCountry() : QString();
    // Trailing blanks are cut so that a padded code matches, e.g. "DE  " becomes "DE"; without a
    // partner, m_iso_land becomes empty.
    while (!code.isEmpty() && code.back().isSpace())
        code.chop(1);
    m_iso_land = code;
    // A single country is not chosen by itself.
    if (m_countries.size() < 2)
        return;
    // An unknown code is reported, and the popup is left with no selection.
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
    // An index outside the loaded countries is reported, and the list is left as it was.
    if (index < 0 || index >= m_countries.size()) {
        MessageSink::show(ZoneNames::noCountryRowMessage(), MessageSink::Kind::Warning);
        return;
    }
    m_iso_land = m_countries.at(index).iso;
    if (ZoneNamePartner* p = partner())
        p->setZoneCountry(m_iso_land);
    m_LBTZNames->setFocus(Qt::OtherFocusReason);
    // The old rows are cleared before ShowTZNames fills the list for the new country.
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
    // The first row is chosen when there is one; with no rows, none is.
    m_chosen->take(rows > 0 ? 0 : -1);
    m_chosen->select();
    resize(width(), ZoneNames::windowHeight(rows));
}

void TZName::LBTZNames_CellClick(const QModelIndex& cell)
{
    ZoneNamePartner* p = partner();
    // An invalid cell or a vanished partner makes the click do nothing.
    if (!cell.isValid() || !p)
        return;
    const int row = cell.row();
    // The row as stored now, not as the list shows it: a row the list could
    // not read yet shows empty. One that cannot be read is told and taken
    // for nothing; the row chosen before stays.
    const std::optional<QStringList> zone = model()->cellsToActOn(row);
    if (!zone) {
        m_chosen->putBack();
        return;
    }
    m_tzn = zone->value(kNameColumn);
    // The clock is handed over as a callable that reads the context's clock each time it is
    // called.
    if (ZoneNames::zoneNameClicked(*p, m_tzn, zone->value(kCodeColumn),
            [&ctx = m_ctx] { return ctx.clock.currentDateTime(); })) {
        // Without places listed the click is not taken: the row selected before stays.
        m_chosen->putBack();
        return;
    }
    // Only an accepted click moves the chosen row and enables Ok.
    m_chosen->take(row);
    m_BtnOk->setEnabled(true);
}

void TZName::enableMenuItems()
{
    // Menu items are set only through AblageMenuEnable; the window adds none of its own.
    AblageMenuEnable();
}
