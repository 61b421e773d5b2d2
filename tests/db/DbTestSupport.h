#pragma once
// Shared pieces of the database tests: a progress reporter that records what a
// task shows and can press "Abbruch" at a given record, and small helpers.

#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

struct ProgressLog {
    QStringList titles;
    QStringList infos;
    QList<int> maxima;
    QStringList tos;
    int opened = 0;
    int closed = 0;
    int polls = 0;
    // Abort when polled for the n-th time (1-based); 0 never.
    int abortAtPoll = 0;
};

class RecordingProgress final : public ProgressReporter {
public:
    explicit RecordingProgress(ProgressLog& log)
        : m_log(log)
    {
        ++m_log.opened;
    }
    void setTitle(const QString& t) override { m_log.titles << t; }
    void setInfo(const QString& t) override { m_log.infos << t; }
    void setMaximum(int m) override { m_log.maxima << m; }
    void setValue(int) override { }
    void setFrom(const QString&) override { }
    void setTo(const QString& t) override { m_log.tos << t; }
    void refresh() override { }
    bool abortRequested() override
    {
        ++m_log.polls;
        return m_log.abortAtPoll > 0 && m_log.polls >= m_log.abortAtPoll;
    }
    void close() override { ++m_log.closed; }

private:
    ProgressLog& m_log;
};

// Installs RecordingProgress for the lifetime of the object.
class ProgressCapture {
public:
    ProgressCapture()
    {
        Progress::setFactory([this] { return std::make_unique<RecordingProgress>(log); });
    }
    ~ProgressCapture() { Progress::setFactory({}); }
    ProgressCapture(const ProgressCapture&) = delete;
    ProgressCapture& operator=(const ProgressCapture&) = delete;
    ProgressLog log;
};

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// All rows of a query, each as its column texts joined by "|".
inline QStringList rows(SqlConnection& db, const QString& sql)
{
    QStringList out;
    SqlStatement st = db.prepare(sql);
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QString scalar(SqlConnection& db, const QString& sql)
{
    SqlStatement st = db.prepare(sql);
    return st.next() ? st.text(0) : QString();
}
