#pragma once
// Where lists that other parts of the program write for the user (the transit
// search's result list) go: the text window library installs an appender that
// adds the text at the end of the newest text-file window, opening one when
// none is open. Without an appender nothing is shown.

#include <QString>

#include <functional>

namespace TextSink {

using Appender = std::function<void(const QString& text)>;

// An empty appender removes it.
void setAppender(Appender appender);
// True when an appender took the text.
bool append(const QString& text);

}
