#include "core/EntryHold.h"

#include "core/ChartState.h"

namespace EntryHold {

void hold(ChartState& s, bool fromFile)
{
    if (s.held.kept)
        return;
    s.held.kept = true;
    s.held.fromFile = fromFile;
    s.held.entry = s.entry;
    s.held.flg_AAF_Read = s.mode.flg_AAF_Read;
    s.held.Flg_Komment = s.mode.Flg_Komment;
}

bool restore(ChartState& s)
{
    if (!s.held.kept)
        return false;
    HeldEntry held = std::move(s.held);
    s.held = HeldEntry();
    if (!held.fromFile) {
        held.entry.Eing[EingField::Kommentar] = s.entry.Eing[EingField::Kommentar];
        held.Flg_Komment = s.mode.Flg_Komment;
    }
    const bool changed = !(held.entry == s.entry) || held.flg_AAF_Read != s.mode.flg_AAF_Read
        || held.Flg_Komment != s.mode.Flg_Komment;
    s.entry = std::move(held.entry);
    s.mode.flg_AAF_Read = held.flg_AAF_Read;
    s.mode.Flg_Komment = held.Flg_Komment;
    return changed;
}

void release(ChartState& s)
{
    s.held = HeldEntry();
}

bool isHeld(const ChartState& s)
{
    return s.held.kept;
}

}
