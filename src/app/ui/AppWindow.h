#pragma once
// The base of every top-level window and dialog of the program. Given its
// registry slot (WindowSlot) and its position key it does what each window
// would otherwise write itself:
//   - registration: m1().windows.Fenster[slot] holds the window from its
//     construction until its close is accepted or it is destroyed (a later
//     window of the same slot takes the slot over, and gives it back to the
//     window still open when it is destroyed unshown); WindowRegistry finds
//     windows there, so there is one instance per slot as long as windows are
//     opened through the registry;
//   - opened(): on the first show, after the saved position is applied and the
//     placeholders ("{AppName}") of every child text are replaced; also
//     chartEvents().windowOpened(slot);
//   - closed(): when a close is accepted (close box, close(), the registry)
//     or, without a close, when the window is destroyed; the position is saved
//     under the key and the slot is cleared; also chartEvents().windowClosed(slot);
//   - the saved position "<positionKey>_LeftTopWidthHeight" (an empty key:
//     none); without a stored entry the window is centred on the main screen's
//     available area when setCentredWhenNew(true) was called, or with
//     setCentredOnChartWhenNew(true) on the chart window while that is open
//     (a window may place itself first: placeWhenNew()); a centred window
//     is kept inside the screen's available area;
//   - WA_DeleteOnClose;
//   - the shared menu bar (showMenuBar) and the window colour (paintWindowColour).
//
// A window of slot kNoSlot (0) has no registry slot: several may be open at
// once (error reports); it is neither in Fenster nor announced in chartEvents().
//
// A subclass that may refuse to close overrides closeEvent, ignores the event
// to refuse, and otherwise calls AppWindow::closeEvent last; when that close
// may ask during the quit it also answers asksBeforeClose() from the same
// state, so the quit asks it before any other window closes.
// Dialogs run modally with execModal(), finished by done(result); with
// setDialogKeys(true) Return presses the focused or the default push button
// and Escape calls escapePressed() (default: close()).
// Sizes of the designs are points of 72 per inch, used as pixels.

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class MenuBarModel;
class QEventLoop;

class AppWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kNoSlot = 0;

    AppWindow(int slot, const QString& positionKey, QWidget* parent = nullptr);
    ~AppWindow() override;

    int slot() const { return m_slot; }
    QString positionKey() const { return m_positionKey; }

    // Shows the window modally and returns the code given to done() (0 when it
    // was closed otherwise). The window is deleted after it closed.
    int execModal();
    // Ends execModal() with `result` and closes the window.
    void done(int result);
    // Turns the event loop until the open window closes (at once when it is
    // not open): waits for a modal window another's code has shown.
    void waitClosed();
    int result() const { return m_result; }

    // True between the first show and the accepted close.
    bool isOpen() const { return m_open; }
    // True when a close now may ask the user first and may be refused
    // (unsaved words): the quit asks such windows before it closes any other.
    virtual bool asksBeforeClose() const { return false; }

    // Runs `work`, which turns the event loop (a reading aside, an engine
    // run), with this window kept in memory: a close meanwhile is carried out
    // (the window hides, closed() is sent), but the window is deleted only
    // once the outermost such work has returned. True when the window is
    // still open afterwards; false means the caller touches nothing more of
    // it than its members (it is deleted later).
    bool outliveWait(const std::function<void()>& work);

    // Moves `window` (any top-level widget: also Qt's own dialogs) so that its
    // frame is centred on the chart window while that is open and visible,
    // else on the main screen's available area, and kept inside that screen
    // area. `window` itself is never taken for the chart window.
    static void centreOnChart(QWidget* window);

signals:
    void opened();
    void closed();

protected:
    // A menu bar of `model`'s shared actions (Menueleiste1(), Menueleiste2()).
    void showMenuBar(MenuBarModel& model);
    // Fills `area` (the central widget when null) with the window colour
    // (ColorFenster of the chart state).
    void paintWindowColour(QWidget* area = nullptr);
    // Without a stored position the window opens centred on the main screen.
    void setCentredWhenNew(bool on) { m_centredWhenNew = on; }
    // Without a stored position the window opens centred on the chart window
    // while that is open, else on the main screen (dialogs of the chart).
    void setCentredOnChartWhenNew(bool on)
    {
        m_centredWhenNew = on;
        m_overChart = on;
    }
    // Called on the first show when no position is stored, before the
    // window is centred: true when the window placed itself (a panel docking
    // beside its list). By default it does not.
    virtual bool placeWhenNew() { return false; }
    // Return and Escape as in a dialog (see above).
    void setDialogKeys(bool on) { m_dialogKeys = on; }
    virtual void escapePressed();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void markOpened();
    void markClosed();

    int m_slot;
    // The window that held the slot before this one took it.
    QPointer<QObject> m_before;
    QString m_positionKey;
    bool m_shownOnce = false;
    bool m_open = false;
    bool m_closedSent = false;
    bool m_centredWhenNew = false;
    bool m_overChart = false;
    bool m_dialogKeys = false;
    int m_result = 0;
    QEventLoop* m_loop = nullptr;
    // outliveWait() calls under way, whether the window is deleted on close
    // outside them, and whether it closed inside them.
    int m_waits = 0;
    bool m_deleteAfterWaits = false;
    bool m_closedInWait = false;
};
