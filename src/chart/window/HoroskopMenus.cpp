// The menu commands the chart window answers itself while it is in front.
// Every other item of the main menu bar goes to the application. A handler
// returns true when it handled the command; false passes it on.

#include "app/ui/MenuDispatcher.h"
#include "chart/window/Horoskop.h"

#include <QToolButton>

namespace {

bool run(const std::function<void()>& f)
{
    if (f)
        f();
    return true;
}

}

void Horoskop::AddMenuHandlers()
{
    const auto bind = [this](const char* name, std::function<bool()> handler) {
        const QString item = QString::fromUtf8(name);
        m_menuOrder << item;
        m_menuHandlers.insert(item.toLower(), std::move(handler));
    };
    HoroskopCompanions& c = companions();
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
    bind("AblageSichernInDatei", [this, &c] {
        run(c.showSaveHorDialog);
        if (Horoskop* win = existing())
            win->ZeigeHoroskop();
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
    bind("ExtrasSeptar", [&c] { return run(c.showSeptar); });
    bind("ExtrasTransitpunkte", [&c] { return run(c.showTransitpunkte1); });
    bind("ExtrasHoroskopDaten", [&c] { return run(c.showHorDaten); });
    bind("ExtrasVerbund", [this] {
        SelVerb1();
        return true;
    });
    bind("AblageAAFsichern", [&c] { return run(c.AAF_Save); });
    bind("ExtrasPlMC", [&c] { return run(c.showPl2MC); });
    bind("ExtrasHsVergleich", [this] {
        SelHsV();
        return true;
    });
    bind("ExtrasAequ", [&c] { return run(c.showAequinox); });
    bind("ExtrasKorrektur", [this, &c] {
        // No time step while a transit overlay is shown.
        if (m_BBTrans->isChecked())
            return true;
        return run(c.showStepping1);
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
