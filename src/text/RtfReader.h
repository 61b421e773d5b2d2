#pragma once
// Reads RTF data into an RtfDocument. It understands what the program's own
// writer, the platform's styled-text fields and word processors write for text:
// groups with their formats, the font and colour tables, \uN with \ucN, the
// quote and dash words and the Cocoa forms (backslash + line break is a
// paragraph end). Bytes (\'hh, and 8-bit text in data read as bytes) are read
// in the code page of the current font: its \cpg, else its \fcharset, else the
// document's (\ansicpg, \mac, \pc, \pca; Windows-1252 when none is named),
// double-byte characters as pairs (see CodePage); the characters of symbol
// fonts become the characters they show. Table cells end with a tab, table rows,
// pages and sections end a paragraph. Pictures, style sheets, document info,
// headers, footers, list tables and {\*...} groups are skipped; unknown words
// are ignored.
//
// It never fails: unbalanced braces end the document, groups nested deeper than
// kMaxDepth share the format of the last one kept, and text beyond kMaxText
// characters is dropped.
//
// Hidden text (\v) is read into runs marked hidden; strike-through, super-
// and subscript and a raised or lowered baseline (\up, \dn) are kept.

#include "text/RtfDocument.h"

#include <QByteArrayView>
#include <QStringView>

class RtfReader {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr qsizetype kMaxText = 16 * 1024 * 1024;
    // Beyond this many runs further text takes the format of the last run.
    static constexpr qsizetype kMaxRuns = 1 << 20;

    static RtfDocument read(QStringView rtf);
    // RTF data as the bytes of a file: valid UTF-8 is read as text, otherwise
    // every byte from 0x80 up is a byte of the current code page.
    static RtfDocument read(QByteArrayView rtf);
};
