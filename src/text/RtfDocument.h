#pragma once
// The styled text that RTF data describe, kept in Qt Core: a list of text runs,
// each with its character format. Paragraph ends are '\n', line breaks inside a
// paragraph U+2028 and tabs '\t' inside the run texts. RtfReader makes it from RTF
// data, RtfWriter writes it back, RtfTextDocument moves it into and out of a
// QTextDocument.

#include <QList>
#include <QString>

#include <optional>

// Text raised and made smaller (RTF \super) or lowered and made smaller (\sub).
enum class RtfScript : quint8 { Normal, Super, Sub };

struct RtfFormat {
    // Font family name; empty: the text area's default font.
    QString font;
    // Size in half points (RTF \fs): 24 is 12 pt.
    int halfPoints = 24;
    // 0xRRGGBB; none: the default text colour.
    std::optional<quint32> color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Hidden text (RTF \v): kept and written back, but not shown.
    bool hidden = false;
    RtfScript script = RtfScript::Normal;
    // Baseline raised (positive, RTF \up) or lowered (\dn) in half points,
    // the size kept.
    int raise = 0;

    friend bool operator==(const RtfFormat&, const RtfFormat&) = default;
};

struct RtfRun {
    QString text;
    RtfFormat format;

    friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

class RtfDocument {
public:
    // Appends text in a format; joins it to the last run when the formats are equal.
    void append(const QString& text, const RtfFormat& format);
    void append(QChar c, const RtfFormat& format);

    const QList<RtfRun>& runs() const { return m_runs; }
    // The text as shown, without styles and without hidden text; a line break
    // (U+2028) gives '\n' like a paragraph end.
    QString plainText() const;
    // Number of characters (UTF-16 units) in all runs, hidden ones included.
    qsizetype length() const { return m_length; }

    friend bool operator==(const RtfDocument& a, const RtfDocument& b) { return a.m_runs == b.m_runs; }

private:
    QList<RtfRun> m_runs;
    qsizetype m_length = 0;
};
