#pragma once

#include <QByteArray>
#include <QStringList>

// The transits engine as a function: the command words in; the reply (UTF-8,
// standard output), the messages (standard error) and the exit code out.
// Exit code 0 for every search that ran, also one that found nothing (then
// with a "Warnung: ..." line); kArgumentError for words it cannot read, with
// one German line and no reply.
struct ProgramOutput {
    int exitCode = 0;
    QByteArray out;
    QByteArray err;
};

namespace TransitsProgram {

inline constexpr int kArgumentError = 2;

ProgramOutput run(const QStringList& words);

}
