/*
 * Implements the AppWindow base. The constructor claims the window's slot in m1().windows.Fenster.
 * showEvent places the window on its first show and announces it through markOpened. closeEvent or
 * the destructor withdraw it through markClosed, which sends closed() at most once per opening.
 * execModal and waitClosed turn nested event loops that closed() or the destructor end, and
 * outliveWait holds back WA_DeleteOnClose while such work runs. The free function centre does the
 * placing shared by showEvent and centreOnChart.
 */
#include "app/ui/AppWindow.h"

#include "app/AppStrings.h"
#include "app/PreferenceX.h"
#include "app/ui/MenuBarModel.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace {

// Centres `window`'s frame on the chart window (when `overChart` and that is
// open) or on the main screen, inside the screen's available area.
void centre(QWidget* window, bool overChart)
{
    // Without a primary screen `available` stays an invalid rectangle, so the clamping below is
    // skipped; with no visible chart either, the window is not moved at all.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QRect area;
    const auto* chart = overChart
        ? qobject_cast<const QWidget*>(m1().windows.Fenster[size_t(WindowSlot::Horoskop)].data())
        : nullptr;
    // A chart window centring itself is never measured against its own frame, so it falls back to
    // the screen.
    if (chart && chart != window && chart->isVisible())
        area = chart->frameGeometry();
    else
        area = available;
    if (!area.isValid())
        return;
    // The size the window shows at: a layout still to be applied may change it.
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // Example: on a 1920-pixel-wide screen a 2000-wide frame centres to left -40, right 1959;
    // moveRight pulls it to right 1919 (left -80), then moveLeft pushes it to left 0, so the left
    // and top edges win.
    if (available.isValid()) {
        // Left and top last: a window larger than the screen keeps its title bar.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    window->move(frame.topLeft());
}

}

AppWindow::AppWindow(int slot, const QString& positionKey, QWidget* parent)
    : QMainWindow(parent)
    , m_slot(slot)
    , m_positionKey(positionKey)
{
    Q_ASSERT(slot >= kNoSlot && slot < WindowSlot::Count);
    setAttribute(Qt::WA_DeleteOnClose);
    // Slot kNoSlot (0) is never stored. m_before remembers the previous holder so that markClosed
    // can hand the slot back if this window is dropped unshown.
    if (m_slot > 0 && m_slot < WindowSlot::Count) {
        m_before = m1().windows.Fenster[size_t(m_slot)];
        m1().windows.Fenster[size_t(m_slot)] = this;
    }
}

AppWindow::~AppWindow()
{
    // Ends an execModal() loop still running on this window.
    if (m_loop)
        m_loop->quit();
    // The window's own parts are half destroyed from here on: they hear no
    // more events, neither of this window's close nor of a child window (a
    // dialog made with this window as its parent) closing as it is deleted.
    QList<QObject*> own = findChildren<QObject*>();
    own << this;
    for (QObject* o : std::as_const(own)) {
        QObject::disconnect(&chartEvents(), nullptr, o, nullptr);
        QObject::disconnect(this, nullptr, o, nullptr);
    }
    // Sends closed() to outside listeners (such as the loops of execModal and waitClosed) for a
    // window destroyed while open; after an accepted close this does nothing, because m_closedSent
    // is already set.
    markClosed();
}

void AppWindow::showMenuBar(MenuBarModel& model)
{
    setMenuBar(model.createMenuBar(this));
}

void AppWindow::paintWindowColour(QWidget* area)
{
    if (!area)
        area = centralWidget();
    if (!area)
        return;
    QPalette p = area->palette();
    // ColorFenster is read as a QRgb; auto-fill is needed for the Window role of the palette to be
    // painted at all.
    p.setColor(QPalette::Window, QColor::fromRgb(QRgb(m1().colors.ColorFenster)));
    area->setAutoFillBackground(true);
    area->setPalette(p);
}

void AppWindow::showEvent(QShowEvent* event)
{
    // Strings and placement are handled on the first show only; a window shown again after hiding
    // keeps its current position.
    if (!m_shownOnce) {
        m_shownOnce = true;
        AppStrings::ReplaceAppStrings(this);
        bool placed = false;
        if (!m_positionKey.isEmpty())
            placed = PreferenceX::Prefs().GetWindowPos(m_positionKey, this);
        // placeWhenNew() is asked only when no position was restored and centring was requested;
        // without setCentredWhenNew it is never called.
        if (!placed && m_centredWhenNew && !placeWhenNew())
            centre(this, m_overChart);
    }
    QMainWindow::showEvent(event);
    // Runs on every show, but markOpened does nothing while the window is already open.
    markOpened();
}

void AppWindow::centreOnChart(QWidget* window)
{
    if (window)
        centre(window, true);
}

void AppWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Only a window that was actually shown saves its geometry.
    if (m_open && !m_positionKey.isEmpty())
        PreferenceX::Prefs().SetWindowPos(m_positionKey, this);
    markClosed();
    // Recorded so that the outermost outliveWait() deletes the window once its work returns.
    if (m_waits > 0)
        m_closedInWait = true;
    if (m_loop)
        m_loop->quit();
}

bool AppWindow::outliveWait(const std::function<void()>& work)
{
    // Nested calls share one counter. Only the outermost saves the delete-on-close attribute and
    // clears it; e.g. two nested calls count 0→1→2 and back, and only the final 1→0 restores the
    // attribute.
    if (m_waits++ == 0) {
        m_deleteAfterWaits = testAttribute(Qt::WA_DeleteOnClose);
        m_closedInWait = false;
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // Also when the work throws (reported by the application, which goes on).
    const auto leave = qScopeGuard([this] {
        if (--m_waits > 0)
            return;
        setAttribute(Qt::WA_DeleteOnClose, m_deleteAfterWaits);
        // Deleted only if it would have been deleted on close, did close during the work and was
        // not shown again; deleteLater leaves the members readable to the caller.
        if (m_deleteAfterWaits && m_closedInWait && !m_open)
            deleteLater();
    });
    work();
    // The value is taken before the scope guard runs, so it reflects the state right after `work`.
    return m_open;
}

void AppWindow::markOpened()
{
    if (m_open)
        return;
    m_open = true;
    m_closedSent = false;
    // Takes the slot back on every opening, since markClosed cleared it at the previous close.
    if (m_slot > 0 && m_slot < WindowSlot::Count)
        m1().windows.Fenster[size_t(m_slot)] = this;
    emit opened();
    if (m_slot != kNoSlot)
        emit chartEvents().windowOpened(m_slot);
}

void AppWindow::markClosed()
{
    // Guards against a second closed() when an accepted close is followed by destruction.
    if (m_closedSent)
        return;
    m_closedSent = true;
    const bool wasOpen = m_open;
    m_open = false;
    // The slot is cleared only while this window still holds it; a later window of the same slot
    // keeps it.
    if (m_slot > 0 && m_slot < WindowSlot::Count && m1().windows.Fenster[size_t(m_slot)] == this) {
        // A window that never showed gives the slot back to the open window
        // it took it from.
        QObject* before = wasOpen ? nullptr : m_before.data();
        const auto* beforeWindow = qobject_cast<const QWidget*>(before);
        const auto* beforeApp = qobject_cast<const AppWindow*>(before);
        // An AppWindow counts as open by isOpen(); any other widget counts as open by its
        // visibility.
        const bool stillOpen = beforeApp ? beforeApp->isOpen() : beforeWindow && beforeWindow->isVisible();
        m1().windows.Fenster[size_t(m_slot)] = stillOpen ? before : nullptr;
    }
    if (wasOpen) {
        emit closed();
        if (m_slot != kNoSlot)
            emit chartEvents().windowClosed(m_slot);
    }
}

int AppWindow::execModal()
{
    // The window may be deleted inside the loop (WA_DeleteOnClose), so the result is captured in
    // the closed() handler, before deletion, and `this` is touched afterwards only through `self`.
    QPointer<AppWindow> self(this);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_loop = &loop;
    int code = 0;
    connect(this, &AppWindow::closed, &loop, [&] {
        if (self)
            code = self->m_result;
    });
    show();
    // A window already closed during show() does not enter the loop.
    if (!m_closedSent)
        loop.exec(QEventLoop::DialogExec);
    if (self) {
        code = m_result;
        m_loop = nullptr;
    }
    return code;
}

void AppWindow::waitClosed()
{
    if (!m_open)
        return;
    // Also sent when the window is destroyed unclosed.
    QEventLoop loop;
    connect(this, &AppWindow::closed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

void AppWindow::done(int result)
{
    // Set before close() so that execModal's closed() handler reads it.
    m_result = result;
    close();
}

void AppWindow::escapePressed()
{
    close();
}

void AppWindow::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad modifier is let through, since keypad Enter carries it; any other modifier
    // leaves the key to the base class.
    if (!m_dialogKeys || event->modifiers() & ~Qt::KeypadModifier) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        escapePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The focused push button goes first; otherwise the first visible, enabled default button
        // among the children is used.
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button || !button->isVisible() || !button->isEnabled()) {
            button = nullptr;
            const auto buttons = findChildren<QPushButton*>();
            for (QPushButton* b : buttons) {
                if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                    button = b;
                    break;
                }
            }
        }
        if (button) {
            button->click();
            return;
        }
        // With no usable button, Return goes on to the base class.
        break;
    }
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}
