#include "text/RtfWriter.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

void appendUnicode(QString& out, char16_t unit)
{
    // RTF's \u takes a signed 16-bit number.
    out += QStringLiteral("\\u%1?").arg(unit > 0x7FFF ? int(unit) - 0x10000 : int(unit));
}

// One character as RTF text: controls dropped, the special characters escaped,
// anything beyond ASCII as \uN.
void appendEscaped(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return;
    if (u == '\\' || u == '{' || u == '}')
        out += QLatin1Char('\\');
    if (u >= 0x7F)
        appendUnicode(out, u);
    else
        out += c;
}

// A font name inside the font table, where ';' ends the entry.
QString fontTableName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c == QLatin1Char(';'))
            out += QLatin1String("\\'3b");
        else
            appendEscaped(out, c);
    }
    return out;
}

void appendText(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            out += QLatin1String("\\par\n");
            break;
        case '\t':
            out += QLatin1String("\\tab ");
            break;
        case QChar::LineSeparator:
            out += QLatin1String("\\line ");
            break;
        default:
            appendEscaped(out, c);
            break;
        }
    }
}

}

QString RtfWriter::write(const RtfDocument& doc)
{
    // Named fonts and colours in the order of first use, with their table
    // indices. The table holds no entry without a name: a run in the default
    // font (no name) refers to the number after the table's last, which a
    // reader takes as its own default font.
    QStringList fonts;
    QHash<QString, qsizetype> fontIndex;
    QList<quint32> colors;
    QHash<quint32, qsizetype> colorIndex; // 1-based: \cf0 is the default colour
    for (const RtfRun& run : doc.runs()) {
        if (!run.format.font.isEmpty() && !fontIndex.contains(run.format.font)) {
            fontIndex.insert(run.format.font, fonts.size());
            fonts.append(run.format.font);
        }
        if (run.format.color && !colorIndex.contains(*run.format.color & 0xFFFFFF)) {
            colors.append(*run.format.color & 0xFFFFFF);
            colorIndex.insert(colors.last(), colors.size());
        }
    }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(fontTableName(fonts[i]));
    out += QLatin1Char('}');
    if (!colors.isEmpty()) {
        out += QLatin1String("{\\colortbl;");
        for (const quint32 c : colors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c >> 16).arg((c >> 8) & 0xFF).arg(c & 0xFF);
        out += QLatin1Char('}');
    }
    out += QLatin1Char('\n');
    fontIndex.insert(QString(), fonts.size());

    // What a reader has at the start: the default font \f0, 12 pt, default colour.
    RtfFormat current;
    current.font = fonts.value(0);
    for (const RtfRun& run : doc.runs()) {
        const RtfFormat& f = run.format;
        QString words;
        if (f.font != current.font)
            words += QStringLiteral("\\f%1").arg(fontIndex.value(f.font));
        const int halfPoints = std::clamp(f.halfPoints, 1, 3276);
        if (halfPoints != current.halfPoints)
            words += QStringLiteral("\\fs%1").arg(halfPoints);
        const std::optional<quint32> color = f.color ? std::optional<quint32>(*f.color & 0xFFFFFF) : std::nullopt;
        if (color != current.color)
            words += QStringLiteral("\\cf%1").arg(color ? colorIndex.value(*color) : 0);
        if (f.bold != current.bold)
            words += f.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
        if (f.italic != current.italic)
            words += f.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
        if (f.underline != current.underline)
            words += f.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
        if (f.strike != current.strike)
            words += f.strike ? QLatin1String("\\strike") : QLatin1String("\\strike0");
        if (f.script != current.script) {
            words += f.script == RtfScript::Super ? QLatin1String("\\super")
                : f.script == RtfScript::Sub      ? QLatin1String("\\sub")
                                                  : QLatin1String("\\nosupersub");
        }
        const int raise = std::clamp(f.raise, -3276, 3276);
        if (raise != current.raise)
            words += raise < 0 ? QStringLiteral("\\dn%1").arg(-raise) : QStringLiteral("\\up%1").arg(raise);
        if (f.hidden != current.hidden)
            words += f.hidden ? QLatin1String("\\v") : QLatin1String("\\v0");
        if (!words.isEmpty()) {
            out += words;
            out += QLatin1Char(' ');
        }
        current = f;
        current.halfPoints = halfPoints;
        current.color = color;
        current.raise = raise;
        appendText(out, run.text);
    }
    out += QLatin1Char('}');
    return out;
}
