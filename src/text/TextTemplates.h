#pragma once
// The text templates of the text windows: the template folder, its list, the
// values that fill the template "Verbund.rtf" from the chart (the planet group
// of the Sun's quadrant and the ruler of the MC's sign), and the filling of
// the placeholders "\vb_NN" and "\ap_NN" in a styled text.

#include "core/ChartState.h"

#include <QString>
#include <QStringList>

#include <array>

class QTextDocument;

namespace TextTemplates {

// The interpretation text folder: `configured`, or when that is empty the
// folder "VendrakolloDoks/AstroTextFiles" in `documents`.
QString interpretationFolder(const QString& configured, const QString& documents);
// `sub` ("Vorlagen", "Konstellationen") of the interpretation folder, made
// when it is missing, but only beneath an absolute folder that exists; empty
// when there is no such folder.
QString subFolder(const QString& interpretationFolder, const QString& sub);

// The visible ".txt" and ".rtf" files of the folder (letter case ignored), by name.
QStringList templateNames(const QString& folder);

// The house (1 to 12) of a longitude by the cusps and house widths; 14 when
// none holds it.
int houseOf(double longitude, const std::array<double, 18>& cusps, const std::array<double, 15>& widths);

// The values 0 to 18 of the "Verbund" template for the chart's bodies and
// houses, with the body and sign abbreviations of the chart tables.
std::array<QString, 19> verbundValues(const std::array<double, 12>& bodies, const std::array<double, 18>& cusps,
    const std::array<double, 15>& widths, const QStringList& bodyNames, const QStringList& signNames);

// Replaces every "\vb_NN" and then every "\ap_NN" (NN two digits, 00 to the
// last index of `values`, letter case ignored) by the value, in place: the
// text keeps its formats, a filled placeholder takes the placeholder's.
// Returns the number of placeholders replaced.
int fillPlaceholders(QTextDocument& document, const std::array<QString, 21>& values);

}
