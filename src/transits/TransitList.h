#pragma once
// The result list of a transit search: the engines' reply turned into German
// header lines and one row per found moment, ready to be appended to the text
// window. Plain text functions; nothing global is read.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace TransitList {

// What the list takes from the search window besides the reply.
struct Context {
    int mode = 0; // search mode 0..6
    QString listHead; // "verwendete Ephemeride: " + name of the ephemeris in use
    bool endDateSent = false; // the reply carries an end-date line
    int bodyBRow = 0; // row of the body B list (constellation header)
    QString angle; // angle text as the run left it
    QString rdxObj; // row text last chosen as the reference in mode 1
};

// The text of the list head for an ephemeris name.
QString listHead(const QString& ephemerisName);

// Fields of a reply line: the pieces between runs of two or more blanks, then
// one empty field.
QStringList FillTdArray(const QString& line);

// The zodiac text of a longitude in degrees: "09º51'24.7\" Was".
QString zodiacText(double longitude);

// The whole list for a reply (the engine's output as it came, line feeds
// between its lines), ending with the closing empty line; a reply without a
// found moment gets the line noEventText() under its header. Empty when a line
// or field the list needs is not in the reply.
std::optional<QString> build(const QString& reply, const Context& context);

// Asked by build() every kLinesPerStopCheck lines of the reply, on the thread
// that makes the list; true: give up.
using StopCheck = std::function<bool()>;
inline constexpr int kLinesPerStopCheck = 500;

// build() that gives up once `stopped` says so: empty then, with nothing more
// of the list made after that answer.
std::optional<QString> build(const QString& reply, const Context& context, const StopCheck& stopped);

// build() on a thread of its own while this thread turns its event loop
// (LongWork::Wait): the windows keep painting while a list of a hundred
// thousand rows is made, input waits, and past a second a progress window
// offers "Abbruch", which stops the making within kLinesPerStopCheck lines;
// the list is then dropped (`cancelled` set, when given). The chart state the list's texts are read from cannot change
// meanwhile: the thread ends before this returns. Without an event loop the
// list is made here.
std::optional<QString> buildTurningEventLoop(const QString& reply, const Context& context, bool* cancelled = nullptr);

// "Kein Ereignis gefunden."
QString noEventText();

// Shown when the reply cannot be read as a list.
QString unreadableReplyText();

}
