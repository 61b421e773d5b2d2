#pragma once
// A recording stand-in for the progress window of waits (LongWork::Display):
// each window made, the texts it showed (its first and those a chain of waits
// passed on to it), its finishing lines and the windows open now. Read by
// work on other threads too. "Abbruch" can be pressed through abortNow, or
// as soon as a window shows.

#include "core/LongWork.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

struct ProgressWindowLog {
    std::atomic<int> made {0};
    std::atomic<int> open {0};
    std::atomic<int> finishing {0};
    QStringList texts;
    // The last line a window said while its work finished (finishing counts
    // them, for other threads to wait on).
    QString finishingLine;
    LongWork::AbortCallback abortNow;
    bool abortOnShow = false;

    // Makes every wait's window a recorded one, until the factory is reset.
    void install()
    {
        LongWork::setDisplayFactory([this](const QString&, const QString& info, LongWork::AbortCallback abort) {
            texts << info;
            abortNow = std::move(abort);
            if (abortOnShow)
                QTimer::singleShot(0, QCoreApplication::instance(), abortNow);
            return std::make_unique<Window>(*this);
        });
    }

private:
    class Window : public LongWork::Display {
    public:
        explicit Window(ProgressWindowLog& log)
            : m_log(log)
        {
            ++m_log.made;
            ++m_log.open;
        }
        ~Window() override { --m_log.open; }
        void setProgress(int, int) override { }
        void setText(const QString&, const QString& info) override { m_log.texts << info; }
        void setFinishing(const QString& text) override
        {
            m_log.finishingLine = text;
            ++m_log.finishing;
        }

    private:
        ProgressWindowLog& m_log;
    };
};
