#pragma once

#include "transits/engine/TransitsRequest.h"

#include <string_view>

// Reads the command words of the transits engine. A word that is not one of
// its options, or an option with a value it cannot read, is an error named in
// one German line; nothing of the words is ever run or expanded.
struct ArgumentsResult {
    std::optional<TransitsRequest> request;
    std::string error; // German, naming the word; empty when the words were read
};

namespace TransitsArguments {

ArgumentsResult parse(const std::vector<std::string>& words);

// A command word as the program takes it: UTF-8, each byte of a sequence that
// is not valid UTF-8 (overlong forms and surrogates included) replaced by
// U+FFFD, so that replies and messages are always valid UTF-8.
std::string wordOfArgument(std::string_view bytes);

// "d.m.y" with an optional "jul" or "greg" behind; years astronomical.
std::optional<EngineDate> parseDate(std::string_view text);
// "h[:m[:s]]" in hours; seconds may have decimals.
std::optional<double> parseTime(std::string_view text);
// Digits with an optional "." or "," and decimals, a sign in front.
std::optional<double> parseNumber(std::string_view text);
// The body of a one-letter code ("0".."9", "m", "t", "A", "B"), or -1.
int bodyOfCode(std::string_view code);

}
