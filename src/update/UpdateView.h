#pragma once
// What the update client writes into and reads from the update window: the
// status line, the progress bar, the log, the two buttons, the cancel flag and
// the window's message boxes. The window implements it; tests use a recording
// stand-in.

#include <QString>

#include <functional>

class UpdateView {
public:
    virtual ~UpdateView() = default;

    virtual void setStatus(const QString& text) = 0;
    virtual QString status() const = 0;
    // maximum 0: busy (size unknown).
    virtual void setProgress(int value, int maximum) = 0;
    // Sets the bar to its full value.
    virtual void fillProgress() = 0;
    virtual void appendLog(const QString& row) = 0;
    virtual QString lastLogRow() const = 0;
    virtual void setStartTry(const QString& caption, bool enabled) = 0;
    virtual void setStartTryEnabled(bool enabled) = 0;
    virtual void setStopDone(const QString& caption) = 0;
    virtual void setViewVisible(bool visible) = 0;
    virtual bool isViewVisible() const = 0;
    virtual void closeView() = 0;

    // A message box with one button.
    virtual void message(const QString& text) = 0;
    // A question box: true for OK.
    virtual bool askOkCancel(const QString& text, const QString& title) = 0;

    // The user pressed "Abbruch": set by the window, cleared by each request.
    bool cancel = false;
    // Called by the window right after it set `cancel`: the running attempt
    // stops its transfer at once. Set by the attempt that reaches the window.
    std::function<void()> onCancel;
};
