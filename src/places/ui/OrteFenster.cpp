#include "places/ui/OrteFenster.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"
#include "places/ui/KeptListPosition.h"
#include "places/ui/PlaceControls.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

constexpr int kDesignWidth = 718;
constexpr int kDesignHeight = 410;
constexpr int kMaxWidth = 740;
// Columns of the place list that "Ändern" opens for editing: OrtName .. Modus.
constexpr int kFirstEditColumn = 1;
constexpr int kLastEditColumn = 5;
// The column tzName.
constexpr int kZoneNameColumn = 6;
// Most characters typed into the country code field.
constexpr int kLandTyping = 3;
const QString kWindowKey = QStringLiteral("Ort suchen");

QColor fromRgb(Rgb rgb)
{
    return QColor::fromRgb(QRgb(rgb));
}

void setBase(QLineEdit* field, const QColor& colour)
{
    QPalette p = field->palette();
    if (p.color(QPalette::Base) == colour)
        return;
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

QLineEdit* makeField(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    setBase(e, Qt::white);
    return e;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void setText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

// The editor of a cell in change mode: a text the place cannot be stored with
// is not written; the editor opens again on the cell with that text.
class PlaceCellDelegate : public QStyledItemDelegate {
public:
    // A message when the text is refused.
    using Check = std::function<std::optional<QString>(int column, const QString& text)>;
    using Refused = std::function<void(const QString& message)>;

    PlaceCellDelegate(QTableView* list, Check check, Refused refused)
        : QStyledItemDelegate(list)
        , m_list(list)
        , m_check(std::move(check))
        , m_refused(std::move(refused))
    {
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && m_pending.isValid() && m_pending == index) {
            line->setText(m_pendingText);
            m_pending = QPersistentModelIndex();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const std::optional<QString> message = line ? m_check(index.column(), line->text()) : std::nullopt;
        if (!message) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        m_pending = QPersistentModelIndex(index);
        m_pendingText = line->text();
        m_refused(*message);
        // Once this editor is gone, the cell is edited again with the text typed.
        QObject::connect(editor, &QObject::destroyed, m_list, [list = m_list, cell = m_pending] {
            QTimer::singleShot(0, list, [list, cell] {
                if (cell.isValid())
                    list->edit(cell);
            });
        });
    }

private:
    QTableView* m_list;
    Check m_check;
    Refused m_refused;
    mutable QPersistentModelIndex m_pending;
    mutable QString m_pendingText;
};

}

OrteFenster::OrteFenster(AppContext& ctx)
    : AppWindow(WindowSlot::OrteFenster, kWindowKey)
    , m_windows(*ctx.windows)
{
    setObjectName(QStringLiteral("OrteFenster"));
    setWindowTitle(QStringLiteral("{AppName}: OrteDatei verwalten..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setCentredWhenNew(true);
    setDialogKeys(true);
    setCentralWidget(new QWidget(this));
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(kMaxWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    buildControls();
    connectHandlers();

    ChartState& s = m1();
    s.windows.Flg_OrteWind = true;
    // The time-zone name of the chart until a hand-in or a place found replaces it.
    setText(m_EditTZName, s.entry.Eing[EingField::ZoneName]);
    Datenbank::FieldNamesToHeaders(db(), m_OrteListe, PlaceRecords::kTable);
    SqlTableModel* list = model();
    list->setComparator(PlaceNameOrder::listComparator(list));
    PlaceControls::setColumnWidths(m_OrteListe, PlaceRecords::kColumnWidths);
}

OrteFenster::~OrteFenster() = default;

void OrteFenster::buildControls()
{
    QWidget* c = centralWidget();
    paintWindowColour(c);
    m_GroupBox1 = new QGroupBox(QStringLiteral("Wählen Sie den Ort aus..."), c);
    QFont bold = m_GroupBox1->font();
    bold.setBold(true);
    m_GroupBox1->setFont(bold);
    QWidget* g = m_GroupBox1;

    m_OrteListe = new QTableView(g);
    m_OrteListe->setObjectName(QStringLiteral("OrteListe"));
    Datenbank::listModel(m_OrteListe);
    m_OrteListe->verticalHeader()->hide();
    m_OrteListe->verticalHeader()->setMinimumSectionSize(1);
    m_OrteListe->verticalHeader()->setDefaultSectionSize(m_OrteListe->fontMetrics().height() + 4);
    m_OrteListe->setSortingEnabled(true);

    QFont plain = m_GroupBox1->font();
    plain.setBold(false);
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, g);
        l->setFont(plain);
        m_captions << l;
        return l;
    };
    caption(QStringLiteral(" Ortname"));
    m_EditOrtName = makeField(g, "EditOrtName");
    m_BtnSuchOrt = makeButton(g, "BtnSuchOrt", QStringLiteral("S"));
    caption(QStringLiteral(" geoBreite"));
    m_EditOrtBreite = makeField(g, "EditOrtBreite");
    caption(QStringLiteral(" geoLänge"));
    m_EditOrtLaenge = makeField(g, "EditOrtLaenge");
    caption(QStringLiteral(" Land"));
    m_EditLand = makeField(g, "EditLand");
    m_EditZZ = makeField(g, "EditZZ");
    m_EditZZ->setEnabled(false);
    caption(QStringLiteral(" TZName"));
    m_EditTZName = makeField(g, "EditTZName");
    m_BtnSuchTZN = makeButton(g, "BtnSuchTZN", QStringLiteral("?"));
    // The zone-name window comes from its own step; until it is registered "?" stays disabled.
    m_BtnSuchTZN->setEnabled(m_windows.isRegistered(WindowSlot::TZName));

    m_err = new QLabel(g);
    m_err->setObjectName(QStringLiteral("err"));
    m_err->setFont(plain);
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("color: #FF9966;"));

    m_BtnOrteInternet = makeButton(g, "BtnOrteInternet", QStringLiteral("Internet"));
    m_BtnOrteInternet->setToolTip(QStringLiteral(
        "Internet-Verlinkung zu Orte-Dateien.\nTipp: Suchen Sie den Ort in einem Globus-Programm, das Breite und "
        "Länge gleich mit anzeigt."));
    m_BtnOrtDelete = makeButton(g, "BtnOrtDelete", QStringLiteral("Löschen!"));
    m_BtnOrtDelete->setCheckable(true);
    QFont italic = plain;
    italic.setItalic(true);
    m_BtnOrtDelete->setFont(italic);
    m_BtnOrtNeu = makeButton(g, "BtnOrtNeu", QStringLiteral("Neu"));
    m_BtnOrtNeu->setToolTip(
        QStringLiteral("übernimmt die Ortsdaten und schreibt damit einen neuen Record in die Orte-Tabelle"));
    m_BtnOrtNeu->setEnabled(false);
    m_BtnOrtChange = makeButton(g, "BtnOrtChange", QStringLiteral("Ändern"));
    m_BtnOrtChange->setCheckable(true);
    m_BtnOrtChange->setEnabled(false);
    // Only the group box's caption is bold.
    for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setFont(w == m_BtnOrtDelete ? italic : plain);

    m_BtnOrtAbbruch = makeButton(c, "BtnOrtAbbruch", QStringLiteral("Abbruch"));
    m_BtnOrtOk = makeButton(c, "BtnOrtOk", QStringLiteral("Ok"));
    m_BtnOrtOk->setDefault(true);
    m_BtnOrtOk->setEnabled(false);

    QWidget* order[] = {m_EditOrtName, m_BtnSuchOrt, m_EditOrtBreite, m_EditOrtLaenge, m_EditLand, m_EditZZ,
        m_EditTZName, m_BtnSuchTZN, m_OrteListe, m_BtnOrteInternet, m_BtnOrtDelete, m_BtnOrtNeu, m_BtnOrtChange,
        m_BtnOrtAbbruch, m_BtnOrtOk};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    placeControls();
}

void OrteFenster::placeControls()
{
    const int dw = std::max(0, centralWidget()->width() - kDesignWidth);
    m_GroupBox1->setGeometry(10, 6, 698 + dw, 360);
    m_OrteListe->setGeometry(10, 22, 678 + dw, 230);
    // Captions over the fields: x, width of each field; "S" and "?" beside theirs.
    struct Slot {
        QWidget* field;
        int left, width;
    };
    const Slot fields[] = {{m_EditOrtName, 10, 150}, {m_EditOrtBreite, 192, 85}, {m_EditOrtLaenge, 285, 90},
        {m_EditLand, 383, 40}, {m_EditZZ, 431, 80}, {m_EditTZName, 519, 135}};
    constexpr int captionTop = 258;
    constexpr int fieldTop = 274;
    int label = 0;
    for (const Slot& f : fields) {
        f.field->setGeometry(f.left, fieldTop, f.width, 22);
        if (f.field != m_EditZZ && label < m_captions.size())
            m_captions[label++]->setGeometry(f.left, captionTop, f.width, 16);
    }
    m_BtnSuchOrt->setGeometry(162, fieldTop, 24, 22);
    m_BtnSuchTZN->setGeometry(656, fieldTop, 24, 22);
    m_err->setGeometry(10, 302, 678 + dw, 16);
    m_BtnOrteInternet->setGeometry(10, 324, 80, 24);
    m_BtnOrtDelete->setGeometry(98 + dw, 324, 80, 24);
    m_BtnOrtNeu->setGeometry(520 + dw, 324, 80, 24);
    m_BtnOrtChange->setGeometry(608 + dw, 324, 80, 24);
    m_BtnOrtAbbruch->setGeometry(530, 376, 85 + dw, 24);
    m_BtnOrtOk->setGeometry(623 + dw, 376, 85, 24);
}

void OrteFenster::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    placeControls();
}

void OrteFenster::connectHandlers()
{
    FieldChecker::attach(m_EditOrtBreite, FieldChecker::Kind::Latitude, m_err);
    FieldChecker::attach(m_EditOrtLaenge, FieldChecker::Kind::Longitude, m_err);
    // Any change of these texts, also one the window makes, offers "Neu".
    for (QLineEdit* e : {m_EditOrtName, m_EditOrtBreite, m_EditOrtLaenge, m_EditLand, m_EditTZName})
        connect(e, &QLineEdit::textChanged, m_BtnOrtNeu, [this] { m_BtnOrtNeu->setEnabled(true); });
    PlaceControls::capitalsWhileTyping(m_EditLand, kLandTyping);
    // A name refused on "Ok" loses its error colour when the user types.
    connect(m_EditOrtName, &QLineEdit::textEdited, this, [this] { setBase(m_EditOrtName, Qt::white); });
    m_EditLand->installEventFilter(this);
    m_EditTZName->installEventFilter(this);
    m_OrteListe->installEventFilter(this);

    connect(m_BtnSuchOrt, &QPushButton::clicked, this, &OrteFenster::Fill_OrteListe);
    connect(m_BtnSuchTZN, &QPushButton::clicked, this, &OrteFenster::BtnSuchTZN_Action);
    connect(m_BtnOrteInternet, &QPushButton::clicked, this, &OrteFenster::BtnOrteInternet_Action);
    connect(m_BtnOrtDelete, &QPushButton::clicked, this, &OrteFenster::BtnOrtDelete_Action);
    connect(m_BtnOrtNeu, &QPushButton::clicked, this, &OrteFenster::WriteOrtNeu);
    connect(m_BtnOrtChange, &QPushButton::clicked, this, &OrteFenster::BtnOrtChange_Action);
    connect(m_BtnOrtAbbruch, &QPushButton::clicked, this, &OrteFenster::BtnOrtAbbruch_Action);
    connect(m_BtnOrtOk, &QPushButton::clicked, this, &OrteFenster::PruefenUndClose);
    connect(m_OrteListe, &QTableView::clicked, this, &OrteFenster::OrteListe_CellClick);
    m_listPosition = new KeptListPosition(m_OrteListe);
    m_OrteListe->setItemDelegate(new PlaceCellDelegate(m_OrteListe, &PlaceRecords::refusedCell,
        [this](const QString& message) { m_err->setText(message); }));
}

bool OrteFenster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (left && watched == m_EditLand)
            EditLand_LostFocus();
        else if (left && watched == m_EditTZName)
            setBase(m_EditTZName, Qt::white);
    } else if (event->type() == QEvent::FocusIn && watched == m_OrteListe) {
        m_BtnOrtChange->setEnabled(true);
    }
    return AppWindow::eventFilter(watched, event);
}

SqlConnection& OrteFenster::db() const
{
    return ProgramDatabase::current();
}

SqlTableModel* OrteFenster::model() const
{
    return Datenbank::listModel(m_OrteListe);
}

PlacePartner* OrteFenster::partner() const
{
    return m_partnerObject ? m_partner : nullptr;
}

void OrteFenster::setPlacePartner(PlacePartner* partner)
{
    m_partner = partner;
    m_partnerObject = partner ? partner->partnerObject() : nullptr;
    // The hand-in, then the list of the partner's country with its place
    // looked up. A place found fills the fields, so that "Ok" hands back the
    // place the list shows selected; the zone field keeps the partner's zone
    // until "Ok" or a click works it out for the place. Otherwise the fields
    // keep the partner's place.
    Fill_EingabeFelder();
    if (const int row = lookUp(); row >= 0)
        fillFromRow(row, false);
}

PlaceFields OrteFenster::fields() const
{
    PlaceFields f;
    f.ortName = m_EditOrtName->text();
    f.breite = m_EditOrtBreite->text();
    f.laenge = m_EditOrtLaenge->text();
    f.land = m_EditLand->text();
    f.zz = m_EditZZ->text();
    f.tzName = m_EditTZName->text();
    return f;
}

void OrteFenster::setFields(const PlaceFields& f, bool withZone)
{
    setText(m_EditOrtName, f.ortName);
    setText(m_EditOrtBreite, f.breite);
    setText(m_EditOrtLaenge, f.laenge);
    setText(m_EditLand, f.land);
    if (withZone)
        setText(m_EditZZ, f.zz);
    setText(m_EditTZName, f.tzName);
}

void OrteFenster::Fill_EingabeFelder()
{
    const PlacePartner* p = partner();
    if (!p)
        return;
    PlaceFields f = fields();
    PlaceExchange::handIn(*p, f);
    setFields(f, true);
}

void OrteFenster::fillFromRow(int row, bool withZone)
{
    const SqlTableModel* list = model();
    PlaceFields f = fields();
    f.ortName = list->text(row, 1);
    f.breite = list->text(row, 2);
    f.laenge = list->text(row, 3);
    f.land = list->text(row, 4);
    f.zz = list->text(row, 5);
    f.tzName = list->text(row, 6);
    setFields(f, withZone);
}

void OrteFenster::Fill_OrteListe()
{
    if (const int row = lookUp(); row >= 0)
        fillFromRow(row, true);
}

int OrteFenster::lookUp()
{
    Datenbank::PopulateOptions options;
    options.params = PlaceRecords::countryParams(m_EditLand->text());
    options.ortName = m_EditOrtName->text();
    options.db = &db();
    const int row
        = Datenbank::PopulateListBox1(m_OrteListe, PlaceRecords::kTable, PlaceRecords::countryQuery(), 1, options);
    m_BtnOrtOk->setEnabled(true);
    // A failed query leaves the list empty: nothing found.
    if (row >= 0 && row < model()->rowCount())
        return row;
    m_BtnOrtNeu->setEnabled(true);
    m_BtnOrtDelete->setEnabled(false);
    m_BtnOrtChange->setEnabled(false);
    return -1;
}

void OrteFenster::EditLand_LostFocus()
{
    setText(m_EditLand, PlaceExchange::landOnLeave(m_EditLand->text()));
}

int OrteFenster::selectedRow() const
{
    const QItemSelectionModel* selection = m_OrteListe->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void OrteFenster::OrteListe_CellClick(const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    const int row = cell.row();
    fillFromRow(row, false);
    if (const std::optional<QString> zone = PlaceExchange::zoneForPartner(fields(), partner(), m_clock))
        setText(m_EditZZ, *zone);
    update();
    m_BtnOrtOk->setEnabled(true);
    m_BtnOrtDelete->setEnabled(true);
    m_BtnOrtChange->setEnabled(true);
    if (m_BtnOrtChange->isChecked())
        Datenbank::MakeCellEditableAt(m_OrteListe, m_OrteListe->visualRect(cell).center());
    m_listPosition->rowClicked(cell);
}

bool OrteFenster::PruefenUndClose()
{
    PlacePartner* p = partner();
    PlaceFields f = fields();
    const PlacePartner::Road road = p ? p->placeRoad() : PlacePartner::Road::Settings;
    if (const std::optional<PlaceExchange::Refusal> refusal = PlaceExchange::check(f, road)) {
        if (!refusal->message.isEmpty())
            MessageSink::show(refusal->message, MessageSink::Kind::Warning);
        QLineEdit* field = fieldOf(refusal->field);
        setBase(field, fromRgb(m1().colors.ErrColor));
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (p) {
        PlaceExchange::handBack(f, *p, m_clock);
        setText(m_EditZZ, f.zz);
    }
    close();
    return true;
}

QLineEdit* OrteFenster::fieldOf(PlacePartner::Field field) const
{
    switch (field) {
    case PlacePartner::Field::Ort:
        return m_EditOrtName;
    case PlacePartner::Field::Breite:
        return m_EditOrtBreite;
    case PlacePartner::Field::Laenge:
        return m_EditOrtLaenge;
    case PlacePartner::Field::Land:
        return m_EditLand;
    case PlacePartner::Field::Zone:
        return m_EditZZ;
    case PlacePartner::Field::ZoneName:
    case PlacePartner::Field::Quelle:
        break;
    }
    return m_EditTZName;
}

void OrteFenster::BtnOrtAbbruch_Action()
{
    PlacePartner* p = partner();
    const bool birthData = p && p->placeRoad() == PlacePartner::Road::BirthData;
    close();
    if (birthData && m1().windows.Flg_GebEingabe)
        p->focusPlaceField(PlacePartner::Field::Ort);
}

void OrteFenster::escapePressed()
{
    BtnOrtAbbruch_Action();
}

void OrteFenster::closeEvent(QCloseEvent* event)
{
    m1().windows.Flg_OrteWind = false;
    AppWindow::closeEvent(event);
}

void OrteFenster::WriteOrtNeu()
{
    const PlaceFields f = fields();
    // A place that cannot be charted is not stored: the field says why.
    if (const std::optional<PlaceRecords::Refusal> refusal = PlaceRecords::refusedPlace(f)) {
        QLineEdit* field = refusal->column == PlaceRecords::kNameColumn
            ? m_EditOrtName
            : (refusal->column == PlaceRecords::kLatitudeColumn ? m_EditOrtBreite : m_EditOrtLaenge);
        m_err->setText(refusal->message);
        setBase(field, fromRgb(m1().colors.ErrColor));
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!PlaceRecords::insertPlace(db(), f))
        return;
    Datenbank::PopulateOptions options;
    options.params = PlaceRecords::nameParams(f.ortName);
    options.ortName = f.ortName;
    options.db = &db();
    Datenbank::PopulateListBox1(m_OrteListe, PlaceRecords::kTable, PlaceRecords::nameQuery(), 1, options);
}

void OrteFenster::setEditableRow(int row, bool editable)
{
    SqlTableModel* list = model();
    for (int c = kFirstEditColumn; c <= kLastEditColumn; ++c)
        list->setCellEditable(row, c, editable);
}

void OrteFenster::BtnOrtChange_Action()
{
    const int row = selectedRow();
    if (m_BtnOrtChange->isChecked()) {
        if (row < 0) {
            MessageSink::show(QStringLiteral("Zum Editieren erst eine DatenZeile auswählen..."));
            return;
        }
        setEditableRow(row, true);
        const QModelIndex name = model()->index(row, kFirstEditColumn);
        m_OrteListe->selectionModel()->setCurrentIndex(name, QItemSelectionModel::NoUpdate);
        m_OrteListe->edit(name);
        m_BtnOrtOk->setEnabled(false);
        return;
    }
    if (row >= 0)
        setEditableRow(row, false);
    m_BtnOrtOk->setEnabled(true);
    m_OrteListe->setFocus(Qt::OtherFocusReason);
}

void OrteFenster::BtnOrtDelete_Action()
{
    const int row = selectedRow();
    if (row >= 0 && Datenbank::ConfirmDelete(QStringLiteral("Einen Record"))) {
        const int sortColumn = model()->sortColumn();
        if (PlaceRecords::deletePlace(db(), model()->id(row))) {
            // The deleted place is gone from the fields too; "Ok" waits for a row to be chosen.
            setFields(PlaceFields(), true);
            Datenbank::PopulateOptions options;
            options.db = &db();
            Datenbank::PopulateListBox1(
                m_OrteListe, PlaceRecords::kTable, PlaceRecords::allQuery(), sortColumn, options);
            m_OrteListe->clearSelection();
            m_BtnOrtOk->setEnabled(false);
        }
    }
    m_BtnOrtDelete->setChecked(false);
}

void OrteFenster::BtnSuchTZN_Action()
{
    m_windows.open(WindowSlot::TZName);
}

void OrteFenster::BtnOrteInternet_Action()
{
    if (const std::optional<QUrl> url = LinkingLabel::openableUrl(m1().paths.hilfeOrte))
        QDesktopServices::openUrl(*url);
}

bool OrteFenster::menuAction(const QString& itemName)
{
    Q_UNUSED(itemName);
    return false;
}

void OrteFenster::enableMenuItems()
{
    AblageMenuEnable();
}

int OrteFenster::lastListPos() const
{
    return m_listPosition->lastListPos();
}

QString OrteFenster::zoneCountry() const
{
    return m_EditLand->text();
}

void OrteFenster::setZoneCountry(const QString& code)
{
    setText(m_EditLand, code);
}

QString OrteFenster::zoneLongitude() const
{
    return m_EditOrtLaenge->text();
}

QString OrteFenster::zoneLatitude() const
{
    return m_EditOrtBreite->text();
}

void OrteFenster::setZoneNameField(const QString& name)
{
    setText(m_EditTZName, name);
}

void OrteFenster::setZoneField(const QString& zone)
{
    setText(m_EditZZ, zone);
}

bool OrteFenster::hasPlaceRows() const
{
    return model()->rowCount() > 0;
}

std::optional<QString> OrteFenster::storeZoneName(const QString& name)
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    // Written to the row of the place's ID; a refusal is shown and rolled back,
    // and the cell keeps the stored name.
    model()->writeCell(row, kZoneNameColumn, name);
    return model()->text(row, kZoneNameColumn);
}

void OrteFenster::focusNewPlace()
{
    m_BtnOrtNeu->setFocus(Qt::OtherFocusReason);
}
