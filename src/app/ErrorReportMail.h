#pragma once
// Texts of the error report window: the report of a failure caught at a named
// place, the report with folder paths taken out, and the "mailto:" address that
// opens it in the mail program.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace ErrorReportMail {

inline constexpr const char* kSubject = "Error report for Vendrakollo";

// The report of a failure caught at `where`:
//   "Vendrakollo3 Version: <short version>", empty line, "<type> in <where>",
//   empty line, the stack entries one per line (one empty line for no stack),
//   and an empty line that ends the text.
QString handledExceptionText(
    const QString& shortVersion, const QString& typeName, const QString& where, const QStringList& stack);

// The text with the user's home folder written "~" and every folder path cut to
// its last part ("/home/anna/Dokumente/x.sdb" -> "x.sdb"), so that a report
// names no folders of the user's machine.
QString withoutPaths(const QString& text);

// "mailto:<address>?subject=<subject>&body=<body>", each part percent-encoded
// as UTF-8 ("ä" -> "%C3%A4", blank "%20", line feed "%0A").
QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body);

}
