// Times one render of the whole chart page at factor 1 (916 × 636, the
// window's picture), its drawing at factor 8 (7328 × 5088) and the picture
// export at factor 8 (drawn and written as PNG), and prints export ÷ drawing,
// which the PNG settings keep at 3 or below. Usage: vk_bench_render [runs at
// factor 1]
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
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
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

    // Best of three, as other work on the machine only ever adds time.
    constexpr int kTries = 3;
    double drawMs = 0;
    for (int i = 0; i < kTries; ++i) {
        QImage big = PainterGraphics::newPicture(7328, 5088);
        timer.restart();
        {
            PainterGraphics g(&big);
            page.DrawAll(g, 8);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        drawMs = i == 0 ? ms : std::min(drawMs, ms);
    }
    std::printf("page at factor 8, drawing only: %.0f ms\n", drawMs);

    QTemporaryDir desktop;
    double exportMs = 0;
    for (int i = 0; i < kTries; ++i) {
        QFile::remove(
            desktop.filePath(PictureExport::exportFileName(QStringLiteral("Anna"), QStringLiteral("Muster"))));
        timer.restart();
        PictureExport::SaveToJpg1(st, page, QSize(916, 636), 8, desktop.path());
        const double ms = timer.nsecsElapsed() / 1e6;
        exportMs = i == 0 ? ms : std::min(exportMs, ms);
    }
    const QFileInfo file(
        desktop.filePath(PictureExport::exportFileName(QStringLiteral("Anna"), QStringLiteral("Muster"))));
    std::printf(
        "export at factor 8 (7328 x 5088, drawn and written as PNG, %.1f MB): %.0f ms\n", file.size() / 1e6, exportMs);
    std::printf("export / drawing at factor 8: %.2f (at most 3)\n", exportMs / drawMs);
    return 0;
}
