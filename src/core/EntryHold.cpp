/*
 * Keeps a copy of the chart's entry in held and swaps it with the live entry while ShownEntry
 * guards are alive. g_shownDepth counts the nested guards, and g_swapped records whether a swap is
 * in force. restore and release undo a pending swap first, so they work on the live entry.
 */
#include "core/EntryHold.h"

#include "core/ChartState.h"

#include <utility>

namespace EntryHold {

namespace {
int g_shownDepth = 0;
bool g_swapped = false; // a ShownEntry has the kept entry in place of the live one
}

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
    if (g_swapped) {
        std::swap(s.entry, s.held.entry);
        g_swapped = false;
    }
    // Moving the copy out and resetting held leaves held.kept false before the entry is written
    // back.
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
    // The live entry first back in its place.
    if (g_swapped) {
        std::swap(s.entry, s.held.entry);
        g_swapped = false;
    }
    s.held = HeldEntry();
}

bool isHeld(const ChartState& s)
{
    return s.held.kept;
}

ShownEntry::ShownEntry(ChartState& s)
    : m_s(s)
{
    // Only the outermost guard swaps, and only when an entry is kept; the matching destructor
    // swaps back.
    if (g_shownDepth++ == 0 && s.held.kept) {
        std::swap(s.entry, s.held.entry);
        g_swapped = true;
    }
}

ShownEntry::~ShownEntry()
{
    if (--g_shownDepth == 0 && g_swapped) {
        std::swap(m_s.entry, m_s.held.entry);
        g_swapped = false;
    }
}

}
