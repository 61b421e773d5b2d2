#include "transits/engine/TransitSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TransitSearch {

namespace {

// Per body: the scan step near an event (days), and bounds with a margin on
// the largest speed (degrees per day) and change of speed (degrees per day²)
// seen in the ephemeris. The bounds let the scan take longer steps while the
// sought value is far away: within a step it cannot change by more than
// bound × step.
struct BodyLimits {
    double step;
    double maxSpeed;
    double maxAcceleration;
};
constexpr BodyLimits kLimits[14] = {
    {2.0, 1.1, 0.002}, // Sun
    {1.0, 16.5, 0.8}, // Moon
    {1.0, 2.4, 0.3}, // Mercury: stations 20 days apart at least
    {2.0, 1.4, 0.07}, // Venus
    {2.0, 0.9, 0.05}, // Mars
    {4.0, 0.3, 0.25}, // Jupiter
    {4.0, 0.2, 0.25}, // Saturn
    {4.0, 0.1, 0.25}, // Uranus
    {4.0, 0.08, 0.3}, // Neptune
    {4.0, 0.08, 0.3}, // Pluto
    {8.0, 0.06, 0.001}, // mean node
    {0.25, 0.45, 40.0}, // true node: short swings
    {8.0, 0.12, 0.001}, // mean apogee
    {0.1, 8.0, 750.0}, // osculating apogee: erratic
};
// Longest step, in scan steps.
constexpr double kMaxStepFactor = 64.0;
// Interval of the difference quotient for the change of speed, days.
constexpr double kSpeedDelta = 1e-3;

double wrap180(double d)
{
    d = std::fmod(d, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

bool isPair(const SearchSpec& s, int p, int q)
{
    return (s.bodyA == p && s.bodyB == q) || (s.bodyA == q && s.bodyB == p);
}

class Scanner {
public:
    struct Sample {
        double t = 0;
        double v = 0; // sought value minus x; angles in (-180, 180]
        double dv = 0; // its change per day
    };
    enum class Result { Found, Limit, Range, Budget };

    Scanner(EngineEphemeris& eph, const SearchSpec& spec, int dir)
        : m_eph(eph)
        , m_spec(spec)
        , m_dir(dir)
    {
        const BodyLimits& a = kLimits[spec.bodyA];
        m_step = a.step;
        if (spec.speed) {
            m_rate = a.maxAcceleration;
        } else {
            m_rate = a.maxSpeed;
            if (spec.bodyB >= 0) {
                m_step = std::min(m_step, kLimits[spec.bodyB].step);
                m_rate += kLimits[spec.bodyB].maxSpeed;
            }
        }
        m_x = spec.speed ? spec.x : wrap180(spec.x);
        // A speed the body never reaches: nothing can be found, every step is
        // the longest.
        m_unreachable = spec.speed && std::fabs(spec.x) > a.maxSpeed;
    }

    std::optional<Sample> eval(double t)
    {
        const auto a = m_eph.body(m_spec.bodyA, t);
        if (!a)
            return std::nullopt;
        if (m_spec.speed) {
            const auto a2 = m_eph.body(m_spec.bodyA, t + kSpeedDelta);
            if (!a2)
                return std::nullopt;
            return Sample {t, a->speed - m_x, (a2->speed - a->speed) / kSpeedDelta};
        }
        if (m_spec.bodyB >= 0) {
            const auto b = m_eph.body(m_spec.bodyB, t);
            if (!b)
                return std::nullopt;
            return Sample {t, wrap180(a->longitude - b->longitude - m_x), a->speed - b->speed};
        }
        return Sample {t, wrap180(a->longitude - m_x), a->speed};
    }

    // The first event after `from` up to `limit` (in the search direction).
    Result next(double from, double limit, double& found)
    {
        const long long budgetEnd = m_eph.evaluations() + kMaxEvaluations;
        auto s0 = eval(from);
        if (!s0)
            return Result::Range;
        for (;;) {
            if (m_dir * (limit - s0->t) <= 0)
                return Result::Limit;
            if (m_eph.evaluations() > budgetEnd)
                return Result::Budget;
            const double far = m_unreachable ? m_step * kMaxStepFactor : 0.9 * std::fabs(s0->v) / m_rate;
            double t1 = s0->t + m_dir * std::clamp(far, m_step, m_step * kMaxStepFactor);
            if (m_dir * (t1 - limit) > 0)
                t1 = limit;
            auto s1 = eval(t1);
            if (!s1)
                return Result::Range;
            if (m_unreachable) {
                s0 = s1;
                continue;
            }
            const double u1 = follow(s0->v, s1->v);
            // A turning inside a short step may hide two events: find the
            // turning first and look on both sides.
            const bool turns = (s0->dv > 0) != (s1->dv > 0);
            if (turns && std::fabs(s0->v) + std::fabs(u1) <= m_rate * std::fabs(t1 - s0->t)) {
                auto sm = turning(*s0, *s1);
                if (!sm)
                    return Result::Range;
                for (const auto& [a, b] : {std::pair {*s0, *sm}, std::pair {*sm, *s1}}) {
                    if (crosses(a, b)) {
                        const auto t = refine(a, b);
                        if (!t)
                            return Result::Range;
                        found = *t;
                        return Result::Found;
                    }
                }
            } else if (crosses(*s0, *s1)) {
                const auto t = refine(*s0, *s1);
                if (!t)
                    return Result::Range;
                found = *t;
                return Result::Found;
            }
            s0 = s1;
        }
    }

private:
    // v taken on from `from` without the jump at ±180 degrees.
    double follow(double from, double v) const { return m_spec.speed ? v : from + wrap180(v - from); }

    bool crosses(const Sample& a, const Sample& b) const
    {
        const double ub = follow(a.v, b.v);
        return (a.v < 0 && ub >= 0) || (a.v > 0 && ub <= 0);
    }

    // The turning point (dv = 0) between a and b, by halving.
    std::optional<Sample> turning(const Sample& a, const Sample& b)
    {
        double ta = a.t;
        double tb = b.t;
        const bool rising = a.dv > 0;
        std::optional<Sample> m;
        while (std::fabs(tb - ta) > 1e-6) {
            m = eval((ta + tb) / 2);
            if (!m)
                return std::nullopt;
            if ((m->dv > 0) == rising)
                ta = m->t;
            else
                tb = m->t;
        }
        return m ? m : eval((ta + tb) / 2);
    }

    // The moment of v = 0 between a and b (a sign change): regula falsi
    // (Illinois), every third step halved.
    std::optional<double> refine(const Sample& a, const Sample& b)
    {
        double ta = a.t;
        double fa = a.v;
        double tb = b.t;
        double fb = follow(a.v, b.v);
        int side = 0;
        for (int i = 0; i < 200 && std::fabs(tb - ta) > kTimeTolerance; ++i) {
            double tc = (i % 3 == 2 || fa == fb) ? (ta + tb) / 2 : (fa * tb - fb * ta) / (fa - fb);
            if (!(std::min(ta, tb) < tc && tc < std::max(ta, tb)))
                tc = (ta + tb) / 2;
            const auto c = eval(tc);
            if (!c)
                return std::nullopt;
            const double fc = follow(a.v, c->v);
            if (fc == 0)
                return tc;
            if ((fc > 0) == (fb > 0)) {
                tb = tc;
                fb = fc;
                if (side == -1)
                    fa /= 2;
                side = -1;
            } else {
                ta = tc;
                fa = fc;
                if (side == 1)
                    fb /= 2;
                side = 1;
            }
        }
        return (ta + tb) / 2;
    }

    EngineEphemeris& m_eph;
    SearchSpec m_spec;
    int m_dir;
    double m_step = 1;
    double m_rate = 1;
    double m_x = 0;
    bool m_unreachable = false;
};

}

bool impossible(const SearchSpec& spec)
{
    if (spec.speed)
        // Sun, Moon, mean node and mean apogee never stand still.
        return spec.x == 0 && (spec.bodyA == 0 || spec.bodyA == 1 || spec.bodyA == 10 || spec.bodyA == 12);
    if (spec.bodyB < 0)
        return false;
    // Greatest elongations: Mercury 28.5 degrees from the Sun, Venus 48.5,
    // and the two at most 77 degrees apart.
    const double x = std::fabs(wrap180(spec.x));
    return (isPair(spec, 0, 2) && x > 28.5) || (isPair(spec, 0, 3) && x > 48.5) || (isPair(spec, 2, 3) && x > 77.0);
}

SearchResult find(EngineEphemeris& eph, const SearchSpec& spec, double startJd, std::optional<double> endJd, int count,
    bool backwards)
{
    SearchResult out;
    const long long before = eph.evaluations();
    if (impossible(spec)) {
        out.reason = StopReason::Impossible;
        return out;
    }
    const int dir = backwards ? -1 : 1;
    if (endJd && dir * (*endJd - startJd) < 0)
        std::swap(startJd, *endJd);
    const size_t wanted = endJd ? SIZE_MAX : size_t(std::max(count, 1));
    Scanner scanner(eph, spec, dir);
    double from = startJd;
    while (out.events.size() < wanted) {
        double limit = from + dir * kMaxSpanDays;
        bool atBound = true;
        if (endJd && dir * (*endJd - limit) <= 0) {
            limit = *endJd;
            atBound = false;
        }
        double t = 0;
        const Scanner::Result r = scanner.next(from, limit, t);
        if (r == Scanner::Result::Limit || r == Scanner::Result::Budget) {
            out.reason = (atBound || r == Scanner::Result::Budget) ? StopReason::Bound : StopReason::End;
            break;
        }
        const auto a = r == Scanner::Result::Found ? eph.body(spec.bodyA, t) : std::nullopt;
        const auto b = (a && spec.bodyB >= 0) ? eph.body(spec.bodyB, t) : a;
        if (!a || !b) {
            out.reason = StopReason::Range;
            out.detail = eph.lastError();
            break;
        }
        from = t + dir * kRestartDays;
        if (!out.events.empty() && std::fabs(t - out.events.back().jd) < kSameEventDays)
            continue;
        out.events.push_back({t, spec.speed ? a->speed : a->longitude, spec.bodyB >= 0 ? b->longitude : 0.0});
    }
    if (out.events.size() >= wanted)
        out.reason = StopReason::Found;
    out.evaluations = eph.evaluations() - before;
    return out;
}

}
