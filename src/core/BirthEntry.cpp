/*
 * Keeps the birth-data window's working copy (the draft) apart from the chart's committed entry.
 * open or openForFile starts a draft copied from the entry, stamped with a new serial from a
 * run-wide counter. commitInto writes the draft's fields back, and finishCommit then drops it,
 * remembering its serial in committed. The comment functions use the draft while it holds a file's
 * record and the entry otherwise. A CommentOwner made from a draft serial later resolves to
 * whichever entry that copy became, or to nothing.
 */
#include "core/BirthEntry.h"

#include "core/EntryRecord.h"
#include "core/MessageSink.h"

namespace BirthEntry {

namespace {

quint64 openings = 0; // copies opened in the run

// committed survives the reset, so an owner of an earlier committed copy still resolves. The
// counter is pre-incremented, so no draft gets serial 0.
void start(ChartState& s, bool file)
{
    EntryDraft& d = s.draft;
    const quint64 committed = d.committed;
    d = EntryDraft();
    d.serial = ++openings;
    d.committed = committed;
    d.open = true;
    d.fromFile = file;
    d.entry = s.entry;
    d.flg_AAF_Read = s.mode.flg_AAF_Read;
}

}

void open(ChartState& s)
{
    // An already open draft is left as it is, whereas openForFile always restarts it.
    if (s.draft.open)
        return;
    start(s, false);
    EntryState& e = s.draft.entry;
    // Jul, BC and the house type are taken from decoding HFlags, with the copied values and the
    // ephemeris index passed in.
    const HFlagsFields f = Module1::decodeHFlags(e.HFlags, {e.Flg_Jul, e.Flg_BC, s.tables.ephIndex, e.HTypNr});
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
    const quint64 committed = s.draft.committed;
    s.draft = EntryDraft();
    s.draft.committed = committed;
}

void commitInto(ChartState& s)
{
    const EntryDraft& d = s.draft;
    if (!d.open)
        return;
    EntryState& e = s.entry;
    // The chart's comment is saved and put back unless the draft came from a file. A typed entry
    // keeps the chart's comment; a file's record brings its own.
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
    markAnotherChart(e);
}

void ownNumber(ChartState& s, qint64 recNr)
{
    s.entry.HorRecNr = recNr;
    s.mode.flg_AAF_Read = false;
    // A copy of this chart open in the birth-data window follows; a file's
    // record read into it stays a file's record.
    if (s.draft.open && !s.draft.fromFile)
        s.draft.flg_AAF_Read = false;
    StepHold& steps = s.entry.steps;
    // Only a step hold made for this same chart is rebased onto the new entry, with its moved
    // fields cleared.
    if (steps.chosen && steps.chart == s.entry.chartSerial) {
        steps.chosen = s.entry.Eing;
        steps.moved.reset();
    }
}

EingRecord chosenRecord(const ChartState& s)
{
    EingRecord record = s.entry.Eing;
    const StepHold& steps = s.entry.steps;
    // Without a hold for the current chart the entry is returned unchanged. Otherwise each field
    // flagged in moved takes the chosen value.
    if (!steps.chosen || steps.chart != s.entry.chartSerial)
        return record;
    for (size_t f = 0; f < record.size(); ++f)
        if (steps.moved.test(f))
            record[f] = (*steps.chosen)[f];
    return record;
}

void finishCommit(ChartState& s)
{
    // The serial is read first because drop resets the draft.
    const quint64 serial = s.draft.serial;
    drop(s);
    s.draft.committed = serial;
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

CommentOwner commentOwner(const ChartState& s)
{
    // Owner 0 stands for the committed entry itself.
    return CommentOwner {fromFile(s) ? s.draft.serial : 0};
}

EntryState* ownedEntry(ChartState& s, CommentOwner owner)
{
    if (owner.copy == 0)
        return &s.entry;
    if (s.draft.open && s.draft.serial == owner.copy)
        return &s.draft.entry;
    // A copy that was committed resolves to the entry. A copy that was dropped or replaced yields
    // null.
    if (s.draft.committed == owner.copy)
        return &s.entry;
    return nullptr;
}

bool ownedByOpenCopy(const ChartState& s, CommentOwner owner)
{
    return owner.copy != 0 && s.draft.open && s.draft.serial == owner.copy;
}

bool copyHoldsTypedComment(const ChartState& s)
{
    return s.draft.open && s.draft.commentTyped;
}

bool mayDropTypedComment(ChartState& s)
{
    if (!copyHoldsTypedComment(s))
        return true;
    // Return and closing the question keep the words.
    const int answer = MessageSink::ask(QStringLiteral("Die Änderungen am Kommentar verwerfen?"),
        {QStringLiteral("Verwerfen"), QStringLiteral("Abbrechen")},
        QStringLiteral("Das eingelesene Horoskop ist noch nicht berechnet. Seinen Kommentar behält es erst mit "
                       "„Berechnen“ in der Dateneingabe."),
        MessageSink::keep(1));
    // Only answer 0, "Verwerfen", discards. Clearing commentTyped stops the question from being
    // asked again for this draft.
    if (answer != 0)
        return false;
    s.draft.commentTyped = false;
    return true;
}

}
