#include "engine/ChartComputation.h"

#include "core/Calendar.h"
#include "core/ChartState.h"
#include "core/Conversions.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "core/UniversalTime.h"
#include "engine/ChartEngine.h"
#include "engine/EngineCommand.h"
#include "engine/EngineRuns.h"
#include "engine/EngineReply.h"
#include "engine/GroupFate.h"
#include "engine/HouseGeometry.h"

#include <algorithm>

namespace Module1 {

namespace {

constexpr int kRecordFields = 22; // fields 0..21 travel with a chart

void copyFields(const EingRecord& from, EingRecord& to)
{
    std::copy_n(from.begin(), kRecordFields, to.begin());
}

// A failed run for a transit moment puts the radix record back.
bool fail(ChartState& s, const QString& text, ChartRun run)
{
    MessageSink::show(text, MessageSink::Kind::Error);
    if (run == ChartRun::TransitMoment)
        copyFields(s.entry.TmpT_Eing, s.entry.Eing);
    return false;
}

bool assemble(ChartRun run)
{
    ChartState& s = m1();
    const QString& reply = s.chart.HTTPantwort;
    if (reply.isEmpty())
        return fail(s, kCalcErrorText, run);
    const ParsedReply p = EngineReply::parseChart(reply, s.chart.retrograd, s.chart.stationaer);
    if (!p.ok) {
        QString text = kCalcErrorText + u'\n';
        if (!p.errorText.isEmpty())
            text += u'\n' + EngineRuns::clipForMessage(p.errorText);
        text += u'\n' + p.failureText;
        return fail(s, text, run);
    }

    if (run == ChartRun::TransitMoment) {
        // The moment goes into the overlay; the radix results stay as they are.
        std::copy_n(p.values.pl.begin(), 12, s.chart.trpl.begin());
        copyFields(s.entry.Eing, s.entry.TrEing);
        copyFields(s.entry.TmpT_Eing, s.entry.Eing);
    } else {
        ChartResults& c = s.chart;
        std::copy_n(p.values.pl.begin(), 12, c.pl.begin());
        std::copy_n(p.values.hs.begin(), 18, c.Hs.begin());
        std::copy_n(p.values.plr.begin(), 12, c.plr.begin());
        c.lilith = p.values.lilith;
        c.trueNode = p.values.trueNode;
        c.nutation = p.values.nutation;
        c.eklyptic = p.values.eklyptic;
        c.deltaT = p.values.deltaT;
        c.ramc = p.values.ramc;
        c.sternzeit = p.values.sternzeit;
        const QList<double> widths = HouseGeometry::Calc_HsWidths(c.Hs);
        c.hswidth.fill(0.0);
        std::copy_n(widths.begin(), std::min<qsizetype>(widths.size(), qsizetype(c.hswidth.size())), c.hswidth.begin());
        const QList<double> places = HouseGeometry::Calc_PlFakt(c.pl, s.trigger.rhythmus, c.Hs, c.hswidth);
        std::copy_n(places.begin(), 12, c.pl_dist.begin());
        // The name of the system whose cusps the chart shows: near the polar
        // circles the engine may fall back from Placidus to Porphyry.
        s.entry.HsSystem = p.porphyryFallback ? QStringLiteral("Porphyrius")
                                              : EngineCommand::HsSysSelect(s.entry.Eing[EingField::OrtBreite]);
    }

    if (!p.errorText.isEmpty())
        MessageSink::show(EngineRuns::clipForMessage(p.errorText), MessageSink::Kind::Warning);

    if (run == ChartRun::Radix) {
        const GroupFateTexts g = GroupFate::SetGSPs(ChartEngine::groupFate(), s.chart.pl, s.chart.Hs, s.entry.Eing);
        s.chart.SoGSP = g.SoGSP;
        s.chart.MCGSP = g.MCGSP;
        s.chart.ACGSP = g.ACGSP;
        s.chart.GS = g.GS;
    }
    if (!s.mode.Flg_HorText)
        ChartEngine::redraw();
    return true;
}

}

bool ShellAntwortExtract1()
{
    return assemble(ChartRun::TransitMoment);
}

bool ShellAntwortExtract2()
{
    return assemble(ChartRun::Radix);
}

bool ShellAntwort(bool newUT, ChartRun run)
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    QString& date = e[EingField::GebDatum];
    if (!date.isEmpty() && (date.back().toUpper() == u'N' || date.back().toUpper() == u'V'))
        date.chop(1);

    if (newUT) {
        QString error;
        const std::optional<QString> ut = Calc_UT(date, &error);
        if (!ut)
            return fail(s, error.isEmpty() ? QStringLiteral("Fehlerhaftes Datum.") : error, run);
        e[EingField::UTZeit] = *ut;
    }

    // The universal date goes with the universal time of field 13. The
    // transit overlay's run holds it in GebDatum; a radix in field 14, or, when
    // that is empty, its local date is the universal one.
    const bool transitMoment = run == ChartRun::TransitMoment;
    const QString& momentDate = (e[EingField::UTDatum].isEmpty() || transitMoment) ? date : e[EingField::UTDatum];
    const std::optional<double> jd0 = Calc_JD(momentDate, 0.0);
    if (!jd0)
        return fail(s, QStringLiteral("Fehlerhaftes Datum: ein Jahr 0 gibt es nicht."), run);
    // Field 13 shows whole seconds; the engine gets the exact moment, which for
    // local mean and true time has a fraction of a second.
    const double jd = newUT && !transitMoment ? s.cal.jdUT : *jd0 + TimeStrToReal(e[EingField::UTZeit]) / 24.0;
    const std::optional<EngineCommand::EngineMoment> moment = EngineCommand::engineMoment(jd);
    if (!moment)
        return fail(s, FieldMessages::range(), run);
    // The normalised date text names the day of the moment in the calendar the
    // engine reads for it (Julian before 15.10.1582, Gregorian after).
    s.chart.jdDate = moment->date;
    e[EingField::JulDatum] = julianDayText(jd);

    const QString arguments = EngineCommand::kBodyLetters
        + EngineCommand::prepareSweCmd(s.chart.jdDate, moment->time, e[EingField::OrtLaenge], e[EingField::OrtBreite]);
    bool failureReported = false;
    s.chart.HTTPantwort = Java::CallAndGetSwetestResult1(arguments, &failureReported);
    if (failureReported) {
        // The run has told its failure (or the user ended it): one box is enough.
        if (transitMoment)
            copyFields(s.entry.TmpT_Eing, s.entry.Eing);
        return false;
    }
    return assemble(run);
}

}
