#include "text/RtfTextDocument.h"

#include "text/RtfReader.h"
#include "text/RtfWriter.h"
#include "text/TextCodec.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>

namespace RtfTextDocument {

namespace {

QTextCharFormat charFormat(const RtfFormat& f)
{
    QTextCharFormat c;
    if (!f.font.isEmpty())
        c.setFontFamilies(QStringList {f.font});
    c.setFontPointSize(f.halfPoints / 2.0);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    if (f.color)
        c.setForeground(QColor::fromRgb(QRgb(0xFF000000u | *f.color)));
    return c;
}

// A run without a font of its own (text typed after loading, say) is shown in
// the document's default font: that font is named, so that another program
// shows the run in it too.
RtfFormat runFormat(const QTextCharFormat& c, const QString& defaultFamily)
{
    RtfFormat f;
    const QStringList families = c.fontFamilies().toStringList();
    f.font = families.isEmpty() || families.first().isEmpty() ? defaultFamily : families.first();
    if (c.hasProperty(QTextFormat::FontPointSize) && c.fontPointSize() > 0)
        f.halfPoints = std::clamp(int(std::lround(c.fontPointSize() * 2)), 1, 3276);
    f.bold = c.fontWeight() > QFont::Medium;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    if (c.hasProperty(QTextFormat::ForegroundBrush) && c.foreground().style() != Qt::NoBrush)
        f.color = quint32(c.foreground().color().rgb() & 0xFFFFFF);
    return f;
}

}

void insert(QTextCursor& cursor, const RtfDocument& doc)
{
    cursor.beginEditBlock();
    for (const RtfRun& run : doc.runs()) {
        const QTextCharFormat format = charFormat(run.format);
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(cursor.blockFormat(), format);
            if (!paragraphs[i].isEmpty())
                cursor.insertText(paragraphs[i], format);
        }
    }
    cursor.endEditBlock();
}

QTextDocumentFragment fragment(const RtfDocument& doc)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    insert(cursor, doc);
    return QTextDocumentFragment(&document);
}

RtfDocument fromTextDocument(const QTextDocument& document)
{
    RtfDocument doc;
    // The face the default font resolves to: an alias such as "Sans Serif" means nothing elsewhere.
    const QString defaultFamily = QFontInfo(document.defaultFont()).family();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            doc.append(QLatin1Char('\n'), runFormat(block.charFormat(), defaultFamily));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.isValid())
                doc.append(part.text(), runFormat(part.charFormat(), defaultFamily));
        }
    }
    return doc;
}

void setRtf(QTextDocument& document, const QString& rtf)
{
    document.clear();
    QTextCursor cursor(&document);
    if (TextCodec::isRtf(rtf))
        insert(cursor, RtfReader::read(rtf));
    else
        cursor.insertText(rtf);
}

QString toRtf(const QTextDocument& document)
{
    return RtfWriter::write(fromTextDocument(document));
}

}
