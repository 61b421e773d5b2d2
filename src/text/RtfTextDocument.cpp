#include "text/RtfTextDocument.h"

#include "text/LongLines.h"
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

// Hidden text is held as an inline object of no size: one object replacement
// character whose format carries the hidden text. It is not shown, printed
// or found, a cursor steps over it as over one character, and it goes back
// into the RTF data as the hidden text it holds. Qt gives an object of a type
// without a handler no size and draws nothing for it.
constexpr int kHiddenObject = QTextFormat::UserObject + 0x4856;
constexpr int kHiddenText = QTextFormat::UserProperty + 0x4856;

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
    c.setFontStrikeOut(f.strike);
    c.setVerticalAlignment(f.script == RtfScript::Super ? QTextCharFormat::AlignSuperScript
            : f.script == RtfScript::Sub                ? QTextCharFormat::AlignSubScript
                                                        : QTextCharFormat::AlignNormal);
    // Qt raises by a percentage of the font's height; RTF by half points.
    if (f.raise != 0)
        c.setBaselineOffset(100.0 * f.raise / std::max(1, f.halfPoints));
    return c;
}

// A run without a font of its own (text typed after loading, say) is shown in
// the document's default font: that font is named, so that another program
// shows the run in it too.
// Text of one format: '\n' starts a new block, U+2028 stays a line break; a
// long paragraph is held in several blocks.
void insertText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    LongLines::insertText(cursor, text, format);
}

// A run's text at the cursor; hidden text as one object holding it.
void insertRun(QTextCursor& cursor, QStringView text, const RtfFormat& format)
{
    QTextCharFormat c = charFormat(format);
    if (!format.hidden) {
        insertText(cursor, text, c);
        return;
    }
    c.setObjectType(kHiddenObject);
    c.setProperty(kHiddenText, text.toString());
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), c);
}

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
    f.strike = c.fontStrikeOut();
    f.script = c.verticalAlignment() == QTextCharFormat::AlignSuperScript ? RtfScript::Super
        : c.verticalAlignment() == QTextCharFormat::AlignSubScript        ? RtfScript::Sub
                                                                          : RtfScript::Normal;
    if (c.hasProperty(QTextFormat::TextBaselineOffset))
        f.raise = std::clamp(int(std::lround(c.baselineOffset() * f.halfPoints / 100.0)), -3276, 3276);
    return f;
}

// The text of a fragment as runs: the hidden text of each hidden object, the
// rest as shown (text typed right after such an object takes its format).
void appendFragment(RtfDocument& doc, const QTextFragment& part, const QString& defaultFamily)
{
    const QTextCharFormat c = part.charFormat();
    RtfFormat f = runFormat(c, defaultFamily);
    if (c.objectType() != kHiddenObject) {
        doc.append(part.text(), f);
        return;
    }
    const QString text = part.text();
    RtfFormat hidden = f;
    hidden.hidden = true;
    const QString held = c.property(kHiddenText).toString();
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != QChar::ObjectReplacementCharacter)
            continue;
        doc.append(text.mid(start, i - start), f);
        if (i < text.size())
            doc.append(held, hidden);
        start = i + 1;
    }
}

}

void insert(QTextCursor& cursor, const RtfDocument& doc)
{
    cursor.beginEditBlock();
    for (const RtfRun& run : doc.runs())
        insertRun(cursor, run.text, run.format);
    cursor.endEditBlock();
}

StepFill::StepFill(const QTextCursor& cursor, RtfDocument runs)
    : m_cursor(std::make_unique<QTextCursor>(cursor))
    , m_runs(std::move(runs))
    , m_total(m_runs.length())
{
}

StepFill::StepFill(const QTextCursor& cursor, QString plain)
    : m_cursor(std::make_unique<QTextCursor>(cursor))
    , m_plain(true)
    , m_total(plain.size())
{
    m_runs.append(plain, RtfFormat());
}

StepFill::~StepFill() = default;

bool StepFill::step(qsizetype characters)
{
    const QList<RtfRun>& runs = m_runs.runs();
    if (m_oneUndoStep && m_inserted > 0)
        m_cursor->joinPreviousEditBlock();
    else
        m_cursor->beginEditBlock();
    while (characters > 0 && m_run < runs.size()) {
        const QString& text = runs[m_run].text;
        // Hidden text goes in whole: it is one object.
        qsizetype length = runs[m_run].format.hidden ? text.size() : std::min(characters, text.size() - m_offset);
        // A surrogate pair and a CR LF line end stay whole.
        if (m_offset + length < text.size()
            && (text[m_offset + length - 1].isHighSurrogate()
                || (text[m_offset + length - 1] == QLatin1Char('\r') && text[m_offset + length] == QLatin1Char('\n'))))
            ++length;
        const QString part = text.mid(m_offset, length);
        if (m_plain)
            LongLines::insertText(*m_cursor, part);
        else
            insertRun(*m_cursor, part, runs[m_run].format);
        m_offset += length;
        m_inserted += length;
        characters -= length;
        if (m_offset >= text.size()) {
            ++m_run;
            m_offset = 0;
        }
    }
    m_cursor->endEditBlock();
    return m_run < runs.size();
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
        if (block != document.begin() && !LongLines::continues(block))
            doc.append(QLatin1Char('\n'), runFormat(block.charFormat(), defaultFamily));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.isValid())
                appendFragment(doc, part, defaultFamily);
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
