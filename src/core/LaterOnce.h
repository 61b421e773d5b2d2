#pragma once
// A call made at the next turn of the event loop, once however often it was
// asked for before then (several changes told at once are handled once), and
// never after its owner is gone. Held as a member of the owner.

#include <QObject>

#include <functional>

class LaterOnce {
public:
    LaterOnce(QObject* owner, std::function<void()> call);
    LaterOnce(const LaterOnce&) = delete;
    LaterOnce& operator=(const LaterOnce&) = delete;

    void request();

private:
    QObject* m_owner;
    std::function<void()> m_call;
    bool m_pending = false;
};
