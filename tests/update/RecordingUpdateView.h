/*
 * Implements each UpdateView call by storing into public fields that tests read back: the status
 * both as current value and in order in statuses, progress value and maximum, log rows, button
 * captions and enabled state, visibility and closing. Questions are recorded and answered with
 * answerOk; messages are also passed to onMessage when set, so a test can react in the middle of a
 * run. pressAbbruch plays the cancel button: it sets cancel, shows the cancelled status, relabels
 * both buttons and only then calls onCancel.
 */
#pragma once
// The update window's stand-in for the update client's tests: records what the
// client writes and answers its questions as told.

#include "update/UpdateView.h"

#include <QStringList>

#include <functional>

class RecordingUpdateView : public UpdateView {
public:
    void setStatus(const QString& text) override
    {
        m_status = text;
        statuses << text;
    }
    QString status() const override { return m_status; }
    void setProgress(int value, int maximum) override
    {
        progress = value;
        progressMax = maximum;
    }
    // Sets both to 100, a full bar whatever maximum was set before.
    void fillProgress() override { progress = progressMax = 100; }
    void appendLog(const QString& row) override { log << row; }
    // An empty QString when nothing was logged.
    QString lastLogRow() const override { return log.isEmpty() ? QString() : log.last(); }
    void setStartTry(const QString& caption, bool enabled) override
    {
        startCaption = caption;
        startEnabled = enabled;
    }
    void setStartTryEnabled(bool enabled) override { startEnabled = enabled; }
    void setStopDone(const QString& caption) override { stopCaption = caption; }
    void setViewVisible(bool v) override { visible = v; }
    bool isViewVisible() const override { return visible; }
    void closeView() override { closed = true; }
    void message(const QString& text) override
    {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    bool askOkCancel(const QString& text, const QString& title) override
    {
        // Recorded as "title|text" so one string holds both.
        asked << title + QLatin1Char('|') + text;
        return answerOk;
    }

    // The window's "Abbruch".
    void pressAbbruch()
    {
        cancel = true;
        // Goes through setStatus so the cancelled status also lands in statuses.
        setStatus(QStringLiteral("Vorgang abgebrochen"));
        startCaption = QStringLiteral("Nochmal");
        stopCaption = QStringLiteral("Schließen");
        // Called last, after the view already shows the cancelled state.
        if (onCancel)
            onCancel();
    }

    QStringList statuses;
    QStringList log;
    QStringList messages;
    QStringList asked;
    std::function<void(const QString&)> onMessage;
    bool answerOk = true;
    int progress = 0;
    int progressMax = 100;
    // Initial captions and states of an idle window: Start enabled, Abbruch, visible, not closed.
    QString startCaption = QStringLiteral("Start");
    bool startEnabled = true;
    QString stopCaption = QStringLiteral("Abbruch");
    bool visible = true;
    bool closed = false;

private:
    QString m_status;
};
