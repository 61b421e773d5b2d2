/*
 * Turns one folder level into listing rows: readLevel walks the folder's entries, skips hidden
 * ones, follows symbolic links and fills each Entry with texts from dateText and sizeText;
 * sizeText cuts its figures with Trunc.
 */
#include "text/InfoListing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace InfoListing {

// Cuts rather than rounds, after 'g' has kept seven significant digits: 1234.5678 gives
// "1234.568", and 2 digits then give "1234.56". A whole number has no point and comes back
// unchanged.
QString Trunc(double x, int digits)
{
    const QString text = QString::number(x, 'g', 7);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text;
    return digits == 0 ? text.left(point) : text.left(point + 1 + digits);
}

// Decimal units: 999 gives "999 bytes", 1500 gives 1.5 and so "1K", 2345678 gives 2.345678 and so
// "2.34MB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1000000)
        return Trunc(double(bytes) / 1000.0, 0) + QStringLiteral("K");
    return Trunc(double(bytes) / 1000000.0, 2) + QStringLiteral("MB");
}

// Only the day counts; any other date, a future one too, gives day.month.year.
QString dateText(const QDate& modified, const QDate& today)
{
    if (modified == today)
        return QStringLiteral("heute");
    if (modified == today.addDays(-1))
        return QStringLiteral("gestern");
    return modified.toString(QStringLiteral("dd.MM.yyyy"));
}

// A missing or unreadable folder gives just the error "Fehler: 0". A link with an empty or
// vanished target stops the reading; the error holds its index in the full list (hidden entries
// counted), and the rows read so far are kept.
Level readLevel(const QString& folder, const QDate& today)
{
    Level level;
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        level.error = QStringLiteral("Fehler: 0");
        return level;
    }
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QFileInfo info = entries.at(i);
        if (info.isHidden())
            continue;
        if (info.isSymLink()) {
            const QString target = info.symLinkTarget();
            if (target.isEmpty() || !QFileInfo::exists(target)) {
                level.error = QStringLiteral("Fehler: ") + QString::number(i);
                return level;
            }
            // From here on the target's name, date and size are used, not the link's.
            info = QFileInfo(target);
        }
        Entry e;
        e.name = info.fileName();
        e.folder = info.isDir();
        e.path = info.absoluteFilePath() + (e.folder ? QStringLiteral("/") : QString());
        e.date = dateText(info.lastModified().date(), today);
        e.size = e.folder ? QStringLiteral("-") : sizeText(info.size());
        e.kind = e.folder ? QStringLiteral("Folder") : QStringLiteral("Document");
        level.entries << e;
    }
    return level;
}

}
