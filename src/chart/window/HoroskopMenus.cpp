// The menu commands the chart window answers itself while it is in front.
// Every other item of the main menu bar goes to the application. A handler
// returns true when it handled the command; false passes it on.

#include "app/ui/MenuDispatcher.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"

#include <QPointer>
#include <QToolButton>

void Horoskop::AddMenuHandlers()
{
    const auto bind = [this](const char* name, std::function<bool()> handler) {
        const QString item = QString::fromUtf8(name);
        m_menuOrder << item;
        m_menuHandlers.insert(item.toLower(), std::move(handler));
    };
    // A companion window's command opens its window; nothing while the
    // window is not part of the program.
    const auto open = [this](int slot) {
        return [this, slot] {
            openCompanion(slot);
            return true;
        };
    };
    bind("AblageDrucken", [this] {
        PreviewDrucken();
        return true;
    });
    bind("AppQuit", [] {
        // The application's one quit sequence: windows closed, preferences
        // written, backup offered.
        if (const auto& quit = MenuDispatcher::instance().quitHandler)
            quit();
        return true;
    });
    bind("BearbeitenFensterschließen", [this] {
        close();
        return true;
    });
    bind("AblageSichernInDatei", [this] {
        // The dialog is modal: the chart window redraws once it has closed.
        const QPointer<Horoskop> self(this);
        openCompanion(WindowSlot::SaveHorDialog);
        if (self)
            ZeigeHoroskop();
        return true;
    });
    bind("AblageSichernAlsBild", [] { return false; });
    bind("ExtrasAusloesungen", [this] {
        SelAusl();
        return true;
    });
    bind("ExtrasTransite", [this] {
        SelTrans();
        return true;
    });
    bind("ExtrasInfoFenster", [this] {
        SelInfo();
        return true;
    });
    bind("ExtrasKommentar", [this] {
        SelKomm();
        return true;
    });
    bind("ExtrasSeptar", open(WindowSlot::Septar));
    bind("ExtrasTransitpunkte", open(WindowSlot::Transitpunkte1));
    bind("ExtrasHoroskopDaten", open(WindowSlot::HorDaten));
    bind("ExtrasVerbund", [this] {
        SelVerb1();
        return true;
    });
    // The AAF export is the application's command: passed on.
    bind("AblageAAFsichern", [] { return false; });
    bind("ExtrasPlMC", open(WindowSlot::Pl2MC));
    bind("ExtrasHsVergleich", [this] {
        SelHsV();
        return true;
    });
    bind("ExtrasAequ", open(WindowSlot::Aequinox));
    bind("ExtrasKorrektur", [this] {
        // No time step while a transit overlay is shown.
        if (!m_BBTrans->isChecked())
            openCompanion(WindowSlot::Stepping1);
        return true;
    });
    bind("ExtrasShowHSer", [this] {
        SelShowHaeuser();
        return true;
    });
    bind("alsBild1fach", [this] { return SaveToJpg1(1.0); });
    bind("alsBild2fach", [this] { return SaveToJpg1(2.0); });
    bind("alsBild4fach", [this] { return SaveToJpg1(4.0); });
    bind("alsBild8fach", [this] { return SaveToJpg1(8.0); });
}

QStringList Horoskop::menuHandlerNames() const
{
    return m_menuOrder;
}

bool Horoskop::handlesMenuAction(const QString& itemName) const
{
    return m_menuHandlers.contains(itemName.toLower());
}

bool Horoskop::menuAction(const QString& itemName)
{
    const auto it = m_menuHandlers.constFind(itemName.toLower());
    if (it == m_menuHandlers.constEnd())
        return false;
    // A copy: the handler may close and delete this window.
    const std::function<bool()> handler = it.value();
    return handler();
}
