#pragma once
// The small floating window that a long database task shows while it works
// through the records of a table. Each task gets a new window through the
// ProgressReporter factory (installAsProgressDisplay, run by DbUi::install);
// "Abbruch", a mouse press on it, Escape or the close box asks the task to stop
// and closes the window. The task keeps running safely after the window is
// gone. The same window shows a wait of the window's thread that lasts longer
// than a second (LongWork::Wait: an engine run, a big file), whose "Abbruch"
// stops the work at once. Registry slot ProgressAnzeige1, position key
// "ProgressAnzeige".

#include "app/ui/AppWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressAnzeige1 : public AppWindow {
    Q_OBJECT

public:
    explicit ProgressAnzeige1(QWidget* parent = nullptr);

    QLabel* AnzahlRecs = nullptr;
    QLabel* ProgVon = nullptr;
    QLabel* ProgBis = nullptr;
    QLabel* InfoTxt = nullptr;
    QLabel* Tabelle = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* PushButton1 = nullptr;

    // True once "Abbruch" was chosen.
    bool abortRequested() const { return m_aborted; }
    // Closes the window at the end of the task (not an abort).
    void finish();

    // Makes every long database task, and every long wait, show a new window
    // of this kind.
    static void installAsProgressDisplay();

signals:
    void abgebrochen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestAbort();

    bool m_aborted = false;
    bool m_finishing = false;
};
