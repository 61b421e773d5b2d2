#pragma once
// A place partner of the tests: its fields are a table of texts; it notes
// where the focus went and how the summer hours were reset.

#include "entry/PlacePartner.h"

#include <QMap>
#include <QObject>
#include <QStringList>

class StubPartner : public QObject, public PlacePartner {
public:
    explicit StubPartner(Road road = Road::Settings)
        : m_road(road)
    {
    }

    Road placeRoad() const override { return m_road; }
    QString placeText(Field field) const override { return texts.value(field); }
    void setPlaceText(Field field, const QString& text) override
    {
        texts[field] = text;
        ++writes;
    }
    void focusPlaceField(Field field) override { focus << field; }
    std::optional<Moment> zoneMoment() const override { return moment; }
    void resetSummerHours(bool hide) override { summerResets << hide; }
    void placeHandedBack() override { ++handedBack; }
    QObject* partnerObject() override { return this; }

    QMap<Field, QString> texts;
    std::optional<Moment> moment;
    QList<Field> focus;
    QList<bool> summerResets;
    int writes = 0;
    int handedBack = 0;

private:
    Road m_road;
};
