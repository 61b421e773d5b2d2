#pragma once
// The transits engine in pieces, in plain C++ on the Swiss Ephemeris library
// (the program starts as fast as the library's own command-line tool):
//   TransitsArguments  reads the command words into a TransitsRequest
//   SweEphemeris       the Swiss Ephemeris library: data folder, method, body
//                      positions, counted
//   TransitSearch      transits, body over degree and speed searches
//   EclipseSearch      lunar and solar eclipses
//   TransitsReply      the reply texts (dates, numbers, header, event lines)
//   TransitsProgram    the whole program as a function: words in, stdout,
//                      stderr and exit code out
// All texts are UTF-8 in fixed forms, whatever the locale. For callers built
// with Qt (the tests) the headers add the same functions in Qt types.

#include <optional>
#include <string>
#include <vector>

// A calendar date as typed, with its calendar.
struct EngineDate {
    int day = 1;
    int month = 1;
    int year = 2000; // astronomical: 0 = 1 BC
    enum class Calendar { Auto, Julian, Gregorian } calendar = Calendar::Auto; // Auto: Julian up to 4.10.1582
};

struct TransitsRequest {
    enum class Kind { Transit, LunarEclipses, SolarEclipses };
    enum class Method { Swiss, Moshier, Jpl };

    Kind kind = Kind::Transit;
    std::vector<std::string> words; // the command words as given, for line 0 of the reply

    // Searches. Bodies are Swiss Ephemeris numbers: 0-9 Sun..Pluto, 10 mean
    // node, 11 true node, 12 mean apogee, 13 osculating apogee; -1 none.
    int bodyA = -1;
    int bodyB = -1;
    bool speed = false; // -s: x is a speed in degrees per day
    std::optional<double> x; // -lon as typed (degrees, or degrees per day)
    std::optional<EngineDate> start; // -b
    std::optional<EngineDate> end; // -B
    double utHours = 0; // -ut, of the start and of the end date
    int count = 0; // -N; 0: not given
    bool backwards = false; // -r
    std::string columns = "dt"; // -f: of n, d, t, p
    bool columnsGiven = false; // an -f word was there
    bool noHeader = false; // -head

    // Ephemeris data: -edir, -eswe, -emos, -ejpl.
    std::optional<std::string> folder;
    Method method = Method::Swiss;
    std::string jplFile;

    // Eclipses: -lunecl / -solecl, one kind, -bwd, -n.
    std::string eclipseKind; // "total", "partial", ...; empty: every kind
    int eclipseCount = 1;
    bool eclipseBackwards = false;
};
