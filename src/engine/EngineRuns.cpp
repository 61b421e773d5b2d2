#include "engine/EngineRuns.h"

#include "core/MessageSink.h"
#include "engine/EngineCommand.h"
#include "engine/EngineReply.h"

#include <QFileInfo>

namespace EngineRuns {

namespace {

enum class Outcome { Ok, Warning, Failed };

// Shows what a run needs to show and says how the output is to be used.
Outcome judge(const ProcessResult& r, const QString& output, bool wholeWarning)
{
    const qsizetype warn = r.started ? EngineReply::warningPosition(output) : -1;
    if (warn >= 0 && !r.timedOut) {
        MessageSink::show(wholeWarning ? output : output.mid(warn), MessageSink::Kind::Warning);
        return Outcome::Warning;
    }
    if (r.started && !r.timedOut && !r.crashed && r.exitCode == 0)
        return Outcome::Ok;
    if (r.timedOut) {
        MessageSink::show(r.errorText + u'\n' + output, MessageSink::Kind::Error);
        return Outcome::Failed;
    }
    int code = r.exitCode;
    if (!r.started)
        code = 127; // what a shell answers for a program it cannot run
    QString text = QStringLiteral("Shell-Fehler code: ") + QString::number(code) + u'\n';
    if (!r.errorText.isEmpty())
        text += r.errorText + u'\n';
    text += output;
    MessageSink::show(text, MessageSink::Kind::Error);
    return Outcome::Failed;
}

}

QStringList swetestArguments(const QString& arguments, int ephIndex, const EnginePaths& paths)
{
    QString text = EngineCommand::joinJul(arguments);
    text = EngineCommand::SetEphPath(text, ephIndex, paths.pfad, paths.pfadEphe);
    text = EngineCommand::SetEphCmd(text, ephIndex);
    return EngineCommand::splitArguments(text);
}

QString CallAndGetSwetestResult1(
    EphemerisEngine& engine, const QString& arguments, int& ephIndex, const EnginePaths& paths)
{
    const QStringList args = swetestArguments(arguments, ephIndex, paths);
    const ProcessResult r = engine.run(paths.pfadRsc + QStringLiteral("/rev20"), args);
    const QString output = QString::fromUtf8(r.output);
    switch (judge(r, output, false)) {
    case Outcome::Warning:
        ephIndex = EngineCommand::kMoshier;
        return output;
    case Outcome::Ok:
        return output;
    case Outcome::Failed:
        break;
    }
    return QString();
}

QString CallAndGetTransitsResult1(
    EphemerisEngine& engine, const QString& arguments, int ephIndex, const EnginePaths& paths)
{
    QString text = EngineCommand::joinJul(arguments);
    text = EngineCommand::SetEphPath(text, ephIndex, paths.pfad, paths.pfadEphe);
    text = EngineCommand::SetEphCmd(text, ephIndex);
    const qsizetype test = text.indexOf(QLatin1String("-test"));
    if (test >= 0)
        text.replace(test, 5, QStringLiteral("-Test"));
    if (paths.transitsProgram.isEmpty()) {
        MessageSink::show(QStringLiteral("Shell-Fehler code: 127\nEs ist kein Transitprogramm eingerichtet."),
            MessageSink::Kind::Error);
        return QString();
    }
    const QStringList args = paths.transitsLeadingArguments + EngineCommand::splitArguments(text);
    const ProcessResult r = engine.run(paths.transitsProgram, args);
    const QString output = QString::fromUtf8(r.output);
    return judge(r, output, true) == Outcome::Failed ? QString() : output;
}

int Chk_SweEphe(int current, const QString& pfadEphe, EphemerisFiles& files)
{
    files.de406 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE406/sepl_18.se1"));
    files.de422 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE422/sepl_18.se1"));
    files.de431 = QFileInfo::exists(pfadEphe + QStringLiteral("/DE431/sepl_18.se1"));
    int result = current;
    if (!files.de406)
        result = EngineCommand::kDE422;
    if (!files.de422)
        result = EngineCommand::kDE431;
    if (!files.de406 && !files.de422 && !files.de431)
        result = EngineCommand::kMoshier;
    coveredYears(pfadEphe + QStringLiteral("/DE431"), files.de431FirstYear, files.de431LastYear);
    return result;
}

void coveredYears(const QString& folder, int& firstYear, int& lastYear)
{
    // One file pair per 600 years, named by the first century: "_18" = 1800, "m54" = -5400.
    const auto present = [&folder](int century) {
        const QString tag = century < 0 ? QStringLiteral("m%1").arg(-century, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("_%1").arg(century, 2, 10, QLatin1Char('0'));
        return QFileInfo::exists(folder + QStringLiteral("/sepl") + tag + QStringLiteral(".se1"))
            && QFileInfo::exists(folder + QStringLiteral("/semo") + tag + QStringLiteral(".se1"));
    };
    firstYear = 0;
    lastYear = -1;
    constexpr int kStart = 18;
    constexpr int kFurthest = 168; // DE431 as published ends near 17200
    if (!present(kStart))
        return;
    int low = kStart;
    while (low - 6 >= -kFurthest && present(low - 6))
        low -= 6;
    int high = kStart;
    while (high + 6 <= kFurthest && present(high + 6))
        high += 6;
    firstYear = low * 100;
    lastYear = high * 100 + 599;
}

}
