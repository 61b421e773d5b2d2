#pragma once
// The program's eleven file types. Their names look like MIME types but are
// only names: dialog filters, accepted drops and the type reported for a file
// all use them. A file belongs to the first type (in creation order) whose
// extension list holds its extension, compared without regard to case.

#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
    QString name;
    QStringList extensions; // without dots, lower case as listed
    QString macType; // four characters, "????" = any
    QString macCreator;
    QString mimeType; // always empty
    QString conformsTo; // always empty
    bool imported = true;
};

namespace FileTypes1 {

const FileType& ImageJpeg();
const FileType& ImageGif();
const FileType& ImagePict();
const FileType& ImagePng();
const FileType& ImageTiff();
const FileType& ImageXBmp();
const FileType& Text();
const FileType& Any();
const FileType& Rtf();
const FileType& SpecialDb();
const FileType& Untitled();

// All eleven types in creation order.
const QList<const FileType*>& all();

// The type with this name (case-blind), or nullptr.
const FileType* byName(const QString& name);

// The name of the type of a file by its extension; empty when no type lists it.
QString typeOf(const QString& fileName);

// A filter text is a list of type names joined by ";". True when a file of this
// name passes the filter ("special/any" passes every file).
bool accepts(const QString& filterText, const QString& fileName);

// The name filters of a file dialog for a filter text, one entry per named
// type, e.g. "text/rtf (*.rtf *.rtfd)"; "special/any" gives "special/any (*)".
// Unknown names are left out.
QStringList dialogNameFilters(const QString& filterText);
// The same, led by one filter named `allName` that lists the patterns of every
// named type together, so that an open dialog first shows every file it may
// open: "Texte (*.rtf … *.txt …)", "text/rtf (…)", "text/plain (…)". With
// fewer than two types (or "special/any" among them) the leading filter is left out.
QStringList dialogNameFiltersWithAll(const QString& filterText, const QString& allName);

}
