/*
 * Keeps a table from names to QPointer-held actions in one function-static registry, which is
 * created on first use. Windows enable fixed sets of names through it, and names with no live
 * action are skipped, so enabling a set never fails.
 */
#include "core/ui/MenuRegistry.h"

#include <QAction>

MenuRegistry& MenuRegistry::instance()
{
    static MenuRegistry registry;
    return registry;
}

void MenuRegistry::add(const QString& name, QAction* action)
{
    if (!action) {
        remove(name);
        return;
    }
    // insert replaces an existing entry of the same name.
    m_actions.insert(name, QPointer<QAction>(action));
}

void MenuRegistry::remove(const QString& name)
{
    m_actions.remove(name);
}

void MenuRegistry::clear()
{
    m_actions.clear();
}

QAction* MenuRegistry::action(const QString& name) const
{
    const auto it = m_actions.constFind(name);
    // An entry whose action was deleted stays in the table, and data() then gives nullptr.
    return it == m_actions.constEnd() ? nullptr : it.value().data();
}

QStringList MenuRegistry::names() const
{
    QStringList result;
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        // Entries of deleted actions are left out, so the sorted list holds only live names.
        if (it.value())
            result << it.key();
    }
    result.sort();
    return result;
}

int MenuRegistry::enable(const QStringList& names) const
{
    int found = 0;
    for (const QString& name : names) {
        if (QAction* a = action(name)) {
            a->setEnabled(true);
            // A name listed twice is counted twice.
            ++found;
        }
    }
    return found;
}

QStringList ablageMenuItems()
{
    return {QStringLiteral("AblageNeuesHoroskop"), QStringLiteral("AblageSucheHoroskop"),
        QStringLiteral("AblageSucheSpezial"), QStringLiteral("AblageSichernInDatei"),
        QStringLiteral("AblageSichernAlsBild"), QStringLiteral("AblageSeitenformat"), QStringLiteral("AblageDrucken"),
        QStringLiteral("AppQuit"), QStringLiteral("ExtrasShowHoroskop"), QStringLiteral("ExtrasACUhr"),
        QStringLiteral("ExtrasTextFenster")};
}

QStringList allMenu1Items()
{
    return {QStringLiteral("ExtrasShowHoroskop"), QStringLiteral("ExtrasACUhr"), QStringLiteral("ExtrasAusloesungen"),
        QStringLiteral("ExtrasEphemeride"), QStringLiteral("ExtrasSeptar"), QStringLiteral("ExtrasTransite"),
        QStringLiteral("ExtrasTransitpunkte"), QStringLiteral("ExtrasVerbund"), QStringLiteral("ExtrasHoroskopDaten"),
        QStringLiteral("ExtrasInfoFenster"), QStringLiteral("ExtrasKommentar"), QStringLiteral("ExtrasTextFenster"),
        QStringLiteral("ExtrasAequ"), QStringLiteral("ExtrasPlMC")};
}

void AblageMenuEnable(const MenuRegistry& registry)
{
    // The count that enable returns is not used here.
    registry.enable(ablageMenuItems());
}

void EnableAllMenu1(const MenuRegistry& registry)
{
    registry.enable(allMenu1Items());
}
