#pragma once
// The choices of the page "Darstellung" beside the colours: the frame layout
// buttons, the glyph-size and house-number-size popups.

#include <QStringList>

namespace DisplayChoices {

// The captions of the frame-layout buttons 0..4 ("mit Rahmen" ...).
QStringList frameCaptions();
// The button of a frame layout: the layout itself for 0..4, -1 (none) for the
// layouts 5 and 6 that only the chart window reaches, and for anything else.
int frameButton(int layout);

// Rows of the glyph-size popup ("24" .. "36") and of the house-number size
// popup ("8" .. "14").
QStringList glyphSizeRows();
QStringList houseNumberSizeRows();
// The first row whose number equals `value`; -1 when none does (the popup
// then selects nothing and the setting keeps its value).
int rowOfNumber(const QStringList& rows, int value);
// The number of a row's text, fraction cut off.
int numberOfRow(const QString& row);

}
