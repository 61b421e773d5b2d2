#include "app/ui/WindowRegistry.h"

#include "app/ui/AppWindow.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"

#include <QAction>
#include <QCoreApplication>

WindowRegistry::WindowRegistry(QObject* parent)
    : QObject(parent)
{
    connect(&chartEvents(), &ChartEvents::windowOpened, this, [this](int slot) { setMark(slot, true); });
    connect(&chartEvents(), &ChartEvents::windowClosed, this, [this](int slot) { setMark(slot, false); });
}

WindowRegistry::~WindowRegistry() = default;

void WindowRegistry::registerWindow(int slot, Factory factory)
{
    if (factory)
        m_factories.insert(slot, std::move(factory));
    else
        m_factories.remove(slot);
    if (QAction* a = m_actions.value(slot))
        a->setEnabled(isRegistered(slot));
}

bool WindowRegistry::isRegistered(int slot) const
{
    return m_factories.contains(slot);
}

AppWindow* WindowRegistry::find(int slot) const
{
    if (slot <= 0 || slot >= WindowSlot::Count)
        return nullptr;
    return qobject_cast<AppWindow*>(m1().windows.Fenster[size_t(slot)].data());
}

AppWindow* WindowRegistry::open(int slot)
{
    AppWindow* w = find(slot);
    if (!w) {
        const auto it = m_factories.constFind(slot);
        if (it == m_factories.constEnd() || !*it)
            return nullptr;
        w = (*it)();
        if (!w)
            return nullptr;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool WindowRegistry::close(int slot)
{
    AppWindow* w = find(slot);
    if (!w)
        return true;
    QPointer<AppWindow> guard(w);
    if (!w->close())
        return false;
    return !guard || !guard->isOpen();
}

QAction* WindowRegistry::action(int slot)
{
    if (QAction* a = m_actions.value(slot))
        return a;
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("Fenster%1").arg(slot));
    bindAction(slot, a);
    return a;
}

void WindowRegistry::bindAction(int slot, QAction* a)
{
    if (QAction* old = m_actions.value(slot); old && old != a)
        disconnect(old, &QAction::triggered, this, nullptr);
    m_actions.insert(slot, a);
    if (!a)
        return;
    a->setCheckable(true);
    {
        const bool on = find(slot) != nullptr;
        m_marks.insert(slot, on);
        a->setChecked(on);
    }
    a->setEnabled(isRegistered(slot));
    disconnect(a, &QAction::triggered, this, nullptr);
    connect(a, &QAction::triggered, this, [this, slot] { onTriggered(slot); });
}

void WindowRegistry::setCommand(int slot, std::function<void()> command)
{
    if (command)
        m_commands.insert(slot, std::move(command));
    else
        m_commands.remove(slot);
}

void WindowRegistry::setModeMark(int slot, bool on)
{
    setMark(slot, on);
}

void WindowRegistry::setMark(int slot, bool on)
{
    m_marks.insert(slot, on);
    if (QAction* a = m_actions.value(slot))
        a->setChecked(on);
}

void WindowRegistry::onTriggered(int slot)
{
    // QAction has already flipped a checkable mark: it goes back to what the
    // window (or the mode) says once the command has run.
    const QPointer<QAction> a = m_actions.value(slot);
    if (const auto it = m_commands.constFind(slot); it != m_commands.constEnd()) {
        const std::function<void()> command = *it;
        command();
    } else if (AppWindow* w = find(slot); w && w->isOpen()) {
        close(slot);
    } else {
        open(slot);
    }
    if (a)
        a->setChecked(m_marks.value(slot));
}

void WindowRegistry::updateEnabled(bool enableRegistered)
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        QAction* a = it.value();
        if (!a)
            continue;
        if (!isRegistered(it.key()))
            a->setEnabled(false);
        else if (enableRegistered)
            a->setEnabled(true);
    }
}

void WindowRegistry::clear()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        if (QAction* a = it.value())
            disconnect(a, &QAction::triggered, this, nullptr);
    }
    m_factories.clear();
    m_commands.clear();
    m_actions.clear();
    m_marks.clear();
}
