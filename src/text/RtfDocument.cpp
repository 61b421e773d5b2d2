/*
 * Keeps styled text as runs, merging text that follows in the same format. A running count of
 * characters lets length() skip a pass over the runs and lets plainText reserve its size.
 */
#include "text/RtfDocument.h"

void RtfDocument::append(const QString& text, const RtfFormat& format)
{
    if (text.isEmpty())
        return;
    if (!m_runs.isEmpty() && m_runs.last().format == format)
        m_runs.last().text += text;
    else
        m_runs.append(RtfRun {text, format});
    m_length += text.size();
}

void RtfDocument::append(QChar c, const RtfFormat& format)
{
    if (!m_runs.isEmpty() && m_runs.last().format == format)
        m_runs.last().text += c;
    else
        m_runs.append(RtfRun {QString(c), format});
    ++m_length;
}

QString RtfDocument::plainText() const
{
    QString text;
    text.reserve(m_length);
    for (const RtfRun& run : m_runs)
        if (!run.format.hidden)
            text += run.text;
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
