#pragma once
// The longest time the event loop did not turn while some work ran: a 10 ms
// timer notes the longest gap between its ticks. For the benchmarks of long
// work; tests never time anything.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class StallMeter {
public:
    StallMeter()
    {
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, sinceLastTick());
            m_gap.restart();
        });
    }

    void start()
    {
        m_longest = 0;
        m_ticker.start();
        m_gap.start();
    }

    // The longest stall since start(), in ms, the gap up to now included.
    double stop()
    {
        m_longest = std::max(m_longest, sinceLastTick());
        m_ticker.stop();
        return m_longest;
    }

private:
    double sinceLastTick() const { return double(m_gap.nsecsElapsed()) / 1e6; }

    QTimer m_ticker;
    QElapsedTimer m_gap;
    double m_longest = 0;
};
