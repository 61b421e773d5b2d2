#pragma once
// The rows of the text-info browser, without widgets: one folder level read
// into entries with their date, size and kind texts.

#include <QDate>
#include <QList>
#include <QString>

namespace InfoListing {

struct Entry {
    QString name;
    QString path; // full path; a folder's ends with "/"
    bool folder = false;
    QString date; // "heute", "gestern" or the short date
    QString size; // "-" for a folder, else "12 bytes", "3K", "1.23MB"
    QString kind; // "Folder" or "Document"
};

struct Level {
    QList<Entry> entries;
    // "Fehler: " and the index of the entry that could not be read (0 when
    // the folder itself could not be read); empty when all went well.
    QString error;
};

// The decimal text of x (seven significant digits) cut after `digits` places;
// without a point the text as it stands.
QString Trunc(double x, int digits);
// The size text of a file of `bytes` bytes.
QString sizeText(qint64 bytes);
// The date text of a modification date, seen on `today`.
QString dateText(const QDate& modified, const QDate& today);

// The visible entries of the folder in the order the folder lists them
// (links followed to their targets); stops at an entry that cannot be resolved.
Level readLevel(const QString& folder, const QDate& today);

}
