#pragma once
// The birth-data window's copy of the entry (ChartState::draft): opened from
// the chart's entry or for a file's record, put into the chart by "Berechnen",
// dropped otherwise. A comment window opened while the copy holds a file's
// record works on the copy's comment (it came with the file); one opened
// otherwise works on the chart's comment, whatever the birth-data window
// holds later.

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
// system stay; the entry is another chart now (markAnotherChart). The copy
// stays open.
void commitInto(ChartState& s);

// The chart has a number of its own: stored under `recNr` or loaded from it.
// The AAF mode is over for it: corrected through the birth-data window it
// keeps that number, and the window no longer opens its comment by itself.
// Stored during a time step, the moment stored is the user's choice: the
// step puts back no earlier one.
void ownNumber(ChartState& s, qint64 recNr);

// The chart's entry record as the user chose it last (computed, loaded or
// stored): as it stands, except the fields a time step moved since, which
// hold their values from before those steps. The moment the chart's row
// holds while a step runs over a stored chart.
EingRecord chosenRecord(const ChartState& s);

// The chart computed from what commitInto put there: the copy is forgotten,
// and a comment window on it writes into the chart's entry from now on.
void finishCommit(ChartState& s);

// True while the copy holds a file's record.
bool fromFile(const ChartState& s);

// The entry whose comment a comment window opened now shows and edits, and
// whether that entry came from an AAF file with a comment.
EntryState& commentEntry(ChartState& s);
bool commentFromAaf(const ChartState& s);

// The record a comment window loaded its text from: the chart's entry, or one
// opening of the copy (a file's record). The window keeps it until it closes,
// whatever the birth-data window opens, drops or puts into the chart meanwhile.
struct CommentOwner {
    quint64 copy = 0; // EntryDraft::serial; 0 for the chart's entry
    bool operator==(const CommentOwner&) const = default;
};
CommentOwner commentOwner(const ChartState& s);
// Where that record is now: the copy while that opening is open, the chart's
// entry once "Berechnen" put it there (or when the owner is the chart), or
// nullptr when the copy was dropped.
EntryState* ownedEntry(ChartState& s, CommentOwner owner);
// True while the owner is a copy not yet put into the chart: there is no
// chart of it to store.
bool ownedByOpenCopy(const ChartState& s, CommentOwner owner);

// True while the open copy's comment holds words typed for it
// (EntryDraft::commentTyped): dropping the copy at the quit asks first.
bool copyHoldsTypedComment(const ChartState& s);
// The quit is about to drop the copy. When copyHoldsTypedComment, asks
// whether the words may go; true when they may (agreed, or nothing to ask).
// Agreed once, they are not asked about again.
bool mayDropTypedComment(ChartState& s);

}
