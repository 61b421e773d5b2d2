#pragma once
// The chart's entry kept aside while the birth-data window is open, so that
// leaving the window without "Berechnen" shows the chart exactly as before:
// the entry record, its flag word and record number, the AAF and comment
// modes. Whatever a road wrote into the entry record for the window (an AAF
// file's record, the zone window's zone, the window's own toggles) goes.

struct ChartState;

namespace EntryHold {

// Keeps the entry as it is now, unless one is kept already (the AAF read
// keeps the chart's entry before it writes the file's record; the window's
// opening then keeps nothing new). `fromFile`: the entry record is about to
// take a file's record, comment included.
void hold(ChartState& s, bool fromFile = false);

// Puts the kept entry back and forgets it. The comment of a chart (edited in
// the comment window while the birth-data window was open) stays unless the
// entry was kept for a file. True when the entry differs from what it was
// before the call (the chart window then has to redraw its title and page).
bool restore(ChartState& s);

// Forgets the kept entry: a chart was computed from the entry record since,
// and it stands (the chart computation calls this).
void release(ChartState& s);

bool isHeld(const ChartState& s);

// While one lives, the entry record is the kept one, the chart's own: the
// chart window draws, titles, exports and prints the chart it shows, not the
// entry the birth-data window is working on. Nested ones do nothing more.
class ShownEntry {
public:
    explicit ShownEntry(ChartState& s);
    ~ShownEntry();
    ShownEntry(const ShownEntry&) = delete;
    ShownEntry& operator=(const ShownEntry&) = delete;

private:
    ChartState& m_s;
};

}
