#pragma once
// Calls into a test's hooks from threads of the code under test (a file
// layer's read, a statement's trace): a call goes on only while the gate is
// open, and end() closes it and waits for the calls under way, so that no
// hook runs after the test object that holds it has gone.

#include <atomic>
#include <condition_variable>
#include <mutex>

class CallGate {
public:
    // True when the call may go on: leave() once it is done. False once ended.
    bool enter()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (m_ended)
            return false;
        ++m_underWay;
        return true;
    }
    void leave()
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        --m_underWay;
        m_callEnded.notify_all();
    }
    // Lets no call in any more and waits for those under way.
    void end()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_ended = true;
        m_callEnded.wait(hold, [this] { return m_underWay == 0; });
    }
    bool ended() const { return m_ended; }

private:
    std::mutex m_lock;
    std::condition_variable m_callEnded;
    int m_underWay = 0;
    std::atomic<bool> m_ended {false};
};
