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

// Asks a question with the given buttons (first = default); returns the index of
// the chosen button. Without a handler the default button (0) is chosen.
int ask(const QString& text, const QStringList& buttons, const QString& explanation = QString());

using ShowHandler = std::function<void(const QString& text, Kind kind)>;
using AskHandler = std::function<int(const QString& text, const QStringList& buttons, const QString& explanation)>;
void setShowHandler(ShowHandler handler);
void setAskHandler(AskHandler handler);

// Installs a recording show-handler and an ask-handler answering `answer`, and
// restores the previous handlers when it goes out of scope. For tests.
class Recorder {
public:
    explicit Recorder(int answer = 0);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    QStringList shown;
    QStringList asked;
    int answer;

private:
    ShowHandler m_prevShow;
    AskHandler m_prevAsk;
};

}
