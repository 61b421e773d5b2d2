/*
 * Edits the AC clock's home place stored in the settings list Acuhr: load() splits that list into
 * field texts, canStore() lets AcClockPlace::check refuse a bad field and marks it, and store()
 * writes the fields back. The places window can fill the fields through the partner interface.
 * While that window is open the coordinate fields are empty, and they come back if it closes
 * without a place taken. The zone text field is hidden and disabled.
 */
#include "settings/ui/SettingsAcClockPage.h"

#include "app/ui/AppWindow.h"
#include "app/ui/DesignForm.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/ui/FieldChecker.h"
#include "settings/AcClockPlace.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/TypingLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using namespace FormAnchor;

namespace {

// The white rounded rectangle holding the controls, in window points.
constexpr QRect kBox {56, 64, 420, 330};

// Sets only the Base role, the colour behind a line edit's text, and leaves the other palette
// roles as they were.
void setBackground(QLineEdit* field, QColor colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

}

SettingsAcClockPage::SettingsAcClockPage(WindowRegistry& windows, QWidget* parent)
    : QWidget(parent)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("AC-Uhr"));
    // Captions right-aligned in a column, the fields to their right.
    const int x = kBox.left() + 16, y = kBox.top(), w = 120, field = x + w + 6;
    DesignForm* form = SettingsLayout::pageForm(this);
    form->add({
        {"Label27", FormKind::Label, QStringLiteral("Land :"), {x, y + 24, w, 22}, Left | Top, 12},
        {"GebLand", FormKind::LineEdit, QStringLiteral("DE"), {field, y + 24, 34, 22}, Left | Top, 12},
        {"Label66", FormKind::Label, QStringLiteral("notwendig !"), {field + 44, y + 24, 100, 22}, Left | Top, 10},
        {"Separator3", FormKind::Separator, QString(), {x, y + 60, kBox.width() - 32, 4}},
        {"Label13", FormKind::Label, QStringLiteral("WohnOrt : "), {x, y + 80, w, 22}, Left | Top, 12},
        {"GebOrt", FormKind::LineEdit, QStringLiteral("Berlin"), {field, y + 80, 150, 22}, Left | Top, 12},
        {"Label70", FormKind::Label, QStringLiteral("⟷"), {field + 152, y + 80, 26, 22}},
        {"BtnOrtSuchen", FormKind::Button, QStringLiteral("Orte"), {field + 180, y + 81, 70, 20}, Left | Top, 11},
        {"Label11", FormKind::Label, QStringLiteral("geogr.Länge : "), {x, y + 116, w, 22}, Left | Top, 12},
        {"GeoLaenge", FormKind::LineEdit, QString(), {field, y + 116, 110, 22}, Left | Top, 12},
        {"Label12", FormKind::Label, QStringLiteral("geogr.Breite : "), {x, y + 146, w, 22}, Left | Top, 12},
        {"GeoBreite", FormKind::LineEdit, QString(), {field, y + 146, 110, 22}, Left | Top, 12},
        {"Label69", FormKind::Label, QStringLiteral("tzName des Landes\nz.B. Europe/Berlin"), {x, y + 180, w, 28},
            Left | Top, 9},
        {"GebTZN", FormKind::LineEdit, QStringLiteral("Europe/Berlin"), {field, y + 183, 150, 22}, Left | Top, 12},
        // The zone text travels with the place; the user never sees it here.
        {"Label72", FormKind::Label, QStringLiteral("Zeitzone : "), {x, y + 216, w, 22}, Left | Top, 12},
        {"GebZeitZone", FormKind::LineEdit, QStringLiteral("CEST -2"), {field, y + 216, 110, 22}, Left | Top, 12},
        {"err", FormKind::Label, QString(), {kBox.left() + 10, y + kBox.height() - 34, kBox.width() - 20, 22}},
    });
    // Each caption is right-aligned against its field and gets black text, whatever the inherited
    // palette says.
    for (const char* name : {"Label27", "Label13", "Label11", "Label12", "Label69", "Label72"}) {
        auto* caption = form->get<QLabel>(QString::fromLatin1(name));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = caption->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        caption->setPalette(p);
    }
    // Disabled, so the "notwendig !" hint shows greyed.
    form->get<QLabel>(u"Label66")->setEnabled(false);
    form->get<QLabel>(u"Label70")->setAlignment(Qt::AlignCenter);
    auto* zoneCaption = form->get<QLabel>(u"Label72");
    zoneCaption->setToolTip(QStringLiteral("zB CET für Bereich Deutschland"));
    zoneCaption->setEnabled(false);
    // The zone caption and field stay hidden, yet fieldTexts() still reads the zone text, so it is
    // checked and stored with the place.
    zoneCaption->hide();

    m_GebLand = form->get<QLineEdit>(u"GebLand");
    m_GebLand->setToolTip(QStringLiteral("Die ISO2-Kennung des Landes; z.B. DE, AT, CH etc."));
    m_GebOrt = form->get<QLineEdit>(u"GebOrt");
    m_BtnOrtSuchen = form->get<QPushButton>(u"BtnOrtSuchen");
    m_BtnOrtSuchen->setToolTip(QStringLiteral(
        "Suchen Sie den benötigten Ort aus der Liste aus.\nIst der Ort nicht in der Liste, suchen Sie Breite und "
        "Länge in einem Atlas oder einem Globusprogramm und tragen Sie sie in ihre Felder ein."));
    m_GeoLaenge = form->get<QLineEdit>(u"GeoLaenge");
    m_GeoBreite = form->get<QLineEdit>(u"GeoBreite");
    m_GebTZN = form->get<QLineEdit>(u"GebTZN");
    m_GebTZN->setToolTip(QStringLiteral("internationale Kennung z.B.  Europe/Berlin für Deutschland"));
    m_GebZeitZone = form->get<QLineEdit>(u"GebZeitZone");
    m_GebZeitZone->setToolTip(
        QStringLiteral("Anzeige der Zeitzone mit dem Std-Wert, der von der GebZeit abgezogen werden muß, um auf UT "
                       "zu kommen. Es muß mindestens die Zeitzone + 1 Leerzeichen eingegeben werden."));
    m_GebZeitZone->setEnabled(false);
    m_GebZeitZone->hide();
    for (QLineEdit* e : {m_GebLand, m_GebOrt, m_GeoLaenge, m_GeoBreite, m_GebTZN, m_GebZeitZone})
        SettingsLayout::whiteField(e);

    // The error label sits at y 360, near the foot of the box, and canStore() and both coordinate
    // checkers share it.
    m_err = form->get<QLabel>(u"err");
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("color: #FF7F00;"));
    // Right-aligned captions grow to the left when their text needs it.
    form->relayout();

    // Typing limits (texts the program sets stay whole): two letters of the
    // country code, nine characters of the zone text, both in upper case.
    TypingLimit::apply(m_GebLand, 2, true);
    TypingLimit::apply(m_GebZeitZone, 9, true);
    // Longitude and latitude are checked as they are typed, and their messages go to the same
    // error label.
    FieldChecker::attach(m_GeoLaenge, FieldChecker::Kind::Longitude, m_err);
    FieldChecker::attach(m_GeoBreite, FieldChecker::Kind::Latitude, m_err);
    connect(m_BtnOrtSuchen, &QPushButton::clicked, this, &SettingsAcClockPage::BtnOrtSuchen_Action);
    // Without the places window the button would do nothing.
    m_BtnOrtSuchen->setEnabled(m_windows.isRegistered(WindowSlot::OrteFenster));

    // The hidden zone field is left out of the tab chain.
    DesignForm::tabOrder({m_GebLand, m_GebOrt, m_BtnOrtSuchen, m_GeoLaenge, m_GeoBreite, m_GebTZN});
}

void SettingsAcClockPage::load(ChartState& state)
{
    QStringList& acuhr = state.tables.Acuhr;
    // fromAcuhr returns the texts by AcClockPlace index; country and zone are shown in upper case,
    // whatever case was stored.
    auto fields = AcClockPlace::fromAcuhr(acuhr);
    m_GebOrt->setText(fields[AcClockPlace::Ort]);
    m_GeoBreite->setText(fields[AcClockPlace::Breite]);
    m_GeoLaenge->setText(fields[AcClockPlace::Laenge]);
    m_GebLand->setText(fields[AcClockPlace::Land].toUpper());
    m_GebZeitZone->setText(fields[AcClockPlace::Zone].toUpper());
    // An empty zone name is filled with the default and written straight back into Acuhr, so
    // opening the page can change the settings before any save.
    if (fields[AcClockPlace::ZoneName].isEmpty()) {
        fields[AcClockPlace::ZoneName] = AcClockPlace::defaultZoneName();
        AcClockPlace::intoAcuhr(fields, acuhr);
    }
    m_GebTZN->setText(fields[AcClockPlace::ZoneName]);
}

std::array<QString, AcClockPlace::kFieldCount> SettingsAcClockPage::fieldTexts() const
{
    std::array<QString, AcClockPlace::kFieldCount> fields;
    // The enum value is built from the array index, so Field values and AcClockPlace indices must
    // agree.
    for (int i = 0; i < AcClockPlace::kFieldCount; ++i)
        fields[size_t(i)] = fieldOf(Field(i))->text();
    return fields;
}

bool SettingsAcClockPage::canStore()
{
    // An empty result means every field passed; otherwise it names the field to mark and the
    // message to show.
    const auto refusal = AcClockPlace::check(fieldTexts());
    if (!refusal)
        return true;
    QLineEdit* field = fieldOf(Field(refusal->field));
    // Emitted first, so the window switches to this tab before the field is coloured and focused.
    emit showRequested();
    // setPlaceText clears this colour only for the two coordinate fields.
    setBackground(field, QColor::fromRgb(QRgb(m1().colors.ErrColor)));
    m_err->setText(refusal->message);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void SettingsAcClockPage::store(ChartState& state)
{
    // Runs only after every page's canStore() passed in the same save, so these texts are the ones
    // check accepted.
    AcClockPlace::intoAcuhr(fieldTexts(), state.tables.Acuhr);
}

QLineEdit* SettingsAcClockPage::fieldOf(Field field) const
{
    // Field::Quelle has no control on this page, so it maps to nullptr, and placeText,
    // setPlaceText and focusPlaceField treat it as absent.
    switch (field) {
    case Field::Ort:
        return m_GebOrt;
    case Field::Breite:
        return m_GeoBreite;
    case Field::Laenge:
        return m_GeoLaenge;
    case Field::Land:
        return m_GebLand;
    case Field::Zone:
        return m_GebZeitZone;
    case Field::ZoneName:
        return m_GebTZN;
    case Field::Quelle:
        break;
    }
    return nullptr;
}

QString SettingsAcClockPage::placeText(Field field) const
{
    const QLineEdit* e = fieldOf(field);
    return e ? e->text() : QString();
}

void SettingsAcClockPage::setPlaceText(Field field, const QString& text)
{
    QLineEdit* e = fieldOf(field);
    if (!e)
        return;
    // Country and zone are kept in upper case here too, matching load() and the typing limits.
    const bool upper = field == Field::Land || field == Field::Zone;
    e->setText(upper ? text.toUpper() : text);
    // New coordinates clear any error colour that canStore() put on these fields.
    if (field == Field::Breite || field == Field::Laenge)
        setBackground(e, Qt::white);
}

void SettingsAcClockPage::focusPlaceField(Field field)
{
    if (QLineEdit* e = fieldOf(field))
        e->setFocus(Qt::OtherFocusReason);
}

void SettingsAcClockPage::BtnOrtSuchen_Action()
{
    // Without a country code the places window is not opened; the country field gets the focus
    // instead.
    if (m_GebLand->text().isEmpty()) {
        m_GebLand->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The places window starts without coordinates; they come back when it
    // closes without a place.
    m_keptBreite = m_GeoBreite->text();
    m_keptLaenge = m_GeoLaenge->text();
    m_placeTaken = false;
    m_GeoBreite->clear();
    m_GeoLaenge->clear();
    AppWindow* w = m_windows.open(WindowSlot::OrteFenster);
    // When no window comes back, the kept coordinates are put back at once.
    if (!w) {
        placesWindowClosed();
        return;
    }
    // UniqueConnection stops repeated searches from connecting the same window twice, which would
    // run the restore twice.
    connect(w, &AppWindow::closed, this, &SettingsAcClockPage::placesWindowClosed, Qt::UniqueConnection);
    // Only a window that implements PlacePartnerClient learns that this page receives the chosen
    // place.
    if (auto* client = dynamic_cast<PlacePartnerClient*>(w))
        client->setPlacePartner(this);
}

void SettingsAcClockPage::placesWindowClosed()
{
    // A taken place keeps the coordinates it set; otherwise the texts from before the search
    // return.
    if (m_placeTaken)
        return;
    m_GeoBreite->setText(m_keptBreite);
    m_GeoLaenge->setText(m_keptLaenge);
}

void SettingsAcClockPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The base paints first; then the rounded box from kBox, passed through
    // SettingsLayout::onPage, is drawn over it.
    SettingsLayout::paintBox(this, SettingsLayout::onPage(kBox));
}
