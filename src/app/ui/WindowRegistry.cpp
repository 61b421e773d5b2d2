/*
 * A slot-keyed factory table and a list of action bindings meet here: open, close and toggle look
 * the window up in the window table m1().windows.Fenster and fall back to the slot's factory,
 * while the check marks of Mark::Window bindings change only through the window events from
 * chartEvents(). registerWindow, bindAction and updateEnabled keep each binding's enabling in step
 * with whether its slot has a factory. Bindings hold QPointers, so an action destroyed elsewhere
 * is skipped, and only actions the registry made itself are deleted by clear().
 */
#include "app/ui/WindowRegistry.h"

#include "app/ui/AppWindow.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"

#include <QAction>
#include <QWidget>

WindowRegistry::WindowRegistry(QObject* parent)
    : QObject(parent)
{
    // These two connections are the only place that sets a Mark::Window check, so the mark follows
    // the window's real state rather than the click.
    connect(&chartEvents(), &ChartEvents::windowOpened, this, [this](int slot) { setWindowMark(slot, true); });
    connect(&chartEvents(), &ChartEvents::windowClosed, this, [this](int slot) { setWindowMark(slot, false); });
}

WindowRegistry::~WindowRegistry()
{
    clear();
}

void WindowRegistry::registerWindow(int slot, Factory factory)
{
    // Registering a slot again replaces its factory; afterwards every action bound to the slot is
    // enabled or disabled to match.
    if (factory)
        m_factories.insert(slot, std::move(factory));
    else
        m_factories.remove(slot);
    for (const Binding& b : std::as_const(m_bindings)) {
        if (b.slot == slot && b.action)
            b.action->setEnabled(isRegistered(slot));
    }
}

bool WindowRegistry::isRegistered(int slot) const
{
    return m_factories.contains(slot);
}

AppWindow* WindowRegistry::find(int slot) const
{
    // Slot 0 and slots at or past Count have no table entry, so find(0) gives nullptr without
    // indexing.
    if (slot <= 0 || slot >= WindowSlot::Count)
        return nullptr;
    // A widget in the slot that is not an AppWindow casts to nullptr here, so find() reports no
    // window for it.
    return qobject_cast<AppWindow*>(m1().windows.Fenster[size_t(slot)].data());
}

AppWindow* WindowRegistry::open(int slot)
{
    AppWindow* w = find(slot);
    if (!w) {
        const auto it = m_factories.constFind(slot);
        if (it == m_factories.constEnd())
            return nullptr;
        // A copy: the factory may register windows itself.
        const Factory make = *it;
        w = make();
        if (!w)
            return nullptr;
    }
    // show() can run code that destroys the window; the guard turns that into a nullptr result
    // instead of a dangling pointer.
    QPointer<AppWindow> guard(w);
    w->show();
    if (!guard)
        return nullptr;
    w->raise();
    w->activateWindow();
    return w;
}

bool WindowRegistry::close(int slot)
{
    if (slot <= 0 || slot >= WindowSlot::Count)
        return true;
    // Any window in the slot, also one not (yet) built on AppWindow.
    QPointer<QWidget> w = qobject_cast<QWidget*>(m1().windows.Fenster[size_t(slot)].data());
    if (!w)
        return true;
    w->close();
    // close() may have deleted the widget, which empties the QPointer; a deleted window counts as
    // closed.
    if (!w)
        return true;
    // An AppWindow decides through isOpen(), so a close that it refused shows as false.
    if (const auto* aw = qobject_cast<const AppWindow*>(w.data()))
        return !aw->isOpen();
    // For any other widget, closed means it has left its slot or is hidden.
    return m1().windows.Fenster[size_t(slot)] != w.data() || !w->isVisible();
}

void WindowRegistry::toggle(int slot)
{
    // A window that exists but is not open is opened again rather than closed.
    if (AppWindow* w = find(slot); w && w->isOpen())
        close(slot);
    else
        open(slot);
}

QAction* WindowRegistry::action(int slot)
{
    for (const Binding& b : std::as_const(m_bindings)) {
        // Only a Mark::Window binding can serve as the shared action; a Mode or None item bound to
        // the slot leads to a registry-owned action being made.
        if (b.slot == slot && b.mark == Mark::Window && b.action)
            return b.action;
    }
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("Fenster%1").arg(slot));
    bindAction(slot, a);
    // bindAction has just appended this binding, so last() is it; the own flag lets clear() delete
    // it.
    m_bindings.last().own = true;
    // The registry's own action runs the command itself. As with the menu
    // items, the click's own flip is taken back: the window events set the mark.
    connect(a, &QAction::triggered, this, [this, slot, a](bool checked) {
        a->setChecked(!checked);
        toggle(slot);
    });
    return a;
}

void WindowRegistry::bindAction(int slot, QAction* a, Mark mark)
{
    if (!a)
        return;
    // Drops the action's earlier binding, which is how binding again moves it, and prunes bindings
    // whose action has been destroyed.
    m_bindings.removeIf([a](const Binding& b) { return !b.action || b.action == a; });
    m_bindings.append(Binding {a, slot, mark, false});
    if (mark != Mark::None) {
        a->setCheckable(true);
        if (mark == Mark::Window)
            a->setChecked(find(slot) && find(slot)->isOpen());
    }
    a->setEnabled(isRegistered(slot));
}

void WindowRegistry::setModeMark(int slot, bool on)
{
    for (const Binding& b : std::as_const(m_bindings)) {
        if (b.slot == slot && b.mark == Mark::Mode && b.action)
            b.action->setChecked(on);
    }
}

void WindowRegistry::setWindowMark(int slot, bool on)
{
    for (const Binding& b : std::as_const(m_bindings)) {
        if (b.slot == slot && b.mark == Mark::Window && b.action)
            b.action->setChecked(on);
    }
}

void WindowRegistry::updateEnabled()
{
    for (const Binding& b : std::as_const(m_bindings)) {
        // This only disables; enabling is left to registerWindow, bindAction and the menu update
        // that runs before it.
        if (b.action && !isRegistered(b.slot))
            b.action->setEnabled(false);
    }
}

void WindowRegistry::clear()
{
    for (const Binding& b : std::as_const(m_bindings)) {
        // Menu items bound from outside belong to their menus and are only forgotten, not deleted.
        if (b.own && b.action)
            delete b.action.data();
    }
    m_bindings.clear();
    m_factories.clear();
}
