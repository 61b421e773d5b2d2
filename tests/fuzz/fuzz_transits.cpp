// The program "transits" on any command words (one per line of the input):
// the argument reading never fails without its one German line and exit code
// 2; the reply texts of every request it reads keep their fixed forms; and a
// request bounded to a few events or a short span runs as the whole program,
// whose reply begins with the words and whose messages are warnings only.

#include "transits/engine/TransitsArguments.h"
#include "transits/engine/TransitsProgram.h"
#include "transits/engine/TransitsReply.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // A command word cannot hold a NUL byte; empty lines are no words.
        const std::string_view w = text.substr(start, end - start);
        if (!w.empty() && w.find('\0') == std::string_view::npos)
            words.emplace_back(w);
        start = end + 1;
    }
    return words;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "dd.MM.yyyy HH:mm:ss" with ", " when comma; the year may have a minus sign
// and more than four digits.
void checkDateTime(const std::string& t, bool comma)
{
    const size_t timeAt = t.size() - 8;
    bool ok = t.size() >= 19 && isDigit(t[0]) && isDigit(t[1]) && t[2] == '.' && isDigit(t[3]) && isDigit(t[4])
        && t[5] == '.';
    const std::string sep = comma ? ", " : " ";
    ok = ok && t.compare(timeAt - sep.size(), sep.size(), sep) == 0;
    for (size_t i = 0; ok && i < 8; ++i)
        ok = (i == 2 || i == 5) ? t[timeAt + i] == ':' : isDigit(t[timeAt + i]);
    if (!ok)
        fail("date and time out of form", t);
}

// Reply texts of a request read: the number, degrees, date and header forms.
void checkReplyTexts(const TransitsRequest& req)
{
    const double x = *req.x;
    const std::string n = TransitsReply::numberText(x);
    std::string point = n;
    for (char& c : point)
        if (c == ',')
            c = '.';
    const auto back = TransitsReply::readDecimal(point);
    if (!back || std::fabs(*back - x) > 1e-12 * std::max(1.0, std::fabs(x)) + 5e-13)
        fail("number does not read back", n);
    if (std::fabs(x) < 1e6) {
        const std::string d = TransitsReply::degreesText(x, 4, !req.speed);
        if (d.size() < 13 || d[d.size() - 9] != ',')
            fail("degrees out of form", d);
    }
    const double jd = TransitsReply::julianDay(*req.start, req.utHours);
    if (std::isfinite(jd) && std::fabs(jd) < 1e9) {
        checkDateTime(TransitsReply::dateTimeText(jd, req.columnsGiven), req.columnsGiven);
        const std::string head = TransitsReply::header(req, jd, std::nullopt);
        if (head.rfind(TransitsReply::wordsLine(req.words), 0) != 0 || head.size() < 2
            || head.compare(head.size() - 2, 2, "\n\n") != 0)
            fail("header out of form", head);
        const std::string line = TransitsReply::eventLine(req, TransitEvent {jd, std::fmod(x, 360.0), 0.0});
        if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1)
            fail("event line out of form", line);
    }
}

// A request whose whole run takes a moment: few events or a short span of
// the ordinary bodies within the years of the ephemeris files.
bool bounded(const TransitsRequest& req)
{
    const int year = req.start->year;
    if (year < 1000 || year > 2900 || req.method == TransitsRequest::Method::Jpl)
        return false;
    if (req.kind != TransitsRequest::Kind::Transit)
        return req.eclipseCount <= 2;
    // The true node and the osculating apogee swing fast: long scans.
    if (req.bodyA >= 11 && req.bodyA != 12)
        return false;
    if (req.bodyB == 11 || req.bodyB == 13)
        return false;
    if (req.end)
        return std::abs(req.end->year - year) <= 1;
    return req.count <= 3 && !req.speed;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> words = wordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const ArgumentsResult args = TransitsArguments::parse(words);
    if (!args.request) {
        if (args.error.empty() || args.error.find('\n') != std::string::npos)
            fail("argument error not one line", args.error);
        const ProgramResult r = TransitsProgram::execute(words);
        if (r.exitCode != TransitsProgram::kArgumentError || !r.out.empty() || r.err != args.error + '\n')
            fail("argument error not reported as such", r.err);
        return 0;
    }
    const TransitsRequest& req = *args.request;
    if (req.kind == TransitsRequest::Kind::Transit)
        checkReplyTexts(req);
    if (!bounded(req))
        return 0;

    std::vector<std::string> run = words;
    run.push_back("-edir" VK_EPHEMERIS_DIR);
    const ProgramResult r = TransitsProgram::execute(run);
    if (r.exitCode != 0)
        fail("a request read did not run", r.err);
    if (r.out.rfind(TransitsReply::wordsLine(run), 0) != 0
        && !(req.noHeader && req.kind == TransitsRequest::Kind::Transit))
        fail("reply does not begin with the words", r.out);
    if (!r.out.empty() && r.out.back() != '\n')
        fail("reply without its last line end", r.out);
    for (size_t at = 0; at < r.err.size();) {
        if (r.err.compare(at, 9, "Warnung: ") != 0)
            fail("message not a warning", r.err);
        const size_t end = r.err.find('\n', at);
        if (end == std::string::npos)
            fail("message without line end", r.err);
        at = end + 1;
    }
    return 0;
}
