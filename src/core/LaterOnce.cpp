#include "core/LaterOnce.h"

#include <QTimer>

LaterOnce::LaterOnce(QObject* owner, std::function<void()> call)
    : m_owner(owner)
    , m_call(std::move(call))
{
}

void LaterOnce::request()
{
    if (m_pending)
        return;
    m_pending = true;
    // Bound to the owner: dropped when it is deleted first.
    QTimer::singleShot(0, m_owner, [this] {
        m_pending = false;
        m_call();
    });
}
