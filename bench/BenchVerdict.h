#pragma once
// The verdict of a bench: every figure against its goal (at most the goal),
// one line each, and a closing line. Only a figure that was measured is
// judged: a side that could not run (no sqlcipher shell), an act that failed
// or an event that was never seen leaves the figure "not measured", which is
// never "met", and the bench then ends with a failure; so is a figure that
// cannot be one (below 0, or not a number). The ratio of two sides
// comes from their paired rounds, each pair run back to back: the median of
// the rounds' own ratios (a ratio of the two medians can pass while most
// rounds are over the goal).
//
//     BenchVerdict::Verdict verdict;
//     verdict.check("open, longest stall", BenchVerdict::worst(stalls), 1000, " ms");
//     verdict.checkRatio("open / shell SELECT *", rounds, 1.5);
//     verdict.print();
//     return verdict.exitCode();
//
// Plain C++: the benches that time outside programs carry no Qt.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BenchVerdict {

// A figure as measured (ms, MB, a ratio); nothing when it was not.
using Figure = std::optional<double>;

// The exit codes of a bench.
constexpr int kEveryGoalMet = 0;
constexpr int kGoalMissed = 1;
constexpr int kNotMeasured = 2;

// Whether a figure was measured: there, finite and not below 0 (times,
// memory and ratios are never negative; a negative one stands for a failure).
inline bool measured(const Figure& f)
{
    return f && std::isfinite(*f) && *f >= 0;
}

// The two sides of one round, run back to back.
struct Round {
    Figure ours;
    Figure theirs;
};

// The median (the mean of the middle two for an even count); nothing for none.
inline Figure median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2.0;
}

// The median of the figures that were measured; nothing when none was.
inline Figure medianOfMeasured(const std::vector<Figure>& figures)
{
    std::vector<double> values;
    for (const Figure& f : figures) {
        if (measured(f))
            values.push_back(*f);
    }
    return median(std::move(values));
}

// Each round's own ratio ours / theirs; nothing when a round lacks a side or
// the other side's figure is not above 0.
inline std::optional<std::vector<double>> roundRatios(const std::vector<Round>& rounds)
{
    std::vector<double> ratios;
    for (const Round& r : rounds) {
        if (!measured(r.ours) || !measured(r.theirs) || *r.theirs <= 0)
            return std::nullopt;
        ratios.push_back(*r.ours / *r.theirs);
    }
    return ratios;
}

// The median of the rounds' own ratios; nothing without rounds or when a
// round lacks a side.
inline Figure pairedRatio(const std::vector<Round>& rounds)
{
    const auto ratios = roundRatios(rounds);
    return ratios ? median(*ratios) : std::nullopt;
}

// The largest figure; nothing without figures or when one was not measured.
inline Figure worst(const std::vector<Figure>& figures)
{
    Figure largest;
    for (const Figure& f : figures) {
        if (!measured(f))
            return std::nullopt;
        largest = largest ? std::max(*largest, *f) : *f;
    }
    return largest;
}

enum class Outcome { Met, Missed, NotMeasured };

inline Outcome judge(const Figure& value, double goal)
{
    if (!measured(value))
        return Outcome::NotMeasured;
    return *value <= goal ? Outcome::Met : Outcome::Missed;
}

class Verdict {
public:
    // Prints the goal's line, `detail` after it, and notes the outcome.
    Outcome check(const std::string& what, const Figure& value, double goal, const std::string& unit = {},
        const std::string& detail = {})
    {
        const Outcome outcome = judge(value, goal);
        m_goals.emplace_back(what, outcome);
        if (outcome != Outcome::NotMeasured && goal > 0 && *value / goal > m_nearest) {
            m_nearest = *value / goal;
            m_nearestName = what;
        }
        const char* said = outcome == Outcome::Met ? "met" : outcome == Outcome::Missed ? "NOT met" : "not measured";
        if (value) {
            std::printf("verdict: %-44s %9.2f%s (goal <= %.2f%s): %s", what.c_str(), *value, unit.c_str(), goal,
                unit.c_str(), said);
        } else {
            std::printf("verdict: %-44s %9s%s (goal <= %.2f%s): %s", what.c_str(), "-", unit.c_str(), goal,
                unit.c_str(), said);
        }
        if (detail.empty())
            std::printf("\n");
        else
            std::printf(" (%s)\n", detail.c_str());
        std::fflush(stdout);
        return outcome;
    }

    // The median of the rounds' own ratios against the goal, with the rounds
    // over the goal named.
    Outcome checkRatio(const std::string& what, const std::vector<Round>& rounds, double goal)
    {
        const auto ratios = roundRatios(rounds);
        std::string detail;
        if (ratios && !ratios->empty()) {
            const auto over = std::count_if(ratios->begin(), ratios->end(), [goal](double r) { return r > goal; });
            detail = std::to_string(over) + " of " + std::to_string(ratios->size()) + " rounds over the goal";
        } else {
            detail = rounds.empty() ? "no round" : "a round lacks a side";
        }
        return check(what, ratios ? median(*ratios) : std::nullopt, goal, {}, detail);
    }

    bool allMet() const { return exitCode() == 0; }

    // kEveryGoalMet when every goal was measured and met, kGoalMissed when
    // one was missed (and every one measured), kNotMeasured when one was not
    // measured.
    int exitCode() const
    {
        int code = kEveryGoalMet;
        for (const auto& goal : m_goals) {
            if (goal.second == Outcome::NotMeasured)
                return kNotMeasured;
            if (goal.second == Outcome::Missed)
                code = kGoalMissed;
        }
        return code;
    }

    // The closing line.
    void print() const
    {
        std::string missed;
        std::string unmeasured;
        for (const auto& goal : m_goals) {
            std::string& list = goal.second == Outcome::Missed ? missed : unmeasured;
            if (goal.second != Outcome::Met)
                list += (list.empty() ? "" : "; ") + goal.first;
        }
        if (!unmeasured.empty())
            std::printf("verdict: NOT MEASURED: %s\n", unmeasured.c_str());
        if (!missed.empty())
            std::printf("verdict: NOT met: %s\n", missed.c_str());
        if (missed.empty() && unmeasured.empty()) {
            std::printf("verdict: every goal met (%zu)", m_goals.size());
            if (!m_nearestName.empty())
                std::printf("; nearest its goal: %s (%.0f%% of its goal)", m_nearestName.c_str(), m_nearest * 100);
            std::printf("\n");
        }
        std::fflush(stdout);
    }

    // A bench whose set-up or act failed before its goals could be judged:
    // says what failed and gives the exit code of "not measured".
    static int notMeasured(const std::string& what)
    {
        std::printf("verdict: NOT MEASURED: %s\n", what.c_str());
        std::fflush(stdout);
        return kNotMeasured;
    }

private:
    std::vector<std::pair<std::string, Outcome>> m_goals;
    double m_nearest = 0;
    std::string m_nearestName;
};

}
