// The transits engine program "transits": see TransitsProgram.
#include "transits/engine/TransitsProgram.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const ProgramOutput result = TransitsProgram::run(words);
    std::fwrite(result.out.constData(), 1, size_t(result.out.size()), stdout);
    std::fwrite(result.err.constData(), 1, size_t(result.err.size()), stderr);
    std::fflush(stdout);
    return result.exitCode;
}
