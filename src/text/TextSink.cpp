/*
 * Keeps one process-wide appender in a function-local static; append passes text to it only while
 * one is set.
 */
#include "text/TextSink.h"

namespace TextSink {

namespace {
Appender& current()
{
    static Appender appender;
    return appender;
}
}

void setAppender(Appender appender)
{
    current() = std::move(appender);
}

bool append(const QString& text)
{
    if (!current())
        return false;
    current()(text);
    return true;
}

}
