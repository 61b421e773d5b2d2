// Quitting the program while an update downloads: the attempt, made as a child
// of the application object as the update window makes it, goes with the
// application while its transfer still runs. The run must end cleanly and,
// in the sanitizer build (LeakSanitizer is on for this test), leak nothing.

#include "LoopbackFileServer.h"
#include "RecordingUpdateView.h"
#include "update/VersionCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QTemporaryDir temp;
    QTemporaryDir desktop;
    RecordingUpdateView view;
    QCoreApplication app(argc, argv);

    // 64 MB at 4 MB/s: the quit comes long before the end.
    constexpr qint64 kSize = 64 * 1024 * 1024;
    LoopbackFileServer server(
        {
            {"/Updates/VK3.upd", "NAME=Vendrakollo\nVERSION=99\nURL=/dl/update.zip\nMD5SUM=00\n"},
            {"/dl/update.zip", {}, kSize, 4 * 1024 * 1024},
        },
        4, 30000);
    if (!server.isListening()) {
        std::fprintf(stderr, "FAIL: no loopback server\n");
        return 1;
    }

    versioncheck::Setup setup;
    setup.address = QUrl(QString::fromLatin1(server.base() + "/Updates/VK3.upd"));
    setup.currentVersion = 3.540;
    setup.tempParent = temp.path();
    setup.desktop = desktop.path();
    setup.view = [&view] { return &view; };
    QPointer<versioncheck> attempt = new versioncheck(std::move(setup), &app);
    attempt->checkVer(false);
    const QString work = attempt->workFolder();

    // Quit once a few MB of the download arrived.
    bool timedOut = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QString part = work + QStringLiteral("/update.zip");
        if (view.log.contains(QStringLiteral("Download begonnen.")) && QFileInfo(part).size() > 2 * 1024 * 1024)
            app.quit();
    });
    poll.start(20);
    QTimer::singleShot(20000, &app, [&] {
        timedOut = true;
        app.quit();
    });
    app.exec();

    if (timedOut || view.log.count(QStringLiteral("Übertragung komplett")) != 1) {
        std::fprintf(stderr, "FAIL: the download was not running at the quit (%s)\n",
            qPrintable(view.log.join(QLatin1Char('|'))));
        return 1;
    }
    // Gone with the event loop's end, its folder with it, before the
    // application object.
    if (attempt || QFileInfo::exists(work)) {
        std::fprintf(stderr, "FAIL: the attempt outlived the event loop\n");
        return 1;
    }
    std::printf("PASS: quit during the download\n");
    return 0;
}
