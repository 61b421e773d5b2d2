/*
 * Runs the ephemeris and transits engines through an EphemerisEngine and turns each ProcessResult
 * into returned text and MessageSink messages. Both runs get their argument words from
 * swetestArguments, but they judge results differently. The ephemeris engine's merged output is
 * searched for warnings before the exit code counts; the transits engine's standard error is
 * searched only after exit code 0. Output shown in a message is first clipped. The file checks
 * fill an EphemerisFiles that usableEphemeris and ephemerisInstalled then read.
 */
#include "engine/EngineRuns.h"

#include "core/MessageSink.h"
#include "engine/EngineCommand.h"
#include "engine/EngineReply.h"

#include <QFileInfo>

namespace EngineRuns {

namespace {

enum class Outcome { Ok, Warning, Failed };

// The reason a run failed, shown in front of the engine's own words.
QString failureText(const ProcessResult& r)
{
    // Too much output is told by the runner's text alone, with no exit code.
    if (r.tooMuchOutput)
        return r.errorText + u'\n';
    int code = r.exitCode;
    if (!r.started)
        code = 127; // what a shell answers for a program it cannot run
    QString text = QStringLiteral("Shell-Fehler code: ") + QString::number(code) + u'\n';
    if (!r.errorText.isEmpty())
        text += r.errorText + u'\n';
    return text;
}

// The ephemeris engine: one merged output; a warning counts whatever the exit
// code, and is shown from its first line on.
Outcome judgeSwetest(const ProcessResult& r, const QString& output)
{
    if (r.cancelled)
        return Outcome::Failed; // the user's own "Abbruch": nothing to tell
    if (r.timedOut) {
        // Whatever the engine printed before it was stopped says nothing
        // about the time-out.
        MessageSink::show(r.errorText, MessageSink::Kind::Error);
        return Outcome::Failed;
    }
    // A warning wins over a nonzero exit code, but not after too much output. The output of a
    // program that never started is not searched.
    const qsizetype warn = r.started ? EngineReply::warningPosition(output) : -1;
    if (warn >= 0 && !r.tooMuchOutput) {
        MessageSink::show(clipForMessage(output.mid(warn)), MessageSink::Kind::Warning);
        return Outcome::Warning;
    }
    if (r.ok())
        return Outcome::Ok;
    // The reason comes first, then the clipped output.
    MessageSink::show(failureText(r) + clipForMessage(output), MessageSink::Kind::Error);
    return Outcome::Failed;
}

// The transits engine: its reply on stdout, its words on stderr.
Outcome judgeTransits(const ProcessResult& r)
{
    if (r.cancelled)
        return Outcome::Failed;
    if (r.timedOut) {
        MessageSink::show(r.errorText, MessageSink::Kind::Error);
        return Outcome::Failed;
    }
    if (r.tooMuchOutput) {
        // Neither the program's path nor a cut reply would help the user.
        MessageSink::show(transitsTooLongText(), MessageSink::Kind::Error);
        return Outcome::Failed;
    }
    const QString errors = QString::fromUtf8(r.errorOutput);
    if (r.ok()) {
        // Only "Warnung", as written, counts, and only after exit code 0.
        if (!errors.contains(QLatin1String("Warnung")))
            return Outcome::Ok;
        MessageSink::show(clipForMessage(errors), MessageSink::Kind::Warning);
        return Outcome::Warning;
    }
    MessageSink::show(failureText(r) + clipForMessage(errors), MessageSink::Kind::Error);
    return Outcome::Failed;
}

}

// Output ending in a line feed after exactly 20 lines splits into 21 pieces and is not marked as
// cut; 21 real lines are marked. Each line over 200 characters is truncated and marked.
QString clipForMessage(const QString& output)
{
    QStringList lines = output.split(u'\n');
    bool cut = false;
    if (lines.size() > kShownLines) {
        // A final line feed leaves an empty piece that is no line of its own.
        cut = !(lines.size() == kShownLines + 1 && lines.last().isEmpty());
        lines.resize(kShownLines);
    }
    for (QString& line : lines) {
        if (line.size() > kShownLineLength) {
            line.truncate(kShownLineLength);
            cut = true;
        }
    }
    QString text = lines.join(u'\n');
    if (cut)
        text += QStringLiteral("\n… (gekürzt)");
    return text;
}

QStringList swetestArguments(const QString& arguments, int ephIndex, const EnginePaths& paths)
{
    // joinJul runs on the caller's text alone, before the prefix and path are added, so a path
    // holding " jul" is left as it is.
    QString text = EngineCommand::joinJul(arguments);
    text = EngineCommand::SetEphPath(text, ephIndex, paths.pfad, paths.pfadEphe);
    text = EngineCommand::SetEphCmd(text, ephIndex);
    return EngineCommand::splitArguments(text);
}

QString CallAndGetSwetestResult1(EphemerisEngine& engine, const QString& arguments, int& ephIndex,
    const EnginePaths& paths, bool* failureReported)
{
    const QStringList args = swetestArguments(arguments, ephIndex, paths);
    // The program path is passed apart from the argument words, so blanks in the resource folder
    // need no escaping.
    const ProcessResult r = engine.run(paths.pfadRsc + QStringLiteral("/rev20"), args);
    const QString output = QString::fromUtf8(r.output);
    const Outcome outcome = judgeSwetest(r, output);
    if (failureReported)
        *failureReported = outcome == Outcome::Failed;
    switch (outcome) {
    case Outcome::Warning:
        // The output is still returned and failureReported is false; later runs that use this
        // ephIndex compute with Moshier.
        ephIndex = EngineCommand::kMoshier;
        return output;
    case Outcome::Ok:
        return output;
    case Outcome::Failed:
        break;
    }
    return QString();
}

QString CallAndGetTransitsResult1(EphemerisEngine& engine, const QString& arguments, int ephIndex,
    const EnginePaths& paths, bool* failureReported)
{
    // Preset to true, so the early return for a missing transits program reports a failure too.
    if (failureReported)
        *failureReported = true;
    if (paths.transitsProgram.isEmpty()) {
        MessageSink::show(QStringLiteral("Shell-Fehler code: 127\nEs ist kein Transitprogramm eingerichtet."),
            MessageSink::Kind::Error);
        return QString();
    }
    // The transits engine gets the same prefix, path and ephemeris options as a chart run.
    QStringList words = swetestArguments(arguments, ephIndex, paths);
    // The first "-test" option word becomes "-Test". Only a word that begins
    // with it: a folder name such as ".../build-test/..." in the "-edir" word
    // must reach the engine unchanged.
    for (QString& word : words) {
        if (word.startsWith(QLatin1String("-test"))) {
            word.replace(0, 5, QStringLiteral("-Test"));
            break;
        }
    }
    // The leading arguments come before the caller's words.
    const QStringList args = paths.transitsLeadingArguments + words;
    EngineRunOptions options;
    options.separateStderr = true;
    options.timeoutMs = kTransitsTimeoutMs;
    options.maxOutputBytes = kTransitsMaxOutputBytes;
    options.userEndsRun = true;
    const ProcessResult r = engine.run(paths.transitsProgram, args, options);
    const bool failed = judgeTransits(r) == Outcome::Failed;
    if (failureReported)
        *failureReported = failed;
    // After a warning, standard output is still returned.
    return failed ? QString() : QString::fromUtf8(r.output);
}

QString transitsTooLongText()
{
    // The 64 MiB limit gives the number 64.
    return QStringLiteral("Die Suche hat mehr als %1 MiB Ergebnisse geliefert und wurde beendet.\n"
                          "Bitte einen kürzeren Zeitraum wählen.")
        .arg(kTransitsMaxOutputBytes / (1024 * 1024));
}

int Chk_SweEphe(int current, const QString& pfadEphe, EphemerisFiles& files)
{
    // Each data set counts as installed by its sepl_18.se1 file alone.
    files.de406 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE406/sepl_18.se1"));
    files.de422 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE422/sepl_18.se1"));
    files.de431 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE431/sepl_18.se1"));
    coveredYears(pfadEphe + QStringLiteral("/DE431"), files.de431FirstYear, files.de431LastYear);
    return usableEphemeris(current, files);
}

QString ephemerisName(int choice)
{
    static const char* const names[] = {"Moshier", "DE406", "DE422", "DE431"};
    // Any choice outside 0..3 takes the DE431 name.
    return QString::fromLatin1(names[choice >= 0 && choice <= 3 ? choice : 3]);
}

bool ephemerisInstalled(int choice, const EphemerisFiles& files)
{
    switch (choice) {
    case EngineCommand::kMoshier:
        return true;
    case EngineCommand::kDE406:
        return files.de406;
    case EngineCommand::kDE422:
        return files.de422;
    default:
        return files.de431;
    }
}

int usableEphemeris(int choice, const EphemerisFiles& files)
{
    // DE406 (1) without its file but with DE431 gives 3. DE431 (3) missing with DE422 present
    // gives 2. A choice of 7 with DE431 installed gives 3. With nothing installed every choice
    // gives 0.
    if (choice >= EngineCommand::kMoshier && choice <= EngineCommand::kDE431 && ephemerisInstalled(choice, files))
        return choice;
    if (choice != EngineCommand::kDE431 && files.de431)
        return EngineCommand::kDE431;
    return files.de422 ? int(EngineCommand::kDE422) : int(EngineCommand::kMoshier);
}

void coveredYears(const QString& folder, int& firstYear, int& lastYear)
{
    // One file pair per 600 years, named by the first century: "_18" = 1800, "m54" = -5400.
    const auto present = [&folder](int century) {
        // Century 18 gives "_18", 0 gives "_00", -6 gives "m06" and -54 gives "m54".
        const QString tag = century < 0 ? QStringLiteral("m%1").arg(-century, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("_%1").arg(century, 2, 10, QLatin1Char('0'));
        return QFileInfo::exists(folder + QStringLiteral("/sepl") + tag + QStringLiteral(".se1"))
            && QFileInfo::exists(folder + QStringLiteral("/semo") + tag + QStringLiteral(".se1"));
    };
    // The range starts empty, so a missing _18 pair leaves firstYear above lastYear.
    firstYear = 0;
    lastYear = -1;
    constexpr int kStart = 18;
    constexpr int kFurthest = 168; // DE431 as published ends near 17200
    if (!present(kStart))
        return;
    int low = kStart;
    // The range grows outward in steps of six centuries while both files exist and stops at the
    // first gap: pairs _12, _18 and _24 give 1200 to 2999.
    while (low - 6 >= -kFurthest && present(low - 6))
        low -= 6;
    int high = kStart;
    while (high + 6 <= kFurthest && present(high + 6))
        high += 6;
    firstYear = low * 100;
    lastYear = high * 100 + 599;
}

}
