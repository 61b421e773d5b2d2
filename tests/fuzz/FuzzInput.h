#pragma once
// Helpers shared by the fuzz targets of the chart road: the input bytes as
// text lines, and a failed property that stops the run.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzInput {

// The bytes as UTF-8 text, split at line feeds; missing lines are empty.
inline QStringList lines(const uint8_t* data, size_t size, int count)
{
    QStringList l = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    while (l.size() < count)
        l.append(QString());
    return l;
}

[[noreturn]] inline void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, qPrintable(detail));
    std::abort();
}

}
