#pragma once
// Reads RTF data into an RtfDocument. It understands what the program's own
// writer, the platform's styled-text fields and word processors write for text:
// groups with their formats, the font and colour tables, \'hh bytes (Windows-1252,
// or Mac Roman under \mac, \ansicpg10000 or a font with \fcharset77), \uN with
// \ucN, the quote and dash words and the Cocoa forms (backslash + line break is a
// paragraph end). Pictures, style sheets, document info, headers, footers, list
// tables and {\*...} groups are skipped; unknown words are ignored.
//
// It never fails: unbalanced braces end the document, groups nested deeper than
// kMaxDepth share the format of the last one kept, and text beyond kMaxText
// characters is dropped.

#include "text/RtfDocument.h"

#include <QStringView>

class RtfReader {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr qsizetype kMaxText = 16 * 1024 * 1024;
    // Beyond this many runs further text takes the format of the last run.
    static constexpr qsizetype kMaxRuns = 1 << 20;

    static RtfDocument read(QStringView rtf);
};
