#pragma once
// The chart computation of the entry record: universal time and Julian day,
// the engine run, and the assembly of the reply into the shared chart results
// (bodies, cusps, motion marks, house widths, places within houses, group-fate
// texts) or, for a new transit moment, into the transit overlay.
//
// A reply that cannot be used (empty, too short, not numbers, no positions)
// changes nothing: the message is shown and the previous chart stays. For a
// new transit moment the radix entry record is put back from TmpT_Eing on
// every failure, and the radix results are never touched.

#include <QString>

namespace Module1 {

inline const QString kCalcErrorText
    = QStringLiteral("Fehler im Berechnungsteil. Eine Neuberechnung ist im Moment nicht möglich.\n"
                     "Das Programm funktioniert trotzdem.");

// What a run computes. The radix reads its moment from the local date and
// time (or the universal date and time field 13 holds), whether an overlay is
// shown or not. The transit overlay's own run finds the universal date in
// GebDatum and the universal time in field 13; its bodies go into the
// overlay and the radix record comes back from TmpT_Eing.
enum class ChartRun { Radix, TransitMoment };

// Computes the chart of m1().entry.Eing; `newUT` derives universal time anew
// from the local time and zone. True when new results were stored.
bool ShellAntwort(bool newUT, ChartRun run = ChartRun::Radix);

// Assembly of m1().chart.HTTPantwort: the transit overlay's own run, and an
// ordinary chart.
bool ShellAntwortExtract1();
bool ShellAntwortExtract2();

}
