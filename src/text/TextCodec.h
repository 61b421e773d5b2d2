#pragma once
// Text helpers shared by the comment field, the text windows, the templates and
// the exchange files: telling RTF data from plain text, the plain text of RTF
// data, the empty test of a comment, and the bytes of text files.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace TextCodec {

// True when the text begins with "{\rtf" (letter case ignored, leading blanks allowed).
bool isRtf(QStringView text);
// The plain text of RTF data as shown (hidden text left out); any other text as it stands.
QString rtfPlainText(const QString& text);
// True when a comment counts as empty: RTF data whose text holds nothing but
// paragraph ends, or the empty text. Blanks and hidden text count as content.
bool TestRtfEmpty(const QString& text);

// The text of a text file, the first that fits of:
//   UTF-16 with a byte-order mark (FF FE little-, FE FF big-endian; the mark dropped);
//   UTF-16 without a mark, when every other byte is NUL (text of Latin characters);
//   UTF-8 when the bytes are valid UTF-8 (a leading BOM dropped; with a BOM the
//     file is taken as UTF-8 in any case);
//   Windows-1252 when the bytes are plainly Windows text: all of them defined
//     there, and the bytes inside words (ä ö ü ...) letters in Windows-1252 that
//     Mac Roman reads as signs, never the other way round;
//   Mac Roman otherwise.
QString decodeTextFile(const QByteArray& bytes);
// The bytes of a text file: UTF-8 without BOM.
QByteArray encodeTextFile(const QString& text);

// One byte of the 8-bit code pages that RTF data and old files use; bytes below
// 0x80 are ASCII in both.
QChar macRomanChar(uchar byte);
// Windows-1252; the five bytes it leaves undefined give the C1 control of the same value.
QChar cp1252Char(uchar byte);

}
