#include "places/ui/OrteFenster.h"

#include "app/AppContext.h"
#include "app/ProgramDatabase.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/FieldChecker.h"
#include "core/ui/LinkingLabel.h"
#include "core/ui/MenuRegistry.h"
#include "db/SqlTableModel.h"
#include "db/ui/CellEditorDelegate.h"
#include "db/ui/ListBoxes.h"
#include "places/PlaceLookup.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"
#include "places/ui/ChosenRow.h"
#include "places/ui/KeptListPosition.h"
#include "places/ui/PlaceControls.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFocusEvent>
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

void setText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        PlaceControls::setFieldText(field, text);
}

// The editor of a cell in change mode: a text the place cannot be stored with
// is not written; the editor opens again on the cell with that text.
class PlaceCellDelegate : public Datenbank::CellEditorDelegate {
public:
    // A message when the text is refused.
    using Check = std::function<std::optional<QString>(int column, const QString& text)>;
    using Refused = std::function<void(const QString& message)>;

    PlaceCellDelegate(QTableView* list, Check check, Refused refused)
        : Datenbank::CellEditorDelegate(list)
        , m_list(list)
        , m_check(std::move(check))
        , m_refused(std::move(refused))
    {
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Filled as it opens; what is typed afterwards stays.
        if (!opening(editor))
            return;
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
    , m_populations(PlaceLookup::Populations::shipped())
    , m_ctx(ctx)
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
    using namespace FormAnchor;
    QWidget* c = centralWidget();
    paintWindowColour(c);
    // The list, the field row with its captions, the message line and the
    // record buttons lie on the group box; "Abbruch" and "Ok" below it.
    m_form = new DesignForm(c, QSize(kDesignWidth, kDesignHeight));
    m_form->add({
        {"GroupBox1", FormKind::GroupBox, QStringLiteral("Wählen Sie den Ort aus..."), {10, 6, 698, 360},
            Left | Right | Top, 0, true},
        {"OrteListe", FormKind::TableView, {}, {20, 28, 678, 230}, Left | Right | Top},
        {"Label1", FormKind::Label, QStringLiteral(" Ortname"), {20, 264, 150, 16}},
        {"EditOrtName", FormKind::LineEdit, {}, {20, 280, 150, 22}},
        {"BtnSuchOrt", FormKind::Button, QStringLiteral("S"), {172, 280, 24, 22}},
        {"Label2", FormKind::Label, QStringLiteral(" geoBreite"), {202, 264, 85, 16}},
        {"EditOrtBreite", FormKind::LineEdit, {}, {202, 280, 85, 22}},
        {"Label5", FormKind::Label, QStringLiteral(" geoLänge"), {295, 264, 90, 16}},
        {"EditOrtLaenge", FormKind::LineEdit, {}, {295, 280, 90, 22}},
        {"Label3", FormKind::Label, QStringLiteral(" Land"), {393, 264, 40, 16}},
        {"EditLand", FormKind::LineEdit, {}, {393, 280, 40, 22}},
        {"EditZZ", FormKind::LineEdit, {}, {441, 280, 80, 22}},
        {"Label6", FormKind::Label, QStringLiteral(" TZName"), {529, 264, 135, 16}},
        {"EditTZName", FormKind::LineEdit, {}, {529, 280, 135, 22}},
        {"BtnSuchTZN", FormKind::Button, QStringLiteral("?"), {666, 280, 24, 22}},
        {"err", FormKind::Label, {}, {20, 308, 678, 16}, Left | Right | Top},
        {"BtnOrteInternet", FormKind::Button, QStringLiteral("Internet"), {20, 330, 80, 24}},
        {"BtnOrtDelete", FormKind::Button, QStringLiteral("Löschen!"), {108, 330, 80, 24}, Right | Top},
        {"BtnOrtNeu", FormKind::Button, QStringLiteral("Neu"), {530, 330, 80, 24}, Right | Top},
        {"BtnOrtChange", FormKind::Button, QStringLiteral("Ändern"), {618, 330, 80, 24}, Right | Top},
        {"BtnOrtAbbruch", FormKind::Button, QStringLiteral("Abbruch"), {530, 376, 85, 24}, Left | Right | Top},
        {"BtnOrtOk", FormKind::Button, QStringLiteral("Ok"), {623, 376, 85, 24}, Right | Top},
    });
    m_OrteListe = m_form->get<QTableView>(u"OrteListe");
    m_EditOrtName = m_form->get<QLineEdit>(u"EditOrtName");
    m_BtnSuchOrt = m_form->get<QPushButton>(u"BtnSuchOrt");
    m_EditOrtBreite = m_form->get<QLineEdit>(u"EditOrtBreite");
    m_EditOrtLaenge = m_form->get<QLineEdit>(u"EditOrtLaenge");
    m_EditLand = m_form->get<QLineEdit>(u"EditLand");
    m_EditZZ = m_form->get<QLineEdit>(u"EditZZ");
    m_EditTZName = m_form->get<QLineEdit>(u"EditTZName");
    m_BtnSuchTZN = m_form->get<QPushButton>(u"BtnSuchTZN");
    m_err = m_form->get<QLabel>(u"err");
    m_BtnOrteInternet = m_form->get<QPushButton>(u"BtnOrteInternet");
    m_BtnOrtDelete = m_form->get<QPushButton>(u"BtnOrtDelete");
    m_BtnOrtNeu = m_form->get<QPushButton>(u"BtnOrtNeu");
    m_BtnOrtChange = m_form->get<QPushButton>(u"BtnOrtChange");
    m_BtnOrtAbbruch = m_form->get<QPushButton>(u"BtnOrtAbbruch");
    m_BtnOrtOk = m_form->get<QPushButton>(u"BtnOrtOk");

    Datenbank::listModel(m_OrteListe);
    m_OrteListe->verticalHeader()->hide();
    m_OrteListe->verticalHeader()->setMinimumSectionSize(1);
    m_OrteListe->verticalHeader()->setDefaultSectionSize(m_OrteListe->fontMetrics().height() + 4);
    Datenbank::sortByHeadings(m_OrteListe);
    for (QLineEdit* e : {m_EditOrtName, m_EditOrtBreite, m_EditOrtLaenge, m_EditLand, m_EditZZ, m_EditTZName})
        setBase(e, Qt::white);
    for (QPushButton* b : m_form->host()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoDefault(false);
    m_EditZZ->setEnabled(false);
    // The zone-name window comes from its own step; until it is registered "?" stays disabled.
    m_BtnSuchTZN->setEnabled(m_windows.isRegistered(WindowSlot::TZName));
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("color: #FF9966;"));
    m_BtnOrteInternet->setToolTip(QStringLiteral(
        "Internet-Verlinkung zu Orte-Dateien.\nTipp: Suchen Sie den Ort in einem Globus-Programm, das Breite und "
        "Länge gleich mit anzeigt."));
    m_BtnOrtDelete->setCheckable(true);
    QFont italic = m_BtnOrtDelete->font();
    italic.setItalic(true);
    m_BtnOrtDelete->setFont(italic);
    m_BtnOrtNeu->setToolTip(
        QStringLiteral("übernimmt die Ortsdaten und schreibt damit einen neuen Record in die Orte-Tabelle"));
    m_BtnOrtNeu->setEnabled(false);
    m_BtnOrtChange->setCheckable(true);
    m_BtnOrtChange->setEnabled(false);
    m_BtnOrtOk->setDefault(true);
    m_BtnOrtOk->setEnabled(false);
    m_form->relayout();

    DesignForm::tabOrder({m_EditOrtName, m_BtnSuchOrt, m_EditOrtBreite, m_EditOrtLaenge, m_EditLand, m_EditZZ,
        m_EditTZName, m_BtnSuchTZN, m_OrteListe, m_BtnOrteInternet, m_BtnOrtDelete, m_BtnOrtNeu, m_BtnOrtChange,
        m_BtnOrtAbbruch, m_BtnOrtOk});
}

void OrteFenster::connectHandlers()
{
    // After a failed look-up the coordinates are empty: the user may leave
    // them so (to type another name); "Ok" says they are missing.
    const auto emptyMayBeLeft = FieldChecker::Option::SkipEmptyOnLeave;
    FieldChecker::attach(m_EditOrtBreite, FieldChecker::Kind::Latitude, m_err, emptyMayBeLeft);
    FieldChecker::attach(m_EditOrtLaenge, FieldChecker::Kind::Longitude, m_err, emptyMayBeLeft);
    // Any change of these texts, also one the window makes, offers "Neu".
    for (QLineEdit* e : {m_EditOrtName, m_EditOrtBreite, m_EditOrtLaenge, m_EditLand, m_EditTZName})
        connect(e, &QLineEdit::textChanged, m_BtnOrtNeu, [this] { m_BtnOrtNeu->setEnabled(true); });
    PlaceControls::capitalsWhileTyping(m_EditLand, kLandTyping);
    for (QLineEdit* e : {m_EditOrtBreite, m_EditOrtLaenge, m_EditTZName})
        connect(e, &QLineEdit::textEdited, this, [this, e] { m_typed.insert(e); });
    // A name refused on "Ok" loses its error colour when the user types; what
    // the look-up said of the name before ("„Frankfrt“ steht nicht in der
    // Liste", "Auch: …") goes, and the next look-up says its own.
    connect(m_EditOrtName, &QLineEdit::textEdited, this, [this] {
        setBase(m_EditOrtName, Qt::white);
        if (!m_lookUpMessage.isEmpty() && m_err->text() == m_lookUpMessage)
            m_err->clear();
        m_lookUpMessage.clear();
    });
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
    m_chosen = new ChosenRow(m_OrteListe);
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

PlaceExchange::Clock OrteFenster::clock() const
{
    return [&ctx = m_ctx] { return ctx.clock.currentDateTime(); };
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
    // until "Ok" or a click works it out for the place. Otherwise the name
    // stays and the coordinates and zone are emptied (lookUp): those the
    // partner holds may belong to another place.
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
    PlaceExchange::handIn(*p, f, clock());
    setFields(f, true);
    m_typed.clear();
}

bool OrteFenster::fillFromRow(int row, bool withZone)
{
    const std::optional<QStringList> place = model()->cellsToActOn(row);
    if (!place)
        return false;
    PlaceFields f = fields();
    f.ortName = place->value(1);
    f.breite = place->value(2);
    f.laenge = place->value(3);
    f.land = place->value(4);
    f.zz = place->value(5);
    f.tzName = place->value(6);
    setFields(f, withZone);
    m_chosen->take(row);
    m_typed.clear();
    // A refusal of "Ok" coloured a field: the place of the list is whole.
    for (QLineEdit* e : {m_EditOrtName, m_EditOrtBreite, m_EditOrtLaenge, m_EditTZName})
        setBase(e, Qt::white);
    return true;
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
    options.db = &db();
    PlaceLookup::Found found;
    options.chooseRow = [this, &found] {
        found = PlaceLookup::findInList(*model(), m_EditOrtName->text(), m_populations);
        return found.row;
    };
    const int row
        = Datenbank::PopulateListBox1(m_OrteListe, PlaceRecords::kTable, PlaceRecords::countryQuery(), 1, options);
    m_BtnOrtOk->setEnabled(true);
    // A failed query leaves the list empty: nothing found. Other rows that fit
    // the name as well are named, so the user can pick another.
    if (row >= 0 && row < model()->rowCount()) {
        m_lookUpMessage = PlaceLookup::alikeMessage(found);
        m_err->setText(m_lookUpMessage);
        return row;
    }
    m_chosen->take(-1);
    m_BtnOrtNeu->setEnabled(true);
    m_BtnOrtDelete->setEnabled(false);
    m_BtnOrtChange->setEnabled(false);
    // The coordinates and zones in the fields came with another place (the
    // partner's, the previous chart's): the place typed gets its own or none.
    // What the user typed for it stays; its zone is worked out on "Ok".
    PlaceFields f = fields();
    if (!m_typed.contains(m_EditOrtBreite))
        f.breite.clear();
    if (!m_typed.contains(m_EditOrtLaenge))
        f.laenge.clear();
    if (!m_typed.contains(m_EditTZName))
        f.tzName.clear();
    f.zz.clear();
    setFields(f, true);
    m_lookUpMessage = PlaceExchange::notInListMessage(f.ortName);
    m_err->setText(m_lookUpMessage);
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
    // A row that cannot be read is told and taken for nothing: the row
    // chosen before is selected again.
    if (!fillFromRow(cell.row(), false)) {
        m_chosen->putBack();
        return;
    }
    m_err->clear(); // a place of the list: nothing is missing any more
    if (const std::optional<QString> zone = PlaceExchange::zoneForPartner(fields(), partner(), clock()))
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
        if (refusal->inLine)
            m_err->setText(refusal->message);
        else if (!refusal->message.isEmpty())
            MessageSink::show(refusal->message, MessageSink::Kind::Warning);
        QLineEdit* field = fieldOf(refusal->field);
        setBase(field, fromRgb(m1().colors.ErrColor));
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (p) {
        PlaceExchange::handBack(f, *p, clock());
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
    m_err->clear();
    Datenbank::PopulateOptions options;
    options.params = PlaceRecords::nameParams(f.ortName);
    options.db = &db();
    options.chooseRow = [this, &f] { return PlaceLookup::findInList(*model(), f.ortName, m_populations).row; };
    Datenbank::PopulateListBox1(m_OrteListe, PlaceRecords::kTable, PlaceRecords::nameQuery(), 1, options);
    m_chosen->take(selectedRow());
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
        // The editor opens on the row as stored now; a row that cannot be
        // read (told) opens none, and the window stays as it was.
        if (!Datenbank::EditCell(m_OrteListe, row, kFirstEditColumn)) {
            m_BtnOrtChange->setChecked(false);
            return;
        }
        setEditableRow(row, true);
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
            m_chosen->take(-1);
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
    m_typed.insert(m_EditTZName); // chosen by the user in the zone-name window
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
    // and the cell keeps the stored name. A row that cannot be read now
    // answers nothing: the write has said what there was to say.
    model()->writeCell(row, kZoneNameColumn, name);
    const std::optional<QStringList> place = model()->cells(row);
    if (!place)
        return std::nullopt;
    return place->value(kZoneNameColumn);
}

void OrteFenster::focusNewPlace()
{
    m_BtnOrtNeu->setFocus(Qt::OtherFocusReason);
}
