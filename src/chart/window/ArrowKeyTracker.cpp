#include "chart/window/ArrowKeyTracker.h"

#include <QCoreApplication>
#include <QKeyEvent>

ArrowKeyTracker::ArrowKeyTracker(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ArrowKeyTracker::~ArrowKeyTracker()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void ArrowKeyTracker::clear()
{
    m_up = false;
    m_down = false;
}

bool ArrowKeyTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event reaches the filter once per object on its way (the focus
        // widget, then its parents); any of them tells the same state.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            break;
        const bool held = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Up)
            m_up = held;
        else if (key->key() == Qt::Key_Down)
            m_down = held;
        break;
    }
    case QEvent::ApplicationDeactivate:
        clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
