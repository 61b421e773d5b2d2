// Times the program "transits" against the ephemeris engine (swetest), each
// pair run alternately so that both see the same machine load, and prints the
// medians of wall-clock and CPU time (user + system of the child) and their
// ratios:
//   - start: a run that only checks its arguments vs "swetest -h"
//   - a year's new moons vs swetest giving the daily Sun and Moon of that year
//   - the Mercury stations of the 50 years 2000-2049 vs its daily Mercury
//   - the solar eclipses of a decade vs "swetest -solecl" for as many
// Both sides write into /dev/null. For a ratio free of other load, pin the run
// to one core: taskset -c 3 bench_transits 21
// Usage: bench_transits [runs]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::string kEphe = "-edir" VK_RESOURCE_DIR "/DE431/";

struct Case {
    const char* name;
    std::vector<std::string> transits;
    std::vector<std::string> swetest;
    double goal; // largest ratio of the medians
};

struct Timing {
    double wallMs = -1; // -1: the run failed
    double cpuMs = 0;
};

double ms(const timeval& t)
{
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

// One run of `program` with `args`, its output thrown away.
Timing timedRun(const std::string& program, const std::vector<std::string>& args, int okExit)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timespec t0 {};
    timespec t1 {};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Timing t;
    if (rc != 0)
        return t;
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) { }
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != okExit)
        return t;
    t.wallMs = double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
    t.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string transits = VK_TRANSITS_PROGRAM;
    const std::string swetest = VK_RESOURCE_DIR "/rev20";

    // 2000 has 366 days; 50 years are 18263 days; 2000-2009 hold 24 solar eclipses.
    const std::vector<Case> cases = {
        {"start, arguments checked only", {"-p0", "-lon0"}, {"-h"}, 1.5},
        {"new moons of a year", {"-p0", "-P1", "-lon0", "-b1.1.2000", "-ut0", "-B1.1.2001", "-fdtp", kEphe},
            {"-b1.1.2000", "-ut0", "-n366", "-s1", "-p01", "-fPl", "-head", kEphe}, 1.2},
        {"Mercury stations 2000-2049", {"-p2", "-s", "-lon0", "-b1.1.2000", "-ut0", "-B1.1.2050", "-fdtp", kEphe},
            {"-b1.1.2000", "-ut0", "-n18263", "-s1", "-p2", "-fls", "-head", kEphe}, 1.1},
        {"solar eclipses 2000-2009", {"-solecl", "-b1.1.2000", "-n24", kEphe}, {"-solecl", "-b1.1.2000", "-n24", kEphe},
            1.2},
    };

    std::printf("runs: %d (alternately), medians in ms\n", runs);
    for (const Case& c : cases) {
        // The start run ends with the argument error (exit code 2).
        const int transitsExit = c.transits.size() == 2 ? 2 : 0;
        // Warm the file cache once for both.
        timedRun(transits, c.transits, transitsExit);
        timedRun(swetest, c.swetest, 0);
        std::vector<double> aWall, aCpu, bWall, bCpu;
        for (int i = 0; i < runs; ++i) {
            const Timing a = timedRun(transits, c.transits, transitsExit);
            const Timing b = timedRun(swetest, c.swetest, 0);
            if (a.wallMs < 0 || b.wallMs < 0) {
                std::fprintf(stderr, "%s: a run failed\n", c.name);
                return 1;
            }
            aWall.push_back(a.wallMs);
            aCpu.push_back(a.cpuMs);
            bWall.push_back(b.wallMs);
            bCpu.push_back(b.cpuMs);
        }
        const double ratioWall = median(aWall) / median(bWall);
        const double ratioCpu = median(bCpu) > 0 ? median(aCpu) / median(bCpu) : 0;
        std::printf("%s (goal <= %.1fx):\n"
                    "  transits:  wall %8.2f  cpu %8.2f\n"
                    "  swetest:   wall %8.2f  cpu %8.2f\n"
                    "  ratio:     wall %8.3f  cpu %8.3f\n",
            c.name, c.goal, median(aWall), median(aCpu), median(bWall), median(bCpu), ratioWall, ratioCpu);
    }
    return 0;
}
