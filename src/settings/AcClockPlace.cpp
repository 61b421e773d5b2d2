#include "settings/AcClockPlace.h"

#include "core/FieldChecks.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace AcClockPlace {

namespace {

// Nothing when the text is a full coordinate in range, else the message.
std::optional<QString> coordinateProblem(const QString& text, GeoKind kind)
{
    static const QRegularExpression latitude(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{2} {1,2}[NS]$"));
    // The home place of the start-up values writes two-digit degrees.
    static const QRegularExpression longitude(QStringLiteral("^\\d{2,3}\\.\\d{2}\\.\\d{2} {1,2}[OW]$"));
    const QRegularExpression& full = kind == GeoKind::Latitude ? latitude : longitude;
    if (!full.match(text).hasMatch())
        return FieldMessages::letterLeaving();
    // The check of a field being left tests the parts of a full text as they stand.
    FieldModel model;
    model.text = text;
    bool errFlg = false;
    Module1::chkGeoLostFocus(model, kind, errFlg);
    if (model.look == FieldLook::Error)
        return model.label;
    return std::nullopt;
}

}

QString defaultZoneName()
{
    return QStringLiteral("Europe/Berlin");
}

std::array<QString, kFieldCount> fromAcuhr(const QStringList& acuhr)
{
    std::array<QString, kFieldCount> fields;
    for (int i = 0; i < kFieldCount; ++i)
        fields[size_t(i)] = acuhr.value(i + 1);
    return fields;
}

void intoAcuhr(const std::array<QString, kFieldCount>& fields, QStringList& acuhr)
{
    while (acuhr.size() <= kFieldCount)
        acuhr.append(QString());
    for (int i = 0; i < kFieldCount; ++i)
        acuhr[i + 1] = fields[size_t(i)];
}

std::optional<Refusal> check(const std::array<QString, kFieldCount>& fields)
{
    if (const auto problem = coordinateProblem(fields[Laenge], GeoKind::Longitude))
        return Refusal {Laenge, *problem};
    if (const auto problem = coordinateProblem(fields[Breite], GeoKind::Latitude))
        return Refusal {Breite, *problem};
    const QByteArray zone = fields[ZoneName].toUtf8();
    if (zone.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(zone))
        return Refusal {ZoneName, QStringLiteral("Falsche Eingabe!")};
    return std::nullopt;
}

}
