/*
 * Holds the file types in one static table and answers questions about them by name or by file
 * extension. Lookups walk all() in creation order, so the first type listing an extension wins.
 * accepts() and the dialog filter builders split a ";"-separated filter text and resolve each part
 * through byName(). "special/any" is recognised by its address in the table, not by its name.
 */
#include "app/FileTypes1.h"

#include <QFileInfo>

#include <algorithm>

namespace {

FileType make(const char* name, const char* extensions, const char* macType, const char* macCreator)
{
    FileType t;
    t.name = QString::fromLatin1(name);
    // Empty parts are skipped, so "" gives no extensions at all (special/any and Untitled).
    t.extensions = QString::fromLatin1(extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    t.macType = QString::fromLatin1(macType);
    t.macCreator = QString::fromLatin1(macCreator);
    return t;
}

// Members are built in declaration order, so list, declared last, points at members already made;
// those pointers belong to this object, which set() keeps as its single instance.
struct Set {
    FileType jpeg = make("image/jpeg", "jfif;jpe;jpeg;jpg", "JPEG", "prvw");
    FileType gif = make("image/gif", "gif", "GIFf", "prvw");
    FileType pict = make("image/pict", "pict;pic;pct", "PICT", "ttxt");
    FileType png = make("image/png", "png", "PNGf", "ogle");
    FileType tiff = make("image/tiff", "jfx;tif;tiff", "TIFF", "????");
    FileType bmp = make("image/x-bmp", "bmp", "BMPf", "ogle");
    FileType text = make("text/plain", "txt;asc;ascii;aaf;class;cp;cpp;h;hp;hpp;i3;java;m2;m3;text", "TEXT", "????");
    FileType any = make("special/any", "", "????", "????");
    FileType rtf = make("text/rtf", "rtf;rtfd", "TEXT", "MSWD");
    FileType db = make("special/db", "sdb", "????", "????");
    FileType untitled = make("Untitled", "", "", "");
    QList<const FileType*> list {&jpeg, &gif, &pict, &png, &tiff, &bmp, &text, &any, &rtf, &db, &untitled};
};

const Set& set()
{
    // Built on the first call; C++ makes this initialisation happen once even with several
    // threads.
    static const Set s;
    return s;
}

bool isAny(const FileType& t)
{
    // A FileType copied out of the table does not count as any, even with the same name.
    return &t == &set().any;
}

// The named types of a filter text in its order; unknown names left out.
QList<const FileType*> typesOf(const QString& filterText)
{
    QList<const FileType*> types;
    for (const QString& part : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const FileType* t = FileTypes1::byName(part))
            types << t;
    }
    return types;
}

// A type's patterns in a file dialog: "*" for any file, else each extension,
// also in capitals for the dialogs of case-sensitive file systems ("X.AAF" as
// well as "x.aaf").
QStringList patternsOf(const FileType& t)
{
    if (isAny(t))
        return {QStringLiteral("*")};
    QStringList patterns;
    for (const QString& ext : t.extensions) {
        patterns << QStringLiteral("*.") + ext;
        // Skips the capital pattern when it equals the original, so no pattern is listed twice.
        if (ext.toUpper() != ext)
            patterns << QStringLiteral("*.") + ext.toUpper();
    }
    return patterns;
}

}

namespace FileTypes1 {

const FileType& ImageJpeg()
{
    return set().jpeg;
}
const FileType& ImageGif()
{
    return set().gif;
}
const FileType& ImagePict()
{
    return set().pict;
}
const FileType& ImagePng()
{
    return set().png;
}
const FileType& ImageTiff()
{
    return set().tiff;
}
const FileType& ImageXBmp()
{
    return set().bmp;
}
const FileType& Text()
{
    return set().text;
}
const FileType& Any()
{
    return set().any;
}
const FileType& Rtf()
{
    return set().rtf;
}
const FileType& SpecialDb()
{
    return set().db;
}
const FileType& Untitled()
{
    return set().untitled;
}

const QList<const FileType*>& all()
{
    return set().list;
}

const FileType* byName(const QString& name)
{
    for (const FileType* t : all()) {
        // The argument is trimmed, so " Text/Plain" finds text/plain.
        if (t->name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    }
    return nullptr;
}

QString typeOf(const QString& fileName)
{
    // QFileInfo takes the part after the last dot: "chart.old.sdb" gives "sdb" and so special/db.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return QString();
    for (const FileType* t : all()) {
        if (t->extensions.contains(suffix, Qt::CaseInsensitive))
            return t->name;
    }
    return QString();
}

bool accepts(const QString& filterText, const QString& fileName)
{
    const QString type = typeOf(fileName);
    for (const QString& part : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const FileType* t = byName(part);
        if (!t)
            continue;
        // special/any passes even a file whose extension no type lists.
        if (isAny(*t))
            return true;
        // Exact comparison is enough because typeOf() returns the stored name itself.
        if (!type.isEmpty() && t->name == type)
            return true;
    }
    return false;
}

QStringList dialogNameFilters(const QString& filterText)
{
    QStringList filters;
    for (const FileType* t : typesOf(filterText)) {
        const QStringList patterns = patternsOf(*t);
        // Untitled has no extensions and so gets no filter entry.
        if (!patterns.isEmpty())
            filters << t->name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QStringList dialogNameFiltersWithAll(const QString& filterText, const QString& allName)
{
    const QStringList each = dialogNameFilters(filterText);
    const QList<const FileType*> types = typesOf(filterText);
    // Counts the entries made, not the names given: "text/rtf;Untitled" yields one entry and so no
    // leading filter.
    if (each.size() < 2 || std::any_of(types.begin(), types.end(), [](const FileType* t) { return isAny(*t); }))
        return each;
    QStringList patterns;
    for (const FileType* t : types)
        patterns << patternsOf(*t);
    // For example "text/rtf;image/png" with allName "Texte" leads with "Texte (*.rtf *.RTF *.rtfd
    // *.RTFD *.png *.PNG)".
    return QStringList {allName + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')} + each;
}

}
