#pragma once
// "Beenden" (its key, Ctrl+Q) pressed in the program's progress window as the
// user presses it: the key goes into the window system's queue, so that it
// reaches the window only once the program's event loop takes input again (a
// wait that holds input back keeps it queued), and goes where such a key
// goes then. The key is pressed in the first progress window that shows with
// `line` (its title or one of its lines; none: the test presses it with
// press()); `received` runs when the window receives the key, `handled` right
// after its handling has ended. holdTheWork() keeps the work the key is to
// meet under way until then.
// Needs Qt's platform interface (Qt6::GuiPrivate) and the real progress
// window (DbUi::install).

#include "core/LongWork.h"

#include <qpa/qwindowsysteminterface.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <functional>
#include <utility>

class QuitKey : public QObject {
public:
    QuitKey(QString line, std::function<void()> received, std::function<void()> handled)
        : m_line(std::move(line))
        , m_received(std::move(received))
        , m_handled(std::move(handled))
    {
        qApp->installEventFilter(this);
    }
    ~QuitKey() override { qApp->removeEventFilter(this); }
    QuitKey(const QuitKey&) = delete;
    QuitKey& operator=(const QuitKey&) = delete;

    bool pressed() const { return m_pressed; }

    // What the window shows: its title and its lines.
    static QStringList linesOf(const QWidget* window)
    {
        QStringList lines {window->windowTitle()};
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        for (const QLabel* label : labels)
            lines << label->text();
        return lines;
    }

    void press(QWidget* window)
    {
        m_pressed = true;
        QWindow* handle = window->windowHandle();
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, type, Qt::Key_Q, Qt::ControlModifier);
        }
    }

    // For a hook on the thread of the work (a file layer's): the first time
    // it is called off the window's thread, the windows of the waits due by
    // then show (LongWork::passDelay, the delay held), and the work waits
    // there until the key's handling has ended.
    void holdTheWork()
    {
        if (QThread::currentThread() == qApp->thread() || m_held.exchange(true))
            return;
        QMetaObject::invokeMethod(
            qApp, [] { LongWork::passDelay(); }, Qt::BlockingQueuedConnection);
        while (!m_keyHandled)
            QThread::msleep(1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !window->inherits("ProgressAnzeige1"))
            return false;
        const QEvent::Type type = event->type();
        if (!m_pressed && !m_line.isEmpty() && (type == QEvent::Show || type == QEvent::WindowTitleChange)
            && window->windowHandle() && linesOf(window).contains(m_line)) {
            press(window);
        } else if (type == QEvent::KeyPress && m_pressed && !m_receivedOnce) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier) {
                m_receivedOnce = true;
                if (m_received)
                    m_received();
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_handled)
                            m_handled();
                        m_keyHandled = true;
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    QString m_line;
    std::function<void()> m_received;
    std::function<void()> m_handled;
    bool m_pressed = false;
    bool m_receivedOnce = false;
    std::atomic<bool> m_held {false};
    std::atomic<bool> m_keyHandled {false};
};
