#pragma once
// The generated horoscope rows of the database benchmarks: fields 1 .. 35 of
// table Horoskope (HRecNr .. Flags) for row i, as a table text file holds them,
// and `count` of them written into a database in one transaction.

#include "db/SqlConnection.h"
#include "db/SqlStatement.h"

#include <QString>
#include <QStringList>

inline QStringList horoscopeRow(int i)
{
    QStringList f {QString::number(i), QStringLiteral("Vorname%1").arg(i), QStringLiteral("Nachname"),
        QStringLiteral("01.02.1960"), QStringLiteral("12:30:00"), QStringLiteral("Wasserburg am Inn"),
        QStringLiteral("48.03.25  N"), QStringLiteral("012.14.16  O"), QStringLiteral("DE"), QStringLiteral("CET -1"),
        QStringLiteral("0"), QStringLiteral("Radix")};
    for (int k = 1; k <= 6; ++k)
        f << QStringLiteral("%1,12345").arg((i + 30 * k) % 360, 3, 10, QLatin1Char('0'));
    for (int k = 1; k <= 11; ++k)
        f << QStringLiteral("%1,1234567 ").arg((i + 17 * k) % 360, 3, 10, QLatin1Char('0'));
    f << QStringLiteral("13") << QStringLiteral("Europe/Berlin") << QStringLiteral("2436966,0208333")
      << QStringLiteral("Kommentar %1").arg(i) << QString(QChar(0x00B6)) << QStringLiteral("8");
    return f;
}

inline bool addCharts(SqlConnection& db, int count)
{
    QStringList marks;
    for (int k = 0; k < 35; ++k)
        marks << QStringLiteral("?");
    if (!db.begin())
        return false;
    SqlStatement ins
        = db.prepare(QStringLiteral("INSERT INTO Horoskope VALUES (NULL, %1)").arg(marks.join(QLatin1Char(','))));
    for (int i = 1; i <= count; ++i) {
        const QStringList row = horoscopeRow(i);
        ins.reset();
        for (int k = 0; k < row.size(); ++k)
            ins.bind(k + 1, row.at(k));
        if (!ins.exec())
            return false;
    }
    return db.commit();
}
