#pragma once
// Writes an RtfDocument as RTF data: "{\rtf1\ansi\ansicpg1252\deff0", the font and
// colour tables of the fonts and colours used, then the runs with \f \fs \cf \b \i
// \ul and their off forms, \par, \line and \tab. Every character above U+007E is
// written as \uN? (UTF-16 units, so astral characters as surrogate pairs), which
// keeps the data pure ASCII. RtfReader reads it back to the same runs.

#include "text/RtfDocument.h"

#include <QString>

class RtfWriter {
public:
    static QString write(const RtfDocument& doc);
};
