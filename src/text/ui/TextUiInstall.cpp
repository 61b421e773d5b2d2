#include "text/ui/TextUiInstall.h"

#include "app/AppContext.h"
#include "app/ui/App.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "core/ChartState.h"
#include "text/TextSink.h"
#include "text/ui/Info.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextFindenFenster.h"

#include <QFont>

namespace TextUi {

namespace {

// Texts written on the Mac name its fonts; they are shown in the program's
// own faces, while the texts keep the names.
void substituteMacFonts()
{
    const QString sans = ChartFonts::family(QStringLiteral("System"));
    const QString mono = ChartFonts::family(QStringLiteral("Courier"));
    for (const char* name : {"New Helvetica", "Helvetica", "Lucida Grande", "Geneva", "Chicago", "Charcoal"})
        QFont::insertSubstitution(QString::fromLatin1(name), sans);
    for (const char* name : {"Monaco", "Courier New"})
        QFont::insertSubstitution(QString::fromLatin1(name), mono);
}

}

void install(AppContext& ctx)
{
    substituteMacFonts();
    if (ctx.windows) {
        ctx.windows->registerWindow(WindowSlot::Kommentar, [&ctx] { return new TextFenster(ctx, true); });
        ctx.windows->registerWindow(WindowSlot::TextFenster, [&ctx] { return new TextFenster(ctx, false); });
        ctx.windows->registerWindow(WindowSlot::Info, [&ctx] { return new Info(ctx); });
        ctx.windows->registerWindow(WindowSlot::TextFindenFenster, [] { return new TextFindenFenster(); });
    }
    if (ctx.app)
        ctx.app->openTextWindow = [&ctx](const QString& path) { TextFenster::fileToNewTextfenster(ctx, path); };
    TextSink::setAppender([&ctx](const QString& text) {
        if (!ctx.windows)
            return;
        auto* window = ctx.windows->find<TextFenster>(WindowSlot::TextFenster);
        const bool madeForText = !window;
        if (!window)
            window = qobject_cast<TextFenster*>(ctx.windows->open(WindowSlot::TextFenster));
        if (!window)
            return;
        // A window opened for this text alone goes again when its fill is
        // cancelled, as one made for a refused file does: nothing of it
        // would stay but an empty window asking to be saved.
        if (!window->appendText(text) && madeForText && !window->Flg_TextChanged())
            window->close();
    });
}

}
