#pragma once
// Shared pieces of the benches that save charts through the save dialog: a
// new chart in the chart state, messages that go to stderr, times in ms.

#include "HoroscopeRows.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"

#include <QElapsedTimer>

#include <cstdio>

namespace SaveBench {

inline double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// A chart not stored yet (the dialog proposes the highest number + 1), with
// the birth data of generated row `row` and the names "Erika" `nachName`.
inline void setNewChart(const QString& nachName, int row = 0)
{
    ChartState& s = m1();
    const QStringList f = horoscopeRow(row);
    s.entry.Eing[EingField::VorName] = QStringLiteral("Erika");
    s.entry.Eing[EingField::NachName] = nachName;
    s.entry.Eing[EingField::GebDatum] = f.at(3);
    s.entry.Eing[EingField::GebZeit] = f.at(4);
    s.entry.Eing[EingField::OrtName] = f.at(5);
    s.entry.Eing[EingField::OrtBreite] = f.at(6);
    s.entry.Eing[EingField::OrtLaenge] = f.at(7);
    s.entry.Eing[EingField::Land] = f.at(8);
    s.entry.Eing[EingField::ZZ] = f.at(9);
    s.entry.Eing[EingField::SZ] = f.at(10);
    s.entry.Eing[EingField::HTitel] = f.at(11);
    s.entry.HorRecNr = 0;
}

// Messages to stderr (not the one of a new database); a question is
// unexpected, said so and answered with its third button.
inline void messagesToStderr()
{
    MessageSink::setShowHandler([](const QString& text, MessageSink::Kind) {
        if (!text.contains(QLatin1String("Eine neue leere Datenbank wird erstellt.")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    MessageSink::setAskHandler([](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        std::fprintf(stderr, "unexpected question: %s\n", qPrintable(text));
        return 2;
    });
}

}
