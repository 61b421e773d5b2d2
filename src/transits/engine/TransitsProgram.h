#pragma once

#include <string>
#include <vector>

// The transits engine as a function: the command words in; the reply (UTF-8,
// standard output), the messages (standard error) and the exit code out.
// Exit code 0 for every search that ran, also one that found nothing (then
// with a "Warnung: ..." line); kArgumentError for words it cannot read, with
// one German line and no reply.
struct ProgramResult {
    int exitCode = 0;
    std::string out;
    std::string err;
};

namespace TransitsProgram {

inline constexpr int kArgumentError = 2;

ProgramResult execute(const std::vector<std::string>& words);

}

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QStringList>

// The same for Qt callers.
struct ProgramOutput {
    int exitCode = 0;
    QByteArray out;
    QByteArray err;
};

namespace TransitsProgram {

inline ProgramOutput run(const QStringList& words)
{
    std::vector<std::string> plain;
    plain.reserve(size_t(words.size()));
    for (const QString& w : words)
        plain.push_back(w.toStdString());
    const ProgramResult r = execute(plain);
    return ProgramOutput {r.exitCode, QByteArray::fromStdString(r.out), QByteArray::fromStdString(r.err)};
}

}
#endif
