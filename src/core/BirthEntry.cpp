#include "core/BirthEntry.h"

#include "core/EntryRecord.h"

namespace BirthEntry {

namespace {

void start(ChartState& s, bool file)
{
    EntryDraft& d = s.draft;
    d = EntryDraft();
    d.open = true;
    d.fromFile = file;
    d.entry = s.entry;
    d.flg_AAF_Read = s.mode.flg_AAF_Read;
}

}

void open(ChartState& s)
{
    if (s.draft.open)
        return;
    start(s, false);
    EntryState& e = s.draft.entry;
    const HFlagsFields f
        = Module1::decodeHFlags(e.HFlags, {e.Flg_Jul, e.Flg_BC, s.tables.ephIndex, e.HTypNr});
    e.Flg_Jul = f.Flg_Jul;
    e.Flg_BC = f.Flg_BC;
    e.HTypNr = f.HTypNr;
}

void openForFile(ChartState& s)
{
    start(s, true);
}

void drop(ChartState& s)
{
    s.draft = EntryDraft();
}

void commitInto(ChartState& s)
{
    const EntryDraft& d = s.draft;
    if (!d.open)
        return;
    EntryState& e = s.entry;
    const QString comment = e.Eing[EingField::Kommentar];
    e.Eing = d.entry.Eing;
    if (!d.fromFile)
        e.Eing[EingField::Kommentar] = comment;
    e.HFlags = d.entry.HFlags;
    e.Flg_Jul = d.entry.Flg_Jul;
    e.Flg_BC = d.entry.Flg_BC;
    e.HTypNr = d.entry.HTypNr;
    e.HorRecNr = d.entry.HorRecNr;
    e.HorArt = d.entry.HorArt;
    e.Src_Art = d.entry.Src_Art;
    e.Src_Qu = d.entry.Src_Qu;
    s.mode.flg_AAF_Read = d.flg_AAF_Read;
}

bool fromFile(const ChartState& s)
{
    return s.draft.open && s.draft.fromFile;
}

EntryState& commentEntry(ChartState& s)
{
    return fromFile(s) ? s.draft.entry : s.entry;
}

bool commentFromAaf(const ChartState& s)
{
    return fromFile(s) ? s.draft.flg_AAF_Read : s.mode.flg_AAF_Read;
}

}
