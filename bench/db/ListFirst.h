#pragma once
// A list of stored charts read in the process before a bench of another
// window takes its figures after it: the database built as the list benches
// build it (`charts` rows in one transaction), the rows listed as the chart
// list lists them (every chart, by reference, read aside and sorted by the
// record number), then read again aside `readings` times as a save makes the
// list do, the model closed. Whatever the readings leave behind in the
// process (its memory, a setting) is there when the figures are taken.

#include "BenchSupport.h"
#include "HoroscopeRows.h"
#include "db/Datenbank.h"
#include "db/SqlTableModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

namespace ListFirst {

inline bool read(int charts, int readings = 3)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.sdb"));
    QElapsedTimer t;
    t.start();
    {
        SqlConnection db = Datenbank::ConnectToDatabase(file);
        if (!db.isOpen() || !addCharts(db, charts))
            return false;
    }
    SqlConnection db = Datenbank::ConnectToDatabase(file, nullptr, true);
    if (!db.isOpen())
        return false;
    double open = -1;
    bool ok = false;
    {
        SqlTableModel list(nullptr, &db);
        list.setTable(QStringLiteral("Horoskope"));
        list.setReadsAside(true);
        ok = list.select(QStringLiteral("SELECT * FROM Horoskope"), {}, 1) && list.rowCount() == charts;
        list.sort(1);
        for (int i = 0; ok && i < readings; ++i) {
            QEventLoop loop;
            QObject::connect(&list, &SqlTableModel::refreshed, &loop, [&](bool read) {
                ok = read;
                loop.quit();
            });
            ok = list.refresh();
            if (ok)
                loop.exec();
        }
        ok = ok && list.rowCount() == charts;
        open = BenchSupport::residentMb().value_or(-1);
    }
    db.close();
    std::printf("list of %d charts read %d times before (%.1f s with the database's making), resident %.0f MB "
                "with it open, %.0f MB after\n",
        charts, readings + 1, t.elapsed() / 1000.0, open, BenchSupport::residentMb().value_or(-1));
    std::fflush(stdout);
    return ok;
}

}
