#pragma once

#include "transits/engine/TransitsRequest.h"

// Reads the command words of the transits engine. A word that is not one of
// its options, or an option with a value it cannot read, is an error named in
// one German line; nothing of the words is ever run or expanded.
struct ArgumentsResult {
    std::optional<TransitsRequest> request;
    QString error; // German, naming the word; empty when the words were read
};

namespace TransitsArguments {

ArgumentsResult parse(const QStringList& words);

// "d.m.y" with an optional "jul" or "greg" behind; years astronomical.
std::optional<EngineDate> parseDate(const QString& text);
// "h[:m[:s]]" in hours; seconds may have decimals.
std::optional<double> parseTime(const QString& text);
// Digits with an optional "." or "," and decimals, a sign in front.
std::optional<double> parseNumber(const QString& text);
// The body of a one-letter code ("0".."9", "m", "t", "A", "B"), or -1.
int bodyOfCode(const QString& code);

}
