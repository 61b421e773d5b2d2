#pragma once
// How the logic libraries talk to the user without depending on widgets.
// The application installs handlers that show modal message boxes; tests
// install handlers that record the texts and pick an answer.

#include <QString>
#include <QStringList>

#include <functional>

namespace MessageSink {

enum class Kind { Info, Warning, Error };

// Shows a message (the program's "MsgBox"). Without a handler the text goes to
// the debug log.
void show(const QString& text, Kind kind = Kind::Info);

// The answers a question gives without a button being clicked: Return gives
// `onReturn` (the default button), Escape and the box's close button give
// `onClose`. Indices into the buttons. A question whose first answer
// overwrites or deletes stored data names the answer that keeps it here.
struct Keys {
    int onReturn = 0;
    int onClose = 0;
};
// Return and closing both give the answer `index`.
constexpr Keys keep(int index)
{
    return Keys {index, index};
}

// Asks a question with the given buttons; returns the index of the chosen
// button. Without a handler the default button (`keys.onReturn`) is chosen.
int ask(const QString& text, const QStringList& buttons, const QString& explanation = QString(), Keys keys = {});

// True while a message or question waits for the user (its handler runs).
// Timers that write the chart skip their tick then (ChartTimers): the code
// that asked goes on with the chart it asked about.
bool onScreen();

// Counts as a message on screen while it lives: for a window of the program's
// own that the code waits for before it goes on with the chart (the save
// dialog offered before another chart is shown).
class OnScreen {
public:
    OnScreen();
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;
};

using ShowHandler = std::function<void(const QString& text, Kind kind)>;
using AskHandler
    = std::function<int(const QString& text, const QStringList& buttons, const QString& explanation, Keys keys)>;
void setShowHandler(ShowHandler handler);
void setAskHandler(AskHandler handler);

// Installs a recording show-handler and an ask-handler answering `answer`, and
// restores the previous handlers when it goes out of scope. For tests.
class Recorder {
public:
    // Answers that stand for a key instead of a button: the question's
    // Return answer, or its answer to Escape and the close button.
    static constexpr int kReturn = -1;
    static constexpr int kClose = -2;

    explicit Recorder(int answer = 0);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    QStringList shown;
    QStringList asked;
    // Per question asked: its buttons, and the captions Return and closing give.
    QList<QStringList> buttons;
    QStringList onReturn;
    QStringList onClose;
    int answer;

private:
    ShowHandler m_prevShow;
    AskHandler m_prevAsk;
};

}
