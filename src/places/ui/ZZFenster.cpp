#include "places/ui/ZZFenster.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "core/ChartState.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "places/ui/KeptListPosition.h"
#include "places/ui/PlaceControls.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

constexpr int kZoneTableWidth = 527;
constexpr int kZoneTableHeight = 376;
constexpr int kMaxHeight = 1000;
// Most characters typed into the zone word field.
constexpr int kZoneTyping = 3;
const QString kZoneTableKey = QStringLiteral("ZeitZonen");

QLineEdit* makeZoneField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton* makeZoneButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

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
    buildControls();

    Datenbank::FieldNamesToHeaders(db(), m_ZZListe, ZoneTable::kTable);
    PlaceControls::setColumnWidths(m_ZZListe, ZoneTable::kColumnWidths);
    m_listPosition = new KeptListPosition(m_ZZListe);

    PlaceControls::capitalsWhileTyping(m_EditZZ, kZoneTyping);
    connect(m_ZZListe, &QTableView::clicked, this, &ZZFenster::ZZListe_CellClick);
    connect(m_BtnNeu, &QPushButton::clicked, this, &ZZFenster::BtnNeu_Action);
    connect(m_BtnShowall, &QPushButton::clicked, this, &ZZFenster::BtnShowall_Action);
    connect(m_BtnZZOk, &QPushButton::clicked, this, &ZZFenster::isOK);
    connect(m_BtnZZAbbruch, &QPushButton::clicked, this, &ZZFenster::BtnZZAbbruch_Action);
    connect(m_BtnZZHelp, &QPushButton::clicked, this, &ZZFenster::BtnZZHelp_Action);
}

ZZFenster::~ZZFenster() = default;

void ZZFenster::buildControls()
{
    QWidget* c = centralWidget();
    paintWindowColour(c);
    m_GroupBox1 = new QGroupBox(QStringLiteral("Wählen Sie die passende Zonenzeit aus..."), c);
    QFont bold = m_GroupBox1->font();
    bold.setBold(true);
    m_GroupBox1->setFont(bold);
    QFont plain = bold;
    plain.setBold(false);
    // Children of the group box are placed in window coordinates less its corner.
    QWidget* g = m_GroupBox1;
    m_ZZListe = new QTableView(g);
    m_ZZListe->setObjectName(QStringLiteral("ZZListe"));
    Datenbank::listModel(m_ZZListe);
    QFont small = plain;
    small.setPixelSize(11);
    m_ZZListe->setFont(small);
    m_ZZListe->verticalHeader()->hide();
    m_ZZListe->verticalHeader()->setMinimumSectionSize(1);
    m_ZZListe->verticalHeader()->setDefaultSectionSize(15);
    m_ZZListe->setSortingEnabled(true);
    m_EditZZ = makeZoneField(g, "EditZZ");
    m_EditZZBeschr = makeZoneField(g, "EditZZBeschr");
    m_EditZZGrenze = makeZoneField(g, "EditZZGrenze");
    m_EditZZStd = makeZoneField(g, "EditZZStd");
    m_EditSZStd = makeZoneField(g, "EditSZStd");
    m_BtnNeu = makeZoneButton(g, "BtnNeu", QStringLiteral("Neu"));
    m_BtnNeu->setToolTip(QStringLiteral("Wird nur aktiv, wenn keine Zeitzone gefunden wurde gemäß Datum, Uhrzeit und "
                                        "Land aus GeburtsdatenEingabe-Fenster.\n<Neu> fügt die gerade eingegebenen "
                                        "Werte in die Tabelle ein."));
    m_BtnNeu->setEnabled(false);
    // A plain label: its text is a message, never an address.
    m_Meldung = new QLabel(QStringLiteral("ErrorMeldungstext"), g);
    m_Meldung->setObjectName(QStringLiteral("Meldung"));
    m_Meldung->setTextInteractionFlags(Qt::NoTextInteraction);
    m_Meldung->setOpenExternalLinks(false);
    m_Meldung->setTextFormat(Qt::PlainText);
    m_Meldung->setWordWrap(true);
    m_Meldung->setStyleSheet(QStringLiteral("color: #FF0B11; font-weight: bold;"));
    m_Meldung->hide();
    for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != m_ZZListe)
            w->setFont(plain);
    m_BtnZZHelp = makeZoneButton(c, "BtnZZHelp", QStringLiteral(" ? "));
    m_BtnZZHelp->setToolTip(
        QStringLiteral("Link zu einer Webseite für Zeitzonen, wie in den Einstellungen/Sonstiges vergeben."));
    m_BtnShowall = makeZoneButton(c, "BtnShowall", QStringLiteral("Zeige alle"));
    m_BtnZZAbbruch = makeZoneButton(c, "BtnZZAbbruch", QStringLiteral("Abbruch"));
    m_BtnZZOk = makeZoneButton(c, "BtnZZOk", QStringLiteral("Ok"));
    m_BtnZZOk->setDefault(true);
    m_BtnZZOk->setEnabled(false);
    QWidget* order[] = {m_ZZListe, m_EditZZ, m_EditZZBeschr, m_EditZZGrenze, m_EditZZStd, m_EditSZStd, m_BtnNeu,
        m_BtnZZHelp, m_BtnShowall, m_BtnZZAbbruch, m_BtnZZOk};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    placeControls();
}

void ZZFenster::placeControls()
{
    const int dh = std::max(0, centralWidget()->height() - kZoneTableHeight);
    constexpr int gx = 27;
    constexpr int gy = 14;
    m_GroupBox1->setGeometry(gx, gy, 473, 302 + dh);
    m_ZZListe->setGeometry(42 - gx, 43 - gy, 443, 214 + dh);
    const int fy = 264 - gy + dh;
    m_EditZZ->setGeometry(42 - gx, fy, 50, 20);
    m_EditZZBeschr->setGeometry(93 - gx, fy, 170, 20);
    m_EditZZGrenze->setGeometry(264 - gx, fy, 83, 20);
    m_EditZZStd->setGeometry(348 - gx, fy, 45, 20);
    m_EditSZStd->setGeometry(394 - gx, fy, 36, 20);
    m_BtnNeu->setGeometry(434 - gx, fy - 1, 51, 22);
    m_Meldung->setGeometry(42 - gx, 287 - gy + dh, 443, 26);
    m_BtnZZHelp->setGeometry(42, 336 + dh, 40, 22);
    m_BtnShowall->setGeometry(94, 336 + dh, 80, 22);
    m_BtnZZAbbruch->setGeometry(303, 336 + dh, 80, 22);
    m_BtnZZOk->setGeometry(395, 336 + dh, 99, 22);
}

void ZZFenster::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    placeControls();
}

SqlConnection& ZZFenster::db() const
{
    return ProgramDatabase::current();
}

SqlTableModel* ZZFenster::model() const
{
    return Datenbank::listModel(m_ZZListe);
}

PlacePartner* ZZFenster::partner() const
{
    return m_partnerObject ? m_partner : nullptr;
}

int ZZFenster::selectedRow() const
{
    const QModelIndexList rows = m_ZZListe->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

ZoneTable::ZoneRow ZZFenster::rowAt(int row) const
{
    const SqlTableModel* m = model();
    return {m->text(row, 1), m->text(row, 2), m->text(row, 3), m->text(row, 4), m->text(row, 5)};
}

ZoneTable::ZoneRow ZZFenster::fields() const
{
    return {m_EditZZ->text(), m_EditZZBeschr->text(), m_EditZZGrenze->text(), m_EditZZStd->text(),
        m_EditSZStd->text()};
}

void ZZFenster::setFields(const ZoneTable::ZoneRow& row)
{
    m_EditZZ->setText(row.zeitZone);
    m_EditZZBeschr->setText(row.beschr);
    m_EditZZGrenze->setText(row.grenze);
    m_EditZZStd->setText(row.zzStd);
    m_EditSZStd->setText(row.szStd);
}

void ZZFenster::fill(const QString& query, const QVariantList& params)
{
    Datenbank::PopulateOptions options;
    options.params = params;
    options.db = &db();
    Datenbank::PopulateListBox1(m_ZZListe, ZoneTable::kTable, query, 1, options);
}

void ZZFenster::setPlacePartner(PlacePartner* partner)
{
    m_partner = partner;
    m_partnerObject = partner ? partner->partnerObject() : nullptr;
    const QString zone = partner ? partner->placeText(PlacePartner::Field::Zone) : QString();
    const QString land = partner ? partner->placeText(PlacePartner::Field::Land) : QString();
    m_BtnNeu->setEnabled(false);
    m_EditZZ->setText(zone.left(4));
    const QString word = ZoneTable::zoneWord(zone);
    fill(ZoneTable::likeQuery(), ZoneTable::likeParams(word));
    if (model()->rowCount() > 0) {
        // The list selects a row only by a matching ID; else the first row fills the fields.
        int row = selectedRow();
        if (row < 0) {
            row = 0;
            m_ZZListe->selectRow(row);
        }
        setFields(rowAt(row));
        m_BtnZZOk->setEnabled(true);
        m_BtnNeu->setEnabled(false);
        m_BtnNeu->hide();
        m_Meldung->hide();
        return;
    }
    m_Meldung->setText(ZoneTable::notFoundMessage(word, ZoneTable::countryCode(land)));
    m_Meldung->show();
    m_BtnZZHelp->setFocus(Qt::OtherFocusReason);
    m_BtnNeu->setEnabled(true);
    m_BtnNeu->show();
    m_BtnZZOk->setEnabled(false);
}

void ZZFenster::ZZListe_CellClick(const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    m_listPosition->rowClicked(cell);
    const PlacePartner* p = partner();
    const PlacePartner::Moment birth = p ? p->zoneMoment().value_or(PlacePartner::Moment()) : PlacePartner::Moment();
    const QString longitude = p ? p->placeText(PlacePartner::Field::Laenge) : QString();
    const QString latitude = p ? p->placeText(PlacePartner::Field::Breite) : QString();
    const ZoneTable::Picked picked = ZoneTable::pickRow(rowAt(cell.row()), birth, longitude, latitude);
    setFields(picked.fields);
    if (picked.utZeit && m_partner && m_partnerObject)
        m_partner->setUniversalTime(*picked.utZeit);
    m_BtnZZOk->setEnabled(true);
}

void ZZFenster::BtnNeu_Action()
{
    const ZoneTable::ZoneRow f = fields();
    const std::optional<qint64> id = ZoneTable::insertZone(db(), f);
    if (!id)
        return;
    m_BtnZZOk->setEnabled(false);
    // The rows of the new zone word, the new row selected.
    fill(ZoneTable::likeQuery(), ZoneTable::likeParams(f.zeitZone));
    Datenbank::LocateIDinListe(m_ZZListe, *id);
}

void ZZFenster::BtnShowall_Action()
{
    fill(ZoneTable::allQuery(), {});
}

void ZZFenster::isOK()
{
    if (PlacePartner* p = partner())
        ZoneTable::handBack(fields(), *p);
    close();
}

void ZZFenster::BtnZZAbbruch_Action()
{
    PlacePartner* p = partner();
    close();
    if (p)
        p->focusPlaceField(PlacePartner::Field::Zone);
}

void ZZFenster::escapePressed()
{
    BtnZZAbbruch_Action();
}

void ZZFenster::BtnZZHelp_Action()
{
    if (const std::optional<QUrl> url = LinkingLabel::openableUrl(m1().paths.hilfeZeitzonen))
        QDesktopServices::openUrl(*url);
}

bool ZZFenster::menuAction(const QString& itemName)
{
    Q_UNUSED(itemName);
    return false;
}

void ZZFenster::enableMenuItems()
{
    AblageMenuEnable();
}
