// Times one render of the whole chart page at factor 1 (916 × 636, the
// window's picture) and the picture export at factor 8 (7328 × 5088, drawn and
// written as PNG). Usage: vk_bench_render [runs at factor 1]
#include "tst_pagefixture.h"

#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPage.h"
#include "chart/render/PageDrawing.h"
#include "chart/render/PainterGraphics.h"
#include "chart/render/PictureExport.h"
#include "chart/render/RenderPipeline.h"
#include "chart/render/WheelView.h"
#include "core/MessageSink.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    if (!ChartFonts::loadGlyphFont(QStringLiteral(VK_RESOURCE_DIR)))
        std::fprintf(stderr, "glyph font not found in %s\n", VK_RESOURCE_DIR);

    ChartState st;
    fillFixtureChart(st);
    st.trigger.Flg_Aktp = true;
    st.display.flg_RR = true;
    WheelView view;
    FixedGroupFate groupFate;
    ChartPage page(st, view, &groupFate);
    RenderPipeline pipeline(st, page);

    pipeline.ZeigeHoroskop(QSize(916, 636)); // Fonts and glyph caches warm
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        pipeline.ZeigeHoroskop(QSize(916, 636));
    const double pageMs = timer.nsecsElapsed() / 1e6 / runs;
    std::printf("page at factor 1 (916 x 636): %.2f ms per render (%d runs)\n", pageMs, runs);

    {
        ScaleGuard scale(st, 8);
        QImage big = PainterGraphics::newPicture(7328, 5088);
        timer.restart();
        PainterGraphics g(&big);
        page.DrawAll(g, 8);
        std::printf("page at factor 8, drawing only: %.0f ms\n", timer.nsecsElapsed() / 1e6);
    }

    QTemporaryDir desktop;
    timer.restart();
    PictureExport::SaveToJpg1(st, page, QSize(916, 636), 8, desktop.path());
    const double exportMs = timer.nsecsElapsed() / 1e6;
    std::printf("export at factor 8 (7328 x 5088, drawn and written as PNG): %.0f ms\n", exportMs);
    return 0;
}
