/*
 * Turns the command words into a TransitsRequest or a German error line. parse walks the words
 * once. It matches exact options first, then eclipse kinds, then prefixed options, whose glued-on
 * values go to parseDate, parseTime, parseNumber, bodyOfCode or countOf. The small Cursor and
 * digit helpers do the scanning by hand, without streams or the locale. While walking, parse
 * records the first word that belongs only to transit searches and the first that belongs only to
 * eclipse searches; after the loop it checks the whole combination against the chosen kind. The
 * first error met ends the parse with no request.
 */
#include "transits/engine/TransitsArguments.h"

#include "transits/engine/TransitsReply.h"

#include <algorithm>
#include <array>

namespace TransitsArguments {

namespace {

// The eclipse kinds accepted as "-<kind>". parse tests these before the "-p" and "-n" prefixes, so
// "-partial", "-penumbral" and "-noncentral" are read as kinds, not as a body or a count.
constexpr std::array<std::string_view, 7> kEclipseKinds {
    "total", "partial", "penumbral", "annular", "anntot", "central", "noncentral"};

ArgumentsResult failure(std::string text)
{
    // The request stays empty; execute tests exactly that to tell an error from a request.
    ArgumentsResult r;
    r.error = std::move(text);
    return r;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of ASCII digits at `pos`.
size_t digitsAt(std::string_view s, size_t pos)
{
    size_t n = 0;
    while (pos + n < s.size() && isDigit(s[pos + n]))
        ++n;
    return n;
}

// Whole number of 1 to `maxDigits` digits, the whole text.
std::optional<long> wholeNumber(std::string_view s, size_t maxDigits)
{
    // Leading zeros count as digits: "007" with maxDigits 3 gives 7, while "1234" with 3 gives
    // nothing. At most six digits are ever asked for, so the value stays far inside long.
    if (s.empty() || s.size() > maxDigits || digitsAt(s, 0) != s.size())
        return std::nullopt;
    long v = 0;
    for (const char c : s)
        v = v * 10 + (c - '0');
    return v;
}

// The count of an "-N" or "-n" word: 1 to 999.
std::optional<int> countOf(std::string_view word)
{
    // substr(2) drops the "-N" or "-n". "-N0" fails the lower bound and "-N1000" fails the
    // three-digit limit.
    const auto n = wholeNumber(word.substr(2), 3);
    if (!n || *n < 1)
        return std::nullopt;
    return int(*n);
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// Reads a text from the front.
struct Cursor {
    std::string_view text;
    size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    // 1 to maxDigits digits as a number.
    std::optional<long> number(size_t maxDigits)
    {
        const size_t n = digitsAt(text, pos);
        // Too many digits consume nothing and fail, so "123" read with number(2) is rejected
        // instead of being split into 12 and 3. No digits at all also fail, through wholeNumber's
        // empty check.
        const auto v = n > maxDigits ? std::nullopt : wholeNumber(text.substr(pos, n), maxDigits);
        // The position only moves on success.
        pos += v ? n : 0;
        return v;
    }
    // One or more digits, whatever their number.
    bool digits()
    {
        const size_t n = digitsAt(text, pos);
        pos += n;
        return n > 0;
    }
    bool take(char c)
    {
        if (atEnd() || text[pos] != c)
            return false;
        ++pos;
        return true;
    }
};

}

std::string wordOfArgument(std::string_view bytes)
{
    std::string word;
    word.reserve(bytes.size());
    // Past the end it reads 0, which no continuation range includes, so a sequence cut short by
    // the end of the text is invalid.
    const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned b = byte(i);
        size_t length = 0;
        unsigned low = 0x80; // range of the second byte
        unsigned high = 0xBF;
        // The bytes 0xC0, 0xC1, 0xF5 and above, and continuation bytes 0x80–0xBF met as a lead all
        // leave length 0 and are invalid.
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            high = b == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF; // up to U+10FFFF
        }
        bool valid = length > 0;
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned c = byte(i + k);
            // Only the second byte has the narrowed range; later bytes need just 0x80–0xBF.
            // Example: E0 80 80 fails at its second byte, since 80 < A0.
            valid = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        }
        if (valid) {
            word.append(bytes.substr(i, length));
            i += length;
        } else {
            word += "\xEF\xBF\xBD";
            // Only the lead byte is replaced, and scanning resumes at the next byte. So E0 80 80
            // becomes three U+FFFD: each 80 is then an invalid lead.
            ++i;
        }
    }
    return word;
}

int bodyOfCode(std::string_view code)
{
    // Only one-character codes are bodies; "10" or "" give -1.
    if (code.size() != 1)
        return -1;
    const char c = code[0];
    if (isDigit(c))
        return c - '0';
    if (c == 'm')
        return 10;
    if (c == 't')
        return 11;
    if (c == 'A')
        return 12;
    if (c == 'B')
        return 13;
    return -1;
}

std::optional<EngineDate> parseDate(std::string_view text)
{
    // d{1,2} "." d{1,2} "." [-] d{1,6} ["jul" | "greg"]
    Cursor c {text};
    const auto day = c.number(2);
    if (!day || !c.take('.'))
        return std::nullopt;
    const auto month = c.number(2);
    if (!month || !c.take('.'))
        return std::nullopt;
    const bool minus = c.take('-');
    const auto year = c.number(6);
    if (!year)
        return std::nullopt;
    EngineDate d;
    // A calendar suffix must follow the year directly, and any other trailing text rejects the
    // date. Without a suffix the calendar keeps its default, which parse's calendarWord may still
    // set from the next word. Example: "1.1.-500jul" gives day 1, month 1, year -500, Julian.
    const std::string_view rest = text.substr(c.pos);
    if (rest == "jul")
        d.calendar = EngineDate::Calendar::Julian;
    else if (rest == "greg")
        d.calendar = EngineDate::Calendar::Gregorian;
    else if (!rest.empty())
        return std::nullopt;
    d.day = int(*day);
    d.month = int(*month);
    d.year = int(minus ? -*year : *year);
    // A day past the month's end rolls on into the next month.
    if (d.day < 1 || d.day > 31 || d.month < 1 || d.month > 12)
        return std::nullopt;
    return d;
}

std::optional<double> parseTime(std::string_view text)
{
    // h{1,2} [":" m{1,2} [":" s{1,2} ["." digits]]]
    Cursor c {text};
    const auto h = c.number(2);
    if (!h)
        return std::nullopt;
    long min = 0;
    double s = 0;
    // Minutes need a ':' right after the hours: "12" alone is 12.0 hours, while "12:" fails.
    if (!c.atEnd()) {
        const auto m = c.take(':') ? c.number(2) : std::nullopt;
        if (!m)
            return std::nullopt;
        min = *m;
    }
    if (!c.atEnd()) {
        // from points past the ':' at the seconds text, which readDecimal reads once the pattern
        // check has passed. Example: "7:05:30" gives 7 + 5/60 + 30/3600 ≈ 7.0917 hours.
        const size_t from = c.pos + 1;
        // The seconds must end the text, and a '.' must be followed by digits, so "7:05:30." is
        // rejected.
        if (!c.take(':') || !c.number(2) || (c.take('.') && !c.digits()) || !c.atEnd())
            return std::nullopt;
        const auto v = TransitsReply::readDecimal(text.substr(from));
        if (!v)
            return std::nullopt;
        s = *v;
    }
    // Seconds may come as close to 60 as the decimals allow, but not reach it.
    if (*h > 23 || min > 59 || s >= 60.0)
        return std::nullopt;
    return double(*h) + double(min) / 60.0 + s / 3600.0;
}

std::optional<double> parseNumber(std::string_view text)
{
    // [+-] (digits [("." | ",") digits] | ("." | ",") digits)
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    // Example: "-12,5" gives -12.5 and ".5" gives 0.5. "5." and a bare sign fail: a separator
    // needs digits after it, and a number without one needs whole digits.
    const size_t whole = digitsAt(text, pos);
    pos += whole;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        const size_t decimals = digitsAt(text, pos + 1);
        if (decimals == 0)
            return std::nullopt;
        pos += 1 + decimals;
    } else if (whole == 0) {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    std::string plain(text);
    // readDecimal only knows '.', so a comma becomes one first.
    std::replace(plain.begin(), plain.end(), ',', '.');
    return TransitsReply::readDecimal(plain);
}

ArgumentsResult parse(const std::vector<std::string>& words)
{
    TransitsRequest req;
    // The words are kept for the reply's header line.
    req.words = words;
    std::string transitWord; // the first word that only a transit search takes
    std::string eclipseWord; // the first word that only an eclipse search takes
    std::string kindWord;
    std::string countWord;
    std::string secondBodyWord;
    bool lunar = false;
    bool solar = false;
    // Only the first word of each kind is kept, so the error names the earliest option that does
    // not fit.
    auto noteTransit = [&](const std::string& w) {
        if (transitWord.empty())
            transitWord = w;
    };
    auto noteEclipse = [&](const std::string& w) {
        if (eclipseWord.empty())
            eclipseWord = w;
    };
    // "jul" or "greg" as a word of its own after a date belongs to it.
    auto calendarWord = [&](size_t i, EngineDate& d) {
        // The next word is taken only if the date carried no suffix of its own. "-b1.1.2000 jul"
        // is Julian with "jul" consumed, while in "-b1.1.2000jul jul" the second "jul" is left
        // over and fails as an unknown option.
        if (i + 1 >= words.size() || d.calendar != EngineDate::Calendar::Auto)
            return false;
        if (words[i + 1] == "jul")
            d.calendar = EngineDate::Calendar::Julian;
        else if (words[i + 1] == "greg")
            d.calendar = EngineDate::Calendar::Gregorian;
        else
            return false;
        return true;
    };

    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const std::string_view v(w);
        // -loc is accepted and has no effect.
        if (w == "-loc")
            continue;
        // Exact words are matched before any prefix, so "-bwd" never reaches the "-b" date branch.
        if (w == "-s") {
            req.speed = true;
            noteTransit(w);
        } else if (w == "-r") {
            req.backwards = true;
            noteTransit(w);
        } else if (w == "-head") {
            req.noHeader = true;
            noteTransit(w);
        } else if (w == "-eswe") {
            req.method = TransitsRequest::Method::Swiss;
        } else if (w == "-emos") {
            req.method = TransitsRequest::Method::Moshier;
        } else if (w == "-lunecl") {
            lunar = true;
            req.kind = TransitsRequest::Kind::LunarEclipses;
        } else if (w == "-solecl") {
            solar = true;
            req.kind = TransitsRequest::Kind::SolarEclipses;
        } else if (w == "-bwd") {
            req.eclipseBackwards = true;
            noteEclipse(w);
        } else if (w.size() > 1 && w[0] == '-'
            && std::find(kEclipseKinds.begin(), kEclipseKinds.end(), v.substr(1)) != kEclipseKinds.end()) {
            if (!kindWord.empty())
                return failure("Nur eine Finsternisart ist möglich: " + w);
            kindWord = w;
            req.eclipseKind = w.substr(1);
            noteEclipse(w);
        } else if (startsWith(v, "-lon")) {
            const std::optional<double> x = parseNumber(v.substr(4));
            if (!x)
                return failure("Ungültige Länge: " + w);
            req.x = x;
            noteTransit(w);
        } else if (startsWith(v, "-ut")) {
            const std::optional<double> h = parseTime(v.substr(3));
            if (!h)
                return failure("Ungültige Zeit: " + w);
            // One time of day serves both the start and the end date.
            req.utHours = *h;
        } else if (startsWith(v, "-edir")) {
            // -edir needs a folder, while -ejpl accepts an empty file name.
            if (w.size() == 5)
                return failure("Es fehlt der Ordner der Ephemeridendateien: " + w);
            req.folder = w.substr(5);
        } else if (startsWith(v, "-ejpl")) {
            req.method = TransitsRequest::Method::Jpl;
            req.jplFile = w.substr(5);
        } else if (startsWith(v, "-p") || startsWith(v, "-P")) {
            const int body = bodyOfCode(v.substr(2));
            if (body < 0)
                return failure("Unbekanntes Objekt: " + w);
            // Lowercase sets body A and uppercase sets body B; a repeated option overrides the
            // earlier one.
            if (w[1] == 'p') {
                req.bodyA = body;
            } else {
                req.bodyB = body;
                secondBodyWord = w;
            }
            noteTransit(w);
        } else if (startsWith(v, "-b") || startsWith(v, "-B")) {
            std::optional<EngineDate> d = parseDate(v.substr(2));
            if (!d)
                return failure("Ungültiges Datum: " + w);
            if (calendarWord(i, *d))
                ++i;
            // The start date serves both kinds of search, so it is not noted as transit-only; the
            // end date is.
            if (w[1] == 'b') {
                req.start = d;
            } else {
                req.end = d;
                noteTransit(w);
            }
        } else if (startsWith(v, "-N") || startsWith(v, "-n")) {
            const std::optional<int> n = countOf(v);
            if (!n)
                return failure("Ungültige Anzahl (1 bis 999): " + w);
            // -N counts transits, -n counts eclipses.
            if (w[1] == 'N') {
                req.count = *n;
                countWord = w;
                noteTransit(w);
            } else {
                req.eclipseCount = *n;
                noteEclipse(w);
            }
        } else if (startsWith(v, "-f")) {
            const std::string_view letters = v.substr(2);
            if (letters.empty() || letters.find_first_not_of("ndtp") != std::string_view::npos)
                return failure("Ungültige Spalten: " + w);
            // Columns are rebuilt in the fixed order n, d, t, p, whatever the order or repeats in
            // the word: "-fpdn" gives "ndp".
            req.columns.clear();
            for (const char c : {'n', 'd', 't', 'p'})
                if (letters.find(c) != std::string_view::npos)
                    req.columns += c;
            // The reply also writes its dates with a comma once this is set.
            req.columnsGiven = true;
            noteTransit(w);
        } else {
            return failure("Unbekannte Option: " + w);
        }
    }

    // Both eclipse options set kind, and the later one wins, so the clash can only be caught here
    // after the loop.
    if (lunar && solar)
        return failure("Nur eine Finsternissuche ist möglich: -lunecl oder -solecl");
    if (!req.start)
        return failure("Es fehlt das Startdatum: -b<Datum>");

    // Eclipse requests skip the transit checks below. An empty eclipseKind passes both kind
    // checks.
    if (req.kind != TransitsRequest::Kind::Transit) {
        if (!transitWord.empty())
            return failure("Bei Finsternissen nicht möglich: " + transitWord);
        const std::string& k = req.eclipseKind;
        if (lunar && (k == "annular" || k == "anntot" || k == "central" || k == "noncentral"))
            return failure("Keine Art von Mondfinsternissen: " + kindWord);
        if (solar && k == "penumbral")
            return failure("Keine Art von Sonnenfinsternissen: " + kindWord);
        ArgumentsResult r;
        r.request = std::move(req);
        return r;
    }

    if (!eclipseWord.empty())
        return failure("Nur bei Finsternissen möglich: " + eclipseWord);
    // bodyOfCode never yields a negative body, so a negative bodyA here can only be the request's
    // unset value.
    if (req.bodyA < 0)
        return failure("Es fehlt das Objekt: -p<Objekt>");
    if (!req.x)
        return failure("Es fehlt die Länge: -lon<Grad>");
    if (req.bodyB >= 0 && req.bodyB == req.bodyA)
        return failure("Objekt A und Objekt B müssen verschieden sein.");
    if (req.speed && req.bodyB >= 0)
        return failure("Die Geschwindigkeit wird für ein Objekt allein gesucht: " + secondBodyWord);
    // The message names the -N word.
    if (req.count > 0 && req.end)
        return failure("Anzahl und Enddatum schließen sich aus: " + countWord);
    ArgumentsResult r;
    r.request = std::move(req);
    return r;
}

}
