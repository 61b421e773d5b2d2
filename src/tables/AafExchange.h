#pragma once
// Between the entry record and an AAF file's record: what the writer takes
// from the chart being worked on, what a read puts into it, and the folder
// the AAF dialogs start in.

#include "core/ChartState.h"
#include "tables/AafCodec.h"

class CountryNames;

namespace Aaf {

struct Prepared {
    AafRecord record;
    bool commasReplaced = false; // a "," in an identity field became ";"
};

// The record of the entry record's fields 0-6, 8, 10-12, 14, 15 and 20: an
// RTF comment as its plain text, "," in the seven identity fields made ";".
Prepared fromEntry(const EingRecord& eing);

// Puts a checked record into the birth-data window's copy of the entry in one
// step (the chart is not touched): the entry fields of the file; the calendar
// flags from the date (" jul" ending, "-" in the year) with the chart kind
// Radix, encoded with `ephIndex` into HFlags and field 9; fields 7, 13, 16-19
// and 21 emptied, so the birth-data window fills them as for new data;
// HorRecNr 0 (not stored); flg_AAF_Read when the comment is not empty.
void apply(const AafRecord& record, EntryDraft& draft, int ephIndex);

// The country of a record read. A code (at most two characters) stands as it
// is; a name becomes its code, or an empty country and a one-line note for
// the birth-data window when no name of `names` matches.
struct FileCountry {
    QString land;
    QString note;
};
bool isCountryName(const QString& land);
FileCountry countryOf(const QString& land, const CountryNames& names);

// The AAF folder the setting Pfad_AAF names: "Documents/…" below the
// Documents folder, a full path as it stands; empty for any other text.
QString folderPath(const QString& pfadAAF, const QString& documents);
// The start folder of the AAF dialogs: folderPath(), empty when the folder
// does not exist (the dialog then starts at its usual place).
QString startFolder(const QString& pfadAAF, const QString& documents);

}
