#pragma once
// The chart flag word and the routines that put the entry record aside and
// back while a derived or transit chart takes its place.
//
// Flag word bits: 0 Julian calendar, 1 before Christ, 2..5 one bit per ephemeris
// choice 0..3, 6..10 one bit per chart kind 0..4; bits 11 and up are unused.

#include "core/ChartState.h"

struct HFlagsFields {
    bool Flg_Jul = false;
    bool Flg_BC = false;
    int ephIndex = 1;
    int HTypNr = 0;
};

namespace Module1 {

// Pure encoder/decoder. A value outside its range adds nothing for its group.
qint64 encodeHFlags(const HFlagsFields& f);
// Decoding: no ephemeris bit gives ephIndex 3; no chart-kind bit keeps
// `current.HTypNr`. The lowest set bit of each group wins.
HFlagsFields decodeHFlags(qint64 word, const HFlagsFields& current = HFlagsFields());

// True when bit `position` (0 = lowest) of value is set; false for negative positions.
bool Flg_Pos(qint64 value, int position);

// On the shared state m1().
qint64 HFlags_Encode(); // from Flg_Jul, Flg_BC, ephIndex, HTypNr; writes nothing
void HFlags_Decode(qint64 word); // sets Flg_Jul, Flg_BC, ephIndex, HTypNr

// Save: HFlags := encoded word, copy fields 0..21 into the copy.
void EingToTmp();
void EingToTmpA(); // also flg_Aeq := true
void EingToTmpS();
void EingToTmpP();
void EingToTmpT(); // does nothing while Flg_Trans is set
// Restore: fields 0..21 from the copy, then decode HFlags.
void Tmp2Eing();
void TmpA2Eing();
void TmpS2Eing();
void TmpP2Eing();
void TmpT2Eing();


// Forgets every derived-chart state: Flg_Jul, flg_sept, flg_Aeq, flg_PAx false;
// fields 0..20 of the four derived-chart copies and fields 16..19 of Eing empty;
// then chartEvents().derivedChartsCleared(). TmpT_Eing and field 20 of Eing are kept.
void ClearOldFlagsAndTmpX();

// Chart-kind number 0..4 of a name ("Radix", "MC", "Aequinox", "Ingress",
// "Septar"; case-insensitive; anything else 0). A leading number in field 16
// ("10.Septar") makes its second point-separated part the name. Rewrites field
// 16 for the kinds 0..3 when found, sets HorArt from HTyp.
int GetHorArt(const QString& name);
// The same on another entry (the birth-data window's copy).
int GetHorArt(EntryState& entry, const QString& name);

}
