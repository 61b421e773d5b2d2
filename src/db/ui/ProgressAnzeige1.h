#pragma once
// The small floating window that a long database task shows while it works
// through the records of a table. Each task gets a new window through the
// ProgressReporter factory (installAsProgressDisplay, run by DbUi::install);
// "Abbruch", a mouse press on it, Escape or the close box asks the task to stop
// and closes the window. The task keeps running safely after the window is
// gone. The same window shows a wait of the window's thread that lasts longer
// than a second (LongWork::Wait: an engine run, a big file), whose "Abbruch"
// stops the work; while the work finishes the window stays, saying so.
// "Beenden" (its key) pressed in the window stops the work as "Abbruch" does
// and quits once the work and the command around it have ended, as the chart
// window's "Beenden" would then (App::quitOnceAtRest). Registry slot
// ProgressAnzeige1, position key "ProgressAnzeige".

#include "app/ui/AppWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressAnzeige1 : public AppWindow {
    Q_OBJECT

public:
    explicit ProgressAnzeige1(QWidget* parent = nullptr);

    // The line saying what is being done, the record being worked on ("0")
    // and the total ("von  12"); the controls are found by their names
    // (DesignForm::of(window)).
    void setInfo(const QString& text);
    void setFrom(const QString& text);
    void setTo(const QString& text);
    // The bar over the records: its maximum (0: a bar that runs) and value.
    void setMaximum(int maximum);
    int maximum() const;
    void setValue(int value);
    // A wait without records: the counter and its captions hidden.
    void hideCounter();
    // The counter and the bar painted at once (the task keeps the event loop).
    void repaintProgress();

    // True once "Abbruch" was chosen.
    bool abortRequested() const { return m_aborted; }
    // A window that stays after "Abbruch" until its owner closes it (the
    // close box and Escape then only ask for the stop; the quit's close of
    // the windows stops the work and closes it).
    void setStaysOnAbort(bool stays) { m_staysOnAbort = stays; }
    // The work was told to stop and still runs: the line says so, "Abbruch"
    // is greyed.
    void showFinishing(const QString& text);
    // The window goes on to other work: its title and line, "Abbruch" offered again.
    void restart(const QString& title, const QString& text);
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestAbort();

    QLabel* m_InfoTxt = nullptr;
    QLabel* m_ProgVon = nullptr;
    QLabel* m_ProgBis = nullptr;
    QProgressBar* m_ProgressBar2 = nullptr;
    QPushButton* m_PushButton1 = nullptr;

    bool m_aborted = false;
    bool m_finishing = false;
    bool m_staysOnAbort = false;
};
