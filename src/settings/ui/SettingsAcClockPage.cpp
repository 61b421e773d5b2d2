#include "settings/ui/SettingsAcClockPage.h"

#include "app/ui/AppWindow.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/ui/FieldChecker.h"
#include "settings/AcClockPlace.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/TypingLimit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using SettingsLayout::setPixelSize;

namespace {

// The white rounded rectangle holding the controls, in page points.
constexpr int kBoxLeft = 40, kBoxTop = 30, kBoxWidth = 420, kBoxHeight = 330;

QLabel* makeCaption(QWidget* parent, const QString& text, int size = 12)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setPixelSize(l, size);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& placeholder, const QString& tip = QString())
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(placeholder);
    e->setToolTip(tip);
    setPixelSize(e, 12);
    SettingsLayout::whiteField(e);
    return e;
}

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
    const int captionLeft = kBoxLeft + 16, captionWidth = 120, fieldLeft = captionLeft + captionWidth + 6;

    makeCaption(this, QStringLiteral("Land :"))->setGeometry(captionLeft, kBoxTop + 24, captionWidth, 22);
    m_GebLand = makeField(
        this, "GebLand", QStringLiteral("DE"), QStringLiteral("Die ISO2-Kennung des Landes; z.B. DE, AT, CH etc."));
    m_GebLand->setGeometry(fieldLeft, kBoxTop + 24, 34, 22);
    auto* needed = new QLabel(QStringLiteral("notwendig !"), this);
    setPixelSize(needed, 10);
    needed->setEnabled(false);
    needed->setGeometry(fieldLeft + 44, kBoxTop + 24, 100, 22);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(kBoxLeft + 16, kBoxTop + 60, kBoxWidth - 32, 4);

    makeCaption(this, QStringLiteral("WohnOrt : "))->setGeometry(captionLeft, kBoxTop + 80, captionWidth, 22);
    m_GebOrt = makeField(this, "GebOrt", QStringLiteral("Berlin"));
    m_GebOrt->setGeometry(fieldLeft, kBoxTop + 80, 150, 22);
    auto* arrow = new QLabel(QStringLiteral("⟷"), this);
    arrow->setAlignment(Qt::AlignCenter);
    arrow->setGeometry(fieldLeft + 152, kBoxTop + 80, 26, 22);
    m_BtnOrtSuchen = new QPushButton(QStringLiteral("Orte"), this);
    m_BtnOrtSuchen->setObjectName(QStringLiteral("BtnOrtSuchen"));
    setPixelSize(m_BtnOrtSuchen, 11);
    m_BtnOrtSuchen->setToolTip(QStringLiteral(
        "Suchen Sie den benötigten Ort aus der Liste aus.\nIst der Ort nicht in der Liste, suchen Sie Breite und "
        "Länge in einem Atlas oder einem Globusprogramm und tragen Sie sie in ihre Felder ein."));
    m_BtnOrtSuchen->setGeometry(fieldLeft + 180, kBoxTop + 81, 70, 20);

    makeCaption(this, QStringLiteral("geogr.Länge : "))->setGeometry(captionLeft, kBoxTop + 116, captionWidth, 22);
    m_GeoLaenge = makeField(this, "GeoLaenge", QString());
    m_GeoLaenge->setGeometry(fieldLeft, kBoxTop + 116, 110, 22);
    makeCaption(this, QStringLiteral("geogr.Breite : "))->setGeometry(captionLeft, kBoxTop + 146, captionWidth, 22);
    m_GeoBreite = makeField(this, "GeoBreite", QString());
    m_GeoBreite->setGeometry(fieldLeft, kBoxTop + 146, 110, 22);

    makeCaption(this, QStringLiteral("tzName des Landes\nz.B. Europe/Berlin"), 9)
        ->setGeometry(captionLeft, kBoxTop + 180, captionWidth, 28);
    m_GebTZN = makeField(this, "GebTZN", QStringLiteral("Europe/Berlin"),
        QStringLiteral("internationale Kennung z.B.  Europe/Berlin für Deutschland"));
    m_GebTZN->setGeometry(fieldLeft, kBoxTop + 183, 150, 22);

    // The zone text travels with the place; the user never sees it here.
    auto* zoneCaption = makeCaption(this, QStringLiteral("Zeitzone : "));
    zoneCaption->setToolTip(QStringLiteral("zB CET für Bereich Deutschland"));
    zoneCaption->setGeometry(captionLeft, kBoxTop + 216, captionWidth, 22);
    zoneCaption->setEnabled(false);
    zoneCaption->hide();
    m_GebZeitZone = makeField(this, "GebZeitZone", QStringLiteral("CEST -2"),
        QStringLiteral("Anzeige der Zeitzone mit dem Std-Wert, der von der GebZeit abgezogen werden muß, um auf UT "
                       "zu kommen. Es muß mindestens die Zeitzone + 1 Leerzeichen eingegeben werden."));
    m_GebZeitZone->setGeometry(fieldLeft, kBoxTop + 216, 110, 22);
    m_GebZeitZone->setEnabled(false);
    m_GebZeitZone->hide();

    m_err = new QLabel(this);
    m_err->setObjectName(QStringLiteral("err"));
    m_err->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_err->setStyleSheet(QStringLiteral("color: #FF7F00;"));
    m_err->setGeometry(kBoxLeft + 10, kBoxTop + kBoxHeight - 34, kBoxWidth - 20, 22);

    // Typing limits (texts the program sets stay whole): two letters of the
    // country code, nine characters of the zone text, both in upper case.
    TypingLimit::apply(m_GebLand, 2, true);
    TypingLimit::apply(m_GebZeitZone, 9, true);
    FieldChecker::attach(m_GeoLaenge, FieldChecker::Kind::Longitude, m_err);
    FieldChecker::attach(m_GeoBreite, FieldChecker::Kind::Latitude, m_err);
    connect(m_BtnOrtSuchen, &QPushButton::clicked, this, &SettingsAcClockPage::BtnOrtSuchen_Action);
    // Without the places window the button would do nothing.
    m_BtnOrtSuchen->setEnabled(m_windows.isRegistered(WindowSlot::OrteFenster));

    QWidget* order[] = {m_GebLand, m_GebOrt, m_BtnOrtSuchen, m_GeoLaenge, m_GeoBreite, m_GebTZN};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SettingsAcClockPage::load(ChartState& state)
{
    QStringList& acuhr = state.tables.Acuhr;
    auto fields = AcClockPlace::fromAcuhr(acuhr);
    m_GebOrt->setText(fields[AcClockPlace::Ort]);
    m_GeoBreite->setText(fields[AcClockPlace::Breite]);
    m_GeoLaenge->setText(fields[AcClockPlace::Laenge]);
    m_GebLand->setText(fields[AcClockPlace::Land].toUpper());
    m_GebZeitZone->setText(fields[AcClockPlace::Zone].toUpper());
    if (fields[AcClockPlace::ZoneName].isEmpty()) {
        fields[AcClockPlace::ZoneName] = AcClockPlace::defaultZoneName();
        AcClockPlace::intoAcuhr(fields, acuhr);
    }
    m_GebTZN->setText(fields[AcClockPlace::ZoneName]);
}

std::array<QString, AcClockPlace::kFieldCount> SettingsAcClockPage::fieldTexts() const
{
    std::array<QString, AcClockPlace::kFieldCount> fields;
    for (int i = 0; i < AcClockPlace::kFieldCount; ++i)
        fields[size_t(i)] = fieldOf(Field(i))->text();
    return fields;
}

bool SettingsAcClockPage::canStore()
{
    const auto refusal = AcClockPlace::check(fieldTexts());
    if (!refusal)
        return true;
    QLineEdit* field = fieldOf(Field(refusal->field));
    emit showRequested();
    setBackground(field, QColor::fromRgb(QRgb(m1().colors.ErrColor)));
    m_err->setText(refusal->message);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void SettingsAcClockPage::store(ChartState& state)
{
    AcClockPlace::intoAcuhr(fieldTexts(), state.tables.Acuhr);
}

QLineEdit* SettingsAcClockPage::fieldOf(Field field) const
{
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
    const bool upper = field == Field::Land || field == Field::Zone;
    e->setText(upper ? text.toUpper() : text);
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
    if (!w) {
        placesWindowClosed();
        return;
    }
    connect(w, &AppWindow::closed, this, &SettingsAcClockPage::placesWindowClosed, Qt::UniqueConnection);
    if (auto* client = dynamic_cast<PlacePartnerClient*>(w))
        client->setPlacePartner(this);
}

void SettingsAcClockPage::placesWindowClosed()
{
    if (m_placeTaken)
        return;
    m_GeoBreite->setText(m_keptBreite);
    m_GeoLaenge->setText(m_keptLaenge);
}

void SettingsAcClockPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    SettingsLayout::paintBox(this, QRect(kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight));
}
