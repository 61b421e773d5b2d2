#pragma once
// Birth data the tests share.

#include "core/ChartState.h"

namespace SampleCharts {

// Anna Muster, 05.03.1950 14:30 in Berlin (MEZ, no summer time), from a
// birth certificate; the Julian day with the decimal comma the record keeps.
inline EingRecord annaMuster()
{
    EingRecord e;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Anna");
    e[EingField::NachName] = QStringLiteral("Muster");
    e[EingField::GebDatum] = QStringLiteral("05.03.1950");
    e[EingField::GebZeit] = QStringLiteral("14:30:00");
    e[EingField::OrtName] = QStringLiteral("Berlin");
    e[EingField::OrtBreite] = QStringLiteral("52.31.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("13.24.00 O");
    e[EingField::Land] = QStringLiteral("DE");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    e[EingField::JulDatum] = QStringLiteral("2433346,0625");
    e[EingField::Quelle] = QStringLiteral("Geburtsurkunde");
    return e;
}

}

namespace SampleCharts {

// Types Erika Muster, 12.05.1950 14:30 MEZ in Berlin, into the birth-data
// window's fields (any window with GebDaten's field accessors).
template <class Form>
void typeErikaMuster(Form* w)
{
    w->Vorname()->setText(QStringLiteral("Erika"));
    w->Nachname()->setText(QStringLiteral("Muster"));
    w->GebDatum()->setText(QStringLiteral("12.05.1950"));
    w->GebZeit()->setText(QStringLiteral("14:30:00"));
    w->GebOrt()->setText(QStringLiteral("Berlin"));
    w->GeoBreite()->setText(QStringLiteral("52.31.28 N"));
    w->GeoLaenge()->setText(QStringLiteral("013.24.38 O"));
    w->GebZeitZone()->setText(QStringLiteral("MEZ -1"));
}

}
