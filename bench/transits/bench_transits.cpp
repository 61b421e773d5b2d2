// Times the program "transits" against the ephemeris engine (swetest) and
// prints, per case, the medians of wall-clock and CPU time (user + system of
// the child) of each side and the ratio transits/swetest:
//   - start: a run that only checks its arguments vs "swetest -h"
//   - a year's new moons vs swetest giving the daily Sun and Moon of that year
//   - the Mercury stations of the 50 years 2000-2049 vs its daily Mercury
//   - the solar eclipses of a decade vs "swetest -solecl" for as many
// Each round runs both sides once, back to back, the one first that went
// second in the round before, so both see the same machine load; the ratio of
// a case is the median of the rounds' own ratios, printed with the middle
// half of them (first to third quartile). With 41 rounds the verdict (the
// worst ratio against its goal) stays the same from run to run; fewer rounds
// let a few disturbed ones decide. Both sides write into /dev/null. For
// figures free of other load, pin the run to one core:
// taskset -c 3 bench_transits 41
// Usage: bench_transits [rounds, default 41, at least 5]
#include "../BenchVerdict.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The median; 0 for none (only printed: the verdict judges the rounds).
double median(std::vector<double> v)
{
    return BenchVerdict::median(std::move(v)).value_or(0.0);
}

// The machine's load average, which the figures depend on.
void printLoad(const char* when)
{
    char avg[128] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(avg, sizeof avg, f))
            avg[0] = 0;
        std::fclose(f);
    }
    avg[strcspn(avg, "\n")] = 0;
    std::printf("machine load %s: %s (%ld processors)\n", when, avg, sysconf(_SC_NPROCESSORS_ONLN));
}

// The value a share q (0..1) of the sorted values lies below, interpolated.
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t low = size_t(at);
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (at - double(low)) * (v[high] - v[low]);
}

}

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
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

    printLoad("before");
    std::printf("rounds: %d (both sides each round, alternating which goes first), medians in ms\n", rounds);
    BenchVerdict::Verdict verdict;
    for (const Case& c : cases) {
        // The start run ends with the argument error (exit code 2).
        const int transitsExit = c.transits.size() == 2 ? 2 : 0;
        // Warm the file cache once for both.
        timedRun(transits, c.transits, transitsExit);
        timedRun(swetest, c.swetest, 0);
        std::vector<double> aWall, aCpu, bWall, bCpu, ratioWall, ratioCpu;
        std::vector<BenchVerdict::Round> wallRounds;
        for (int i = 0; i < rounds; ++i) {
            Timing a;
            Timing b;
            if (i % 2 == 0) {
                a = timedRun(transits, c.transits, transitsExit);
                b = timedRun(swetest, c.swetest, 0);
            } else {
                b = timedRun(swetest, c.swetest, 0);
                a = timedRun(transits, c.transits, transitsExit);
            }
            if (a.wallMs < 0 || b.wallMs < 0) {
                // The round counts as not measured: the case has no verdict.
                std::fprintf(stderr, "%s: a run failed\n", c.name);
                wallRounds.push_back({});
                continue;
            }
            wallRounds.push_back({a.wallMs, b.wallMs});
            aWall.push_back(a.wallMs);
            aCpu.push_back(a.cpuMs);
            bWall.push_back(b.wallMs);
            bCpu.push_back(b.cpuMs);
            ratioWall.push_back(a.wallMs / b.wallMs);
            // A run too short for the CPU clock's tick counts as one tick.
            ratioCpu.push_back(std::max(a.cpuMs, 1.0) / std::max(b.cpuMs, 1.0));
        }
        const double wall = median(ratioWall);
        std::printf("%s (goal <= %.1fx)\n"
                    "  transits:  wall %8.2f  cpu %8.2f\n"
                    "  swetest:   wall %8.2f  cpu %8.2f\n"
                    "  ratio:     wall %8.3f (middle half %.3f-%.3f)  cpu %8.3f (middle half %.3f-%.3f)\n",
            c.name, c.goal, median(aWall), median(aCpu), median(bWall), median(bCpu),
            wall, quantile(ratioWall, 0.25), quantile(ratioWall, 0.75), median(ratioCpu), quantile(ratioCpu, 0.25),
            quantile(ratioCpu, 0.75));
        verdict.checkRatio(std::string(c.name) + ", wall / swetest", wallRounds, c.goal);
    }
    printLoad("after");
    verdict.print();
    return verdict.exitCode();
}
