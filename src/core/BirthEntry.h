#pragma once
// The birth-data window's copy of the entry (ChartState::draft): opened from
// the chart's entry or for a file's record, put into the chart by "Berechnen",
// dropped otherwise. The comment window works on the copy's comment only
// while the copy holds a file's record (the comment came with it); otherwise
// it works on the chart's comment, whatever the birth-data window holds.

#include "core/ChartState.h"

namespace BirthEntry {

// Opens the copy as the chart's entry, unless one is open already (an AAF
// read filled it with a file's record before the window opened over it).
// Its calendar and chart-kind flags follow its flag word; the chart's
// ephemeris stays as it is.
void open(ChartState& s);

// Opens the copy for a file's record: the chart's entry, which the caller
// then overwrites with the record (Aaf::apply).
void openForFile(ChartState& s);

// Forgets the copy; the chart is not touched.
void drop(ChartState& s);

// Puts what the window works on into the chart's entry: the entry record
// (the comment only when it came with a file), the flag word and its flags,
// the record number, the chart kind, data type and source, and the AAF mode.
// The chart's copies (radix, derived charts, transit overlay) and its house
// system stay. The copy stays open.
void commitInto(ChartState& s);

// True while the copy holds a file's record.
bool fromFile(const ChartState& s);

// The entry whose comment the comment window shows and edits, and whether
// that entry came from an AAF file with a comment.
EntryState& commentEntry(ChartState& s);
bool commentFromAaf(const ChartState& s);

}
