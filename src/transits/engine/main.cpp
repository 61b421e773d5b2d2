// The transits engine program "transits": see TransitsProgram. Plain C++ on the
// Swiss Ephemeris library, so that a run starts as fast as the library's own
// command-line tool.
#include "transits/engine/TransitsArguments.h"
#include "transits/engine/TransitsProgram.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    std::vector<std::string> words;
    words.reserve(size_t(argc > 1 ? argc - 1 : 0));
    for (int i = 1; i < argc; ++i)
        words.push_back(TransitsArguments::wordOfArgument(argv[i]));
    const ProgramResult result = TransitsProgram::execute(words);
    std::fwrite(result.out.data(), 1, result.out.size(), stdout);
    std::fwrite(result.err.data(), 1, result.err.size(), stderr);
    std::fflush(stdout);
    return result.exitCode;
}
