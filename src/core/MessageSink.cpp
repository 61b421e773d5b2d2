/*
 * Messages and questions reach the user through two handlers kept in function-local statics.
 * show() and ask() call the installed handler, or write the text to the debug log when there is
 * none (ask() then returns the Return answer). While a handler runs, a guard object raises a
 * counter that onScreen() reads. Recorder puts recording handlers in place and restores the ones
 * it found when it is destroyed.
 */
#include "core/MessageSink.h"

#include <QDebug>

namespace MessageSink {
namespace {
ShowHandler& showHandler()
{
    static ShowHandler h;
    return h;
}
AskHandler& askHandler()
{
    static AskHandler h;
    return h;
}
// A count rather than a flag, so a box opened from inside another box's handler leaves onScreen()
// true until the outer box closes too.
int& depth()
{
    static int d = 0;
    return d;
}
// Counts a box on screen for the handler's run.
struct OnScreen {
    OnScreen() { ++depth(); }
    ~OnScreen() { --depth(); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;
};
}

bool onScreen()
{
    return depth() > 0;
}

void show(const QString& text, Kind kind)
{
    if (showHandler()) {
        const OnScreen box;
        showHandler()(text, kind);
    } else {
        qInfo().noquote() << text;
    }
}

int ask(const QString& text, const QStringList& buttons, const QString& explanation, Keys keys)
{
    if (askHandler()) {
        const OnScreen box;
        return askHandler()(text, buttons, explanation, keys);
    }
    qInfo().noquote() << text << buttons;
    // For example, Keys {2, 1} answers 2 here.
    return keys.onReturn;
}

void setShowHandler(ShowHandler handler)
{
    showHandler() = std::move(handler);
}

void setAskHandler(AskHandler handler)
{
    askHandler() = std::move(handler);
}

Recorder::Recorder(int answer_)
    : answer(answer_)
    , m_prevShow(showHandler())
    , m_prevAsk(askHandler())
{
    setShowHandler([this](const QString& text, Kind) { shown << text; });
    setAskHandler([this](const QString& text, const QStringList& b, const QString&, Keys keys) {
        asked << text;
        buttons << b;
        // QStringList::value gives an empty caption for an index outside the buttons, so an
        // out-of-range key index is recorded as "".
        onReturn << b.value(keys.onReturn);
        onClose << b.value(keys.onClose);
        // kReturn and kClose are turned into the question's own key answers; any other answer is
        // returned as given, even when no button has that index.
        if (answer == kReturn)
            return keys.onReturn;
        if (answer == kClose)
            return keys.onClose;
        return answer;
    });
}

Recorder::~Recorder()
{
    // Each Recorder restores what it found at construction, so nested recorders undo correctly
    // only when they are destroyed in reverse order, as stack objects are.
    showHandler() = m_prevShow;
    askHandler() = m_prevAsk;
}

}
