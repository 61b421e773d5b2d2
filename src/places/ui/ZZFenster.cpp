/*
 * Runs the zone table window. The constructor builds the form, names the list columns and wires
 * the buttons. setPlacePartner then fills the list with the rows matching the partner's zone word.
 * A readable row fills the fields and enables Ok; an empty result shows Meldung and offers Neu
 * instead. m_chosen follows the row the fields hold, so a failed click, Neu and Zeige alle can put
 * that row back or select it again. Ok hands the fields to the partner through
 * ZoneTable::handBack; Abbruch and Escape close and send focus back to the partner's zone field.
 */
#include "places/ui/ZZFenster.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "places/ui/ChosenRow.h"
#include "places/ui/KeptListPosition.h"
#include "places/ui/PlaceControls.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The design size of the window: the constructor fixes the width at kZoneTableWidth and lets the
// height run from kZoneTableHeight up to kMaxHeight.
constexpr int kZoneTableWidth = 527;
constexpr int kZoneTableHeight = 376;
constexpr int kMaxHeight = 1000;
// Most characters typed into the zone word field.
constexpr int kZoneTyping = 3;
// Passed to AppWindow as the window's key, and the same name is used for the table.
const QString kZoneTableKey = QStringLiteral("ZeitZonen");

}

ZZFenster::ZZFenster(AppContext&)
    : AppWindow(WindowSlot::ZZFenster, kZoneTableKey)
{
    setObjectName(QStringLiteral("ZZFenster"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setCentredWhenNew(true);
    setDialogKeys(true);
    setCentralWidget(new QWidget(this));
    setMinimumSize(kZoneTableWidth, kZoneTableHeight);
    setMaximumSize(kZoneTableWidth, kMaxHeight);
    resize(kZoneTableWidth, kZoneTableHeight);
    // buildControls must run first, since every line below uses the widgets it fetches from the
    // form.
    buildControls();

    // Headers and column widths go onto the list only after buildControls has called
    // Datenbank::listModel on it.
    Datenbank::FieldNamesToHeaders(db(), m_ZZListe, ZoneTable::kTable);
    PlaceControls::setColumnWidths(m_ZZListe, ZoneTable::kColumnWidths);
    // From here on both helpers watch the list. setPlacePartner, clicks and the buttons tell
    // m_chosen which row the fields hold.
    m_listPosition = new KeptListPosition(m_ZZListe);
    m_chosen = new ChosenRow(m_ZZListe);

    // EditZZ gets capitals while typing, up to kZoneTyping characters, though setPlacePartner
    // itself writes up to four characters into it with left(4).
    PlaceControls::capitalsWhileTyping(m_EditZZ, kZoneTyping);
    connect(m_ZZListe, &QTableView::clicked, this, &ZZFenster::ZZListe_CellClick);
    connect(m_BtnNeu, &QPushButton::clicked, this, &ZZFenster::BtnNeu_Action);
    connect(m_BtnShowall, &QPushButton::clicked, this, &ZZFenster::BtnShowall_Action);
    // Ok runs isOK, which hands the fields back and closes the window.
    connect(m_BtnZZOk, &QPushButton::clicked, this, &ZZFenster::isOK);
    connect(m_BtnZZAbbruch, &QPushButton::clicked, this, &ZZFenster::BtnZZAbbruch_Action);
    connect(m_BtnZZHelp, &QPushButton::clicked, this, &ZZFenster::BtnZZHelp_Action);
}

ZZFenster::~ZZFenster() = default;

// Builds the form from its design rectangles and fetches each widget by its design name into its
// member. It then sets the start state, with Neu and Ok disabled and the message hidden, so
// nothing can be chosen or added before setPlacePartner has filled the list.
void ZZFenster::buildControls()
{
    using namespace FormAnchor;
    QWidget* c = centralWidget();
    paintWindowColour(c);
    // The window is as wide as its design; taller, the list grows and what
    // lies below it moves down. The list and the fields show 11 points, each
    // field under the list column whose value it holds.
    m_form = new DesignForm(c, QSize(kZoneTableWidth, kZoneTableHeight));
    // The five fields stand side by side at y 264, each starting one unit after the last ends:
    // 42+50=92, then 93; 93+170=263, then 264; 264+83=347, then 348; 348+45=393, then 394. They
    // run in the order of the ZoneRow members that fields() and setFields use.
    m_form->add({
        {"GroupBox1", FormKind::GroupBox, QStringLiteral("Wählen Sie die passende Zonenzeit aus..."),
            {27, 14, 473, 302}, Left | Top | Bottom, 0, true},
        {"ZZListe", FormKind::TableView, {}, {42, 43, 443, 214}, Left | Top | Bottom, 11},
        {"EditZZ", FormKind::LineEdit, {}, {42, 264, 50, 20}, Left | Bottom, 11},
        {"EditZZBeschr", FormKind::LineEdit, {}, {93, 264, 170, 20}, Left | Bottom, 11},
        {"EditZZGrenze", FormKind::LineEdit, {}, {264, 264, 83, 20}, Left | Bottom, 11},
        {"EditZZStd", FormKind::LineEdit, {}, {348, 264, 45, 20}, Left | Bottom, 11},
        {"EditSZStd", FormKind::LineEdit, {}, {394, 264, 36, 20}, Left | Bottom, 11},
        {"BtnNeu", FormKind::Button, QStringLiteral("Neu"), {434, 263, 51, 22}, Left | Bottom},
        {"Meldung", FormKind::Label, QStringLiteral("ErrorMeldungstext"), {42, 287, 443, 26}, Left | Bottom, 0,
            true},
        {"BtnZZHelp", FormKind::Button, QStringLiteral(" ? "), {42, 336, 40, 22}, Left | Bottom},
        {"BtnShowall", FormKind::Button, QStringLiteral("Zeige alle"), {94, 336, 80, 22}, Left | Bottom},
        {"BtnZZAbbruch", FormKind::Button, QStringLiteral("Abbruch"), {303, 336, 80, 22}, Left | Bottom},
        {"BtnZZOk", FormKind::Button, QStringLiteral("Ok"), {395, 336, 99, 22}, Left | Bottom},
    });
    // Each get looks up the widget by the design name given in add above, so the names in both
    // places must match.
    m_ZZListe = m_form->get<QTableView>(u"ZZListe");
    m_EditZZ = m_form->get<QLineEdit>(u"EditZZ");
    m_EditZZBeschr = m_form->get<QLineEdit>(u"EditZZBeschr");
    m_EditZZGrenze = m_form->get<QLineEdit>(u"EditZZGrenze");
    m_EditZZStd = m_form->get<QLineEdit>(u"EditZZStd");
    m_EditSZStd = m_form->get<QLineEdit>(u"EditSZStd");
    m_BtnNeu = m_form->get<QPushButton>(u"BtnNeu");
    m_Meldung = m_form->get<QLabel>(u"Meldung");
    m_BtnZZHelp = m_form->get<QPushButton>(u"BtnZZHelp");
    m_BtnShowall = m_form->get<QPushButton>(u"BtnShowall");
    m_BtnZZAbbruch = m_form->get<QPushButton>(u"BtnZZAbbruch");
    m_BtnZZOk = m_form->get<QPushButton>(u"BtnZZOk");

    // model() calls this same function every time, so no model pointer is stored in the window.
    Datenbank::listModel(m_ZZListe);
    m_ZZListe->verticalHeader()->hide();
    // A minimum of 1 keeps the default row height of 15 from being raised to a larger minimum
    // section size.
    m_ZZListe->verticalHeader()->setMinimumSectionSize(1);
    m_ZZListe->verticalHeader()->setDefaultSectionSize(15);
    Datenbank::sortByHeadings(m_ZZListe);
    // No direct button of the form becomes default when it takes focus, so Ok, set as default
    // below, stays the default button.
    for (QPushButton* b : m_form->host()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoDefault(false);
    m_BtnNeu->setToolTip(QStringLiteral("Wird nur aktiv, wenn keine Zeitzone gefunden wurde gemäß Datum, Uhrzeit und "
                                        "Land aus GeburtsdatenEingabe-Fenster.\n<Neu> fügt die gerade eingegebenen "
                                        "Werte in die Tabelle ein."));
    // Neu starts off; setPlacePartner enables it only when the lookup finds no row.
    m_BtnNeu->setEnabled(false);
    // A plain label: its text is a message, never an address.
    m_Meldung->setTextInteractionFlags(Qt::NoTextInteraction);
    m_Meldung->setOpenExternalLinks(false);
    m_Meldung->setTextFormat(Qt::PlainText);
    m_Meldung->setWordWrap(true);
    m_Meldung->setStyleSheet(QStringLiteral("color: #FF0B11;"));
    m_Meldung->hide();
    m_BtnZZHelp->setToolTip(
        QStringLiteral("Link zu einer Webseite für Zeitzonen, wie in den Einstellungen/Sonstiges vergeben."));
    m_BtnZZOk->setDefault(true);
    // Ok starts off and is enabled only once a readable row has filled the fields.
    m_BtnZZOk->setEnabled(false);
    m_form->relayout();
    // Tab order: the list first, then the fields left to right, then the buttons as they stand in
    // the design.
    DesignForm::tabOrder({m_ZZListe, m_EditZZ, m_EditZZBeschr, m_EditZZGrenze, m_EditZZStd, m_EditSZStd, m_BtnNeu,
        m_BtnZZHelp, m_BtnShowall, m_BtnZZAbbruch, m_BtnZZOk});
}

// Each call asks for the program database current at that moment; nothing is kept.
SqlConnection& ZZFenster::db() const
{
    return ProgramDatabase::current();
}

SqlTableModel* ZZFenster::model() const
{
    return Datenbank::listModel(m_ZZListe);
}

// m_partnerObject is a QPointer, so it reads null once the partner's object is destroyed.
// partner() then gives nullptr even though m_partner still holds the old pointer.
PlacePartner* ZZFenster::partner() const
{
    return m_partnerObject ? m_partner : nullptr;
}

// The first selected row, or -1 when no row is selected.
int ZZFenster::selectedRow() const
{
    const QModelIndexList rows = m_ZZListe->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Columns 1 to 5 of the row become zeitZone, beschr, grenze, zzStd and szStd; column 0 is not
// read. A shorter list gives empty strings for the missing columns, because QStringList::value
// returns a default string past the end.
std::optional<ZoneTable::ZoneRow> ZZFenster::rowAt(int row) const
{
    const std::optional<QStringList> zone = model()->cellsToActOn(row);
    if (!zone)
        return std::nullopt;
    return ZoneTable::ZoneRow {zone->value(1), zone->value(2), zone->value(3), zone->value(4), zone->value(5)};
}

ZoneTable::ZoneRow ZZFenster::fields() const
{
    return {m_EditZZ->text(), m_EditZZBeschr->text(), m_EditZZGrenze->text(), m_EditZZStd->text(),
        m_EditSZStd->text()};
}

void ZZFenster::setFields(const ZoneTable::ZoneRow& row)
{
    PlaceControls::setFieldText(m_EditZZ, row.zeitZone);
    PlaceControls::setFieldText(m_EditZZBeschr, row.beschr);
    PlaceControls::setFieldText(m_EditZZGrenze, row.grenze);
    PlaceControls::setFieldText(m_EditZZStd, row.zzStd);
    PlaceControls::setFieldText(m_EditSZStd, row.szStd);
}

// The query's parameters travel separately in options.params, and the list is always filled from
// the current database.
void ZZFenster::fill(const QString& query, const QVariantList& params)
{
    Datenbank::PopulateOptions options;
    options.params = params;
    options.db = &db();
    Datenbank::PopulateListBox1(m_ZZListe, ZoneTable::kTable, query, 1, options);
}

// Keeps the partner and reads its zone and country, then looks up the rows that match the zone
// word. A null partner reads both as empty strings.
void ZZFenster::setPlacePartner(PlacePartner* partner)
{
    m_partner = partner;
    m_partnerObject = partner ? partner->partnerObject() : nullptr;
    const QString zone = partner ? partner->placeText(PlacePartner::Field::Zone) : QString();
    const QString land = partner ? partner->placeText(PlacePartner::Field::Land) : QString();
    m_BtnNeu->setEnabled(false);
    // Only the first four characters of the zone go into EditZZ: "ABCDE" shows as "ABCD".
    m_EditZZ->setText(zone.left(4));
    const QString word = ZoneTable::zoneWord(zone);
    fill(ZoneTable::likeQuery(), ZoneTable::likeParams(word));
    // A match selects and shows its row, then hides Neu and the message; the return skips the
    // not-found branch below.
    if (model()->rowCount() > 0) {
        // The list selects a row only by a matching ID; else the first row fills the fields.
        int row = selectedRow();
        if (row < 0) {
            row = 0;
            m_ZZListe->selectRow(row);
        }
        // A row that cannot be read fills nothing: "Ok" waits for a click.
        const std::optional<ZoneTable::ZoneRow> zone = rowAt(row);
        if (zone) {
            setFields(*zone);
            m_BtnZZOk->setEnabled(true);
        }
        // m_chosen gets -1 when the row could not be read, so no row counts as held by the fields.
        m_chosen->take(zone ? row : -1);
        m_BtnNeu->setEnabled(false);
        m_BtnNeu->hide();
        m_Meldung->hide();
        return;
    }
    // Nothing found: no chosen row, a message naming the zone word and the country code, focus on
    // "?", Neu offered and Ok turned off.
    m_chosen->take(-1);
    m_Meldung->setText(ZoneTable::notFoundMessage(word, ZoneTable::countryCode(land)));
    m_Meldung->show();
    m_BtnZZHelp->setFocus(Qt::OtherFocusReason);
    m_BtnNeu->setEnabled(true);
    m_BtnNeu->show();
    m_BtnZZOk->setEnabled(false);
}

// A click on a readable row makes it the chosen row. The fields are filled from
// ZoneTable::pickRow, using the partner's birth moment and coordinates. When pickRow yields a
// universal time and the partner still lives, that time goes to the partner.
void ZZFenster::ZZListe_CellClick(const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    // A row that cannot be read is told and taken for nothing: the row
    // chosen before is selected again.
    const std::optional<ZoneTable::ZoneRow> zone = rowAt(cell.row());
    if (!zone) {
        m_chosen->putBack();
        return;
    }
    m_chosen->take(cell.row());
    m_listPosition->rowClicked(cell);
    const PlacePartner* p = partner();
    // With no partner or no zone moment, a default Moment goes to pickRow, and longitude and
    // latitude go as empty strings.
    const PlacePartner::Moment birth = p ? p->zoneMoment().value_or(PlacePartner::Moment()) : PlacePartner::Moment();
    const QString longitude = p ? p->placeText(PlacePartner::Field::Laenge) : QString();
    const QString latitude = p ? p->placeText(PlacePartner::Field::Breite) : QString();
    const ZoneTable::Picked picked = ZoneTable::pickRow(*zone, birth, longitude, latitude);
    setFields(picked.fields);
    // m_partner is used only while m_partnerObject is non-null, the same test partner() makes.
    if (picked.utZeit && m_partner && m_partnerObject)
        m_partner->setUniversalTime(*picked.utZeit);
    m_BtnZZOk->setEnabled(true);
}

// Inserts the typed fields as a new table row. When insertZone gives no id, nothing in the window
// changes.
void ZZFenster::BtnNeu_Action()
{
    const ZoneTable::ZoneRow f = fields();
    const std::optional<qint64> id = ZoneTable::insertZone(db(), f);
    if (!id)
        return;
    // Ok stays off after the refill until a row is clicked.
    m_BtnZZOk->setEnabled(false);
    // The rows of the new zone word, the new row selected.
    fill(ZoneTable::likeQuery(), ZoneTable::likeParams(f.zeitZone));
    // LocateIDinListe finds the new id's row in the refilled list, and m_chosen takes that row.
    m_chosen->take(Datenbank::LocateIDinListe(m_ZZListe, *id));
}

// Replaces the list with every row of the table, with no parameters bound.
void ZZFenster::BtnShowall_Action()
{
    fill(ZoneTable::allQuery(), {});
    // The fields keep their row: it is the one shown chosen.
    m_chosen->select();
}

// Without a live partner the fields go nowhere, but the window still closes.
void ZZFenster::isOK()
{
    if (PlacePartner* p = partner())
        ZoneTable::handBack(fields(), *p);
    close();
}

// The partner is taken before close() and gets focus on its zone field afterwards. A partner whose
// object is gone gets no call.
void ZZFenster::BtnZZAbbruch_Action()
{
    PlacePartner* p = partner();
    close();
    if (p)
        p->focusPlaceField(PlacePartner::Field::Zone);
}

// Escape acts exactly as Abbruch.
void ZZFenster::escapePressed()
{
    BtnZZAbbruch_Action();
}

// Opens the zone help address from the preferences only when LinkingLabel::openableUrl accepts it;
// otherwise the button does nothing.
void ZZFenster::BtnZZHelp_Action()
{
    if (const std::optional<QUrl> url = LinkingLabel::openableUrl(m1().paths.hilfeZeitzonen))
        QDesktopServices::openUrl(*url);
}

void ZZFenster::enableMenuItems()
{
    AblageMenuEnable();
}
