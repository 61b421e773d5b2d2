#pragma once
// The text an empty chart comment starts with: who, when and where, one line
// each, and an empty line for the comment itself.

#include "core/ChartState.h"

#include <QString>

namespace CommentHeader {

// Name (first and last name, trailing blanks dropped, one blank between),
// date, time, "country, zone", "place, longitude, latitude", chart kind, each
// ended by a line feed, then one more line feed.
QString forEntry(const EingRecord& eing);

}
