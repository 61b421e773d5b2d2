#pragma once
// The update window: starts an update attempt, shows its status line,
// progress and log (folded in and out by the triangle), cancels it and closes.
// A floating tool window of fixed size, centred on the main screen; it keeps
// no position and holds no reference to the attempt, which reaches it through
// the window registry at each step.

#include "app/ui/AppWindow.h"
#include "update/UpdateView.h"

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

class updateWin : public AppWindow, public UpdateView {
    Q_OBJECT
public:
    // `startAttempt` makes and starts a new attempt (the "Start" button).
    explicit updateWin(std::function<void()> startAttempt, QWidget* parent = nullptr);

    static constexpr int kWidth = 337;
    static constexpr int kHeight = 116;
    static constexpr int kHeightWithLog = 240;

    // UpdateView
    void setStatus(const QString& text) override;
    QString status() const override;
    void setProgress(int value, int maximum) override;
    void fillProgress() override;
    void appendLog(const QString& row) override;
    QString lastLogRow() const override;
    void setStartTry(const QString& caption, bool enabled) override;
    void setStartTryEnabled(bool enabled) override;
    void setStopDone(const QString& caption) override;
    void setViewVisible(bool visible) override;
    bool isViewVisible() const override;
    void closeView() override;
    void message(const QString& text) override;
    bool askOkCancel(const QString& text, const QString& title) override;

    void startTry_Action();
    void stopDone_Action();
    void DisclosureTriangle1_Action();

protected:
    void escapePressed() override;

private:
    std::function<void()> m_startAttempt;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_startTry = nullptr;
    QPushButton* m_stopDone = nullptr;
    QToolButton* m_triangle = nullptr;
    QListWidget* m_log = nullptr;
};
