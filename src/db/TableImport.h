#pragma once
// Import of a table text file: one database table as UTF-8 text, one record per
// line (a line ends at CR, LF or CR LF), fields separated by TAB and taken
// unchanged. The file carries no ID: field k fills the k-th column after ID.
// Missing fields give empty text, further fields are ignored, empty lines
// between records are passed over. Records of Horoskope close with the field
// "¶" (column dummy) and continue over further lines while their comment holds
// line breaks; the comment keeps those breaks exactly as the file has them
// (CR, LF or CR LF) and its empty lines, so an exported table reads back the
// same.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqlConnection;

namespace Datenbank {

struct ImportOptions {
    // Runs inside the import's transaction before the first record, after the
    // file was found readable (for instance to empty the table). Returning
    // false rolls back and ends the import.
    std::function<bool(SqlConnection&)> beforeImport;
    // Glyph table for the glyph columns of GS and GSP; the program's table
    // when not given.
    std::optional<QStringList> plz;
};

enum class ImportOutcome {
    Imported,
    FileUnreadable,
    FileNotOpened,
    NotText, // NUL bytes, or neither UTF-8 nor an 8-bit text: nothing written
    UnknownTable,
    Failed, // an insert or the preparation failed: rolled back
    Aborted, // "Abbruch": rolled back
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Failed;
    int records = 0; // records inserted (and committed when Imported)
    // The file ended inside a multi-line comment: the record was stored as read.
    bool unterminatedLastRecord = false;
};

// Appends the records of the file to the table inside one transaction, with a
// progress display of its own. The outcome is also shown to the user. The
// caller holds no transaction open on the connection.
ImportResult ImportTxt2Table(
    SqlConnection& db, const QString& file, const QString& table, const ImportOptions& options = ImportOptions());

// True for the bytes of a text file: no NUL byte, and either valid UTF-8 or,
// read as an 8-bit code page, free of control characters but TAB, LF, FF, CR.
bool isTextData(const QByteArray& bytes);

// The progress maximum of a file: the carriage returns in it, or for table
// Horoskope the "¶" characters (one per record).
int importProgressMaximum(const QString& text, bool horoskope);

// The numeric value of a record number field as the program reads it: leading
// blanks skipped, an optional sign, the leading digits ("007" 7, "x" 0).
qint64 leadingNumber(const QString& text);

}
