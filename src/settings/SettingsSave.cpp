/*
 * Runs the settings window's save step against replaceable services, and provides the chart redraw
 * and the default service set it uses; save() asks all pages before any of them stores, so a
 * refusal leaves the settings untouched.
 */
#include "settings/SettingsSave.h"

#include "app/PrefKeys.h"
#include "app/PreferenceX.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/GlyphCodes.h"
#include "settings/SettingsPage.h"

#include <utility>

namespace SettingsSave {

QString saveFailedMessage()
{
    return QStringLiteral("Die Einstellungen konnten nicht gesichert werden.");
}

void redrawChart(const ChartState& state)
{
    if (state.windows.isOpen(WindowSlot::Horoskop))
        emit chartEvents().displayChanged();
}

Services programServices(std::function<void()> runAcUhr)
{
    Services s;
    // Each service wraps one program call in a lambda, so a caller can replace any of them in the
    // returned struct.
    s.updateGlyphColumns = [] { return Datenbank::UpDateGSPandGS(); };
    s.savePrefs = [] { return Module1::PrefsSave(); };
    s.runAcUhr = std::move(runAcUhr);
    s.refreshWindows = [] { emit chartEvents().displayChanged(); };
    s.saveFile = [] { return PreferenceX::Prefs().Save(); };
    return s;
}

bool save(const Pages& pages, ChartState& state, const Services& services)
{
    // The canStore() pass uses the same page order as storing, and a null page is skipped in both
    // passes.
    SettingsPage* const order[] = {pages.display, pages.fonts, pages.orbs, pages.acClock, pages.other};
    for (SettingsPage* page : order)
        if (page && !page->canStore())
            return false;

    if (pages.display)
        pages.display->store(state);
    if (pages.fonts)
        pages.fonts->store(state);
    // Every opening of the window sets the glyph font, so this runs on every
    // save; it carries the letters edited on the fonts page.
    if (state.windows.Flg_FontChanged && services.updateGlyphColumns)
        services.updateGlyphColumns();
    if (pages.orbs)
        pages.orbs->store(state);
    if (pages.acClock)
        pages.acClock->store(state);
    if (pages.other)
        pages.other->store(state);

    // A missing savePrefs service counts as success; only a false result shows the error, and the
    // rest of the step still runs.
    if (services.savePrefs && !services.savePrefs())
        MessageSink::show(saveFailedMessage(), MessageSink::Kind::Error);

    // The running AC clock takes priority: while it runs, the chart and ephemeris windows are not
    // refreshed separately here.
    if (state.mode.Flg_ACUhr) {
        if (services.runAcUhr)
            services.runAcUhr();
    } else if (state.windows.isOpen(WindowSlot::Horoskop) || state.windows.isOpen(WindowSlot::Ephemeride2)) {
        if (services.refreshWindows)
            services.refreshWindows();
    }
    if (services.saveFile)
        services.saveFile();
    return true;
}

}
