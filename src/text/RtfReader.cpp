/*
 * Parses RTF into an RtfDocument. run reads one character at a time: braces push and pop a
 * GroupState, a backslash starts a control symbol or word, and other characters become text. Words
 * are found by binary search in kWords and change the group state or fill the font and colour
 * tables. Text bytes are decoded in the current font's code page, with a double-byte lead held in
 * m_lead, and paired into surrogates before put appends them in the format resolved from the
 * state. Reading stops when the outermost group closes or the text reaches RtfReader::kMaxText;
 * depth, fonts, colours, code pages and runs are all capped.
 */
#include "text/RtfReader.h"

#include "text/CodePage.h"
#include "text/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// One value per word handled; several names share one: Skip for destinations to drop, Page for
// \sect, Ul for the underline kinds, Cell for \nestcell, Strike for \striked.
enum class Word {
    Ansi, Ansicpg, B, Bin, Blue, Bullet, Cell, Cf, Colortbl, Cpg, Deff, Dn, Emdash, Emspace,
    Endash, Enspace, F, Fcharset, Fonttbl, Fs, Green, I, Ldblquote, Line, Lquote, Mac,
    NestRow, NestTableProps, NoSuperSub, Page, Par, Pard, Pc, Pca, Plain, Qmspace, Rdblquote, Red, Row, Rquote, Skip,
    Strike, Sub, Super, Tab, U, Uc, Ul, Ulnone, Up, V,
};

struct WordName {
    std::u16string_view name;
    Word word;
};

// Sorted by name for the binary search below.
constexpr std::array kWords {
    WordName {u"annotation", Word::Skip},
    WordName {u"ansi", Word::Ansi},
    WordName {u"ansicpg", Word::Ansicpg},
    WordName {u"b", Word::B},
    WordName {u"bin", Word::Bin},
    WordName {u"blue", Word::Blue},
    WordName {u"bullet", Word::Bullet},
    WordName {u"cell", Word::Cell},
    WordName {u"cf", Word::Cf},
    WordName {u"colorschememapping", Word::Skip},
    WordName {u"colortbl", Word::Colortbl},
    WordName {u"cpg", Word::Cpg},
    WordName {u"datastore", Word::Skip},
    WordName {u"deff", Word::Deff},
    WordName {u"dn", Word::Dn},
    WordName {u"emdash", Word::Emdash},
    WordName {u"emspace", Word::Emspace},
    WordName {u"endash", Word::Endash},
    WordName {u"enspace", Word::Enspace},
    WordName {u"f", Word::F},
    WordName {u"fcharset", Word::Fcharset},
    WordName {u"filetbl", Word::Skip},
    WordName {u"fldinst", Word::Skip},
    WordName {u"fonttbl", Word::Fonttbl},
    WordName {u"footer", Word::Skip},
    WordName {u"footerf", Word::Skip},
    WordName {u"footerl", Word::Skip},
    WordName {u"footerr", Word::Skip},
    WordName {u"footnote", Word::Skip},
    WordName {u"fs", Word::Fs},
    WordName {u"green", Word::Green},
    WordName {u"header", Word::Skip},
    WordName {u"headerf", Word::Skip},
    WordName {u"headerl", Word::Skip},
    WordName {u"headerr", Word::Skip},
    WordName {u"i", Word::I},
    WordName {u"info", Word::Skip},
    WordName {u"latentstyles", Word::Skip},
    WordName {u"ldblquote", Word::Ldblquote},
    WordName {u"line", Word::Line},
    WordName {u"listoverridetable", Word::Skip},
    WordName {u"listtable", Word::Skip},
    WordName {u"lquote", Word::Lquote},
    WordName {u"mac", Word::Mac},
    WordName {u"nestcell", Word::Cell},
    WordName {u"nestrow", Word::NestRow},
    WordName {u"nesttableprops", Word::NestTableProps},
    WordName {u"nonesttables", Word::Skip},
    WordName {u"nonshppict", Word::Skip},
    WordName {u"nosupersub", Word::NoSuperSub},
    WordName {u"object", Word::Skip},
    WordName {u"page", Word::Page},
    WordName {u"par", Word::Par},
    WordName {u"pard", Word::Pard},
    WordName {u"pc", Word::Pc},
    WordName {u"pca", Word::Pca},
    WordName {u"pict", Word::Skip},
    WordName {u"plain", Word::Plain},
    WordName {u"pn", Word::Skip},
    WordName {u"qmspace", Word::Qmspace},
    WordName {u"rdblquote", Word::Rdblquote},
    WordName {u"red", Word::Red},
    WordName {u"revtbl", Word::Skip},
    WordName {u"row", Word::Row},
    WordName {u"rquote", Word::Rquote},
    WordName {u"rsidtbl", Word::Skip},
    WordName {u"sect", Word::Page},
    WordName {u"strike", Word::Strike},
    WordName {u"striked", Word::Strike},
    WordName {u"stylesheet", Word::Skip},
    WordName {u"sub", Word::Sub},
    WordName {u"super", Word::Super},
    WordName {u"tab", Word::Tab},
    WordName {u"themedata", Word::Skip},
    WordName {u"u", Word::U},
    WordName {u"uc", Word::Uc},
    WordName {u"ul", Word::Ul},
    WordName {u"uld", Word::Ul},
    WordName {u"uldb", Word::Ul},
    WordName {u"ulnone", Word::Ulnone},
    WordName {u"ulth", Word::Ul},
    WordName {u"ulw", Word::Ul},
    WordName {u"up", Word::Up},
    WordName {u"v", Word::V},
    WordName {u"xmlnstbl", Word::Skip},
};

// Checked at compile time, so an entry added out of order fails the build instead of making lookUp
// miss words.
constexpr bool wordsSorted()
{
    for (std::size_t i = 1; i < kWords.size(); ++i)
        if (!(kWords[i - 1].name < kWords[i].name))
            return false;
    return true;
}
static_assert(wordsSorted());

std::optional<Word> lookUp(QStringView name)
{
    // The view's UTF-16 units serve directly as the key, without a copy. lower_bound finds the
    // first name not less than the key, and only an exact match counts, so an unknown or partial
    // name gives nothing.
    const std::u16string_view key(name.utf16(), std::size_t(name.size()));
    const auto it = std::lower_bound(kWords.begin(), kWords.end(), key,
                                     [](const WordName& w, std::u16string_view k) { return w.name < k; });
    if (it == kWords.end() || it->name != key)
        return std::nullopt;
    return it->word;
}

// Where the characters of the current group go: shown text, the font or colour table being read,
// or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Saved by an opening brace and restored by the matching closing one, so anything set inside a
// group ends with it.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the default font (\deff)
    int halfPoints = 24;
    int color = 0; // index into the colour table; 0: default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    RtfScript script = RtfScript::Normal;
    int raise = 0; // half points, \up positive, \dn negative
    int unicodeSkip = 1; // \uc
    // Inside {\*\nesttableprops}: skipped, but its \nestrow ends a row of a nested table.
    bool nestTableProps = false;
};

struct FontEntry {
    QString name;
    int charset = -1; // \fcharset; -1: none given
    int codePage = 0; // \cpg; 0: none given
};

constexpr int kMaxFonts = 4096;
constexpr int kMaxCodePages = 32;
constexpr int kMaxColors = 4096;
constexpr qsizetype kMaxFontName = 256;
// Digits beyond this are not added, so the int conversion of a parameter cannot overflow.
constexpr qint64 kMaxParameter = 0x7FFFFFFF;

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// -1 for any other character, which ends \'hh after fewer than two digits.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// All state for one input; each read call makes one Parser and runs it once.
class Parser {
public:
    // rawBytes: the characters of `in` are the bytes of the data (Latin-1), so
    // those from 0x80 on are text bytes of the current code page.
    Parser(QStringView in, bool rawBytes)
        : m_in(in)
        , m_rawBytes(rawBytes)
    {
    }

    RtfDocument run()
    {
        while (m_pos < m_in.size() && !m_ended) {
            const QChar c = m_in[m_pos++];
            switch (c.unicode()) {
            case '{':
                m_skipCount = 0;
                openGroup();
                break;
            case '}':
                m_skipCount = 0;
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (m_skipCount > 0)
                    --m_skipCount;
                else
                    literal(c);
                break;
            }
        }
        // A high surrogate still waiting at the end becomes U+FFFD.
        flushHighSurrogate();
        return std::move(m_doc);
    }

private:
    // Past kMaxDepth, groups are only counted, not saved, so their closing braces are matched
    // without popping a state. Any brace also drops a pending lead byte.
    void openGroup()
    {
        m_lead = -1;
        if (m_stack.size() >= RtfReader::kMaxDepth) {
            ++m_overflowDepth;
            return;
        }
        m_stack.append(m_state);
    }

    // A font table group that closes commits the name being read, even without a ';'. A closing
    // brace with no saved state, or one that empties the stack, ends the document; anything after
    // it is ignored.
    void closeGroup()
    {
        m_lead = -1;
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        if (m_state.destination == Destination::FontTable)
            commitFont();
        if (m_stack.isEmpty()) {
            m_ended = true;
            return;
        }
        m_state = m_stack.takeLast();
        // The restored state may differ from the current one, so the format has to be resolved
        // again.
        m_formatDirty = true;
        // The outermost group has closed: the document ends here.
        if (m_stack.isEmpty())
            m_ended = true;
    }

    // A backslash at the end of the input is ignored. A letter after it starts a control word;
    // anything else is a single control symbol.
    void controlSequence()
    {
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in[m_pos];
        if (isAsciiLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        if (c == QLatin1Char('\'')) {
            int value = 0;
            int digits = 0;
            // Example: \'e9 reads two digits and gives 233; \'g reads none and adds nothing. The
            // digits are read even while skipping, so they are never taken as text later.
            while (digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0) {
                value = value * 16 + hexValue(m_in[m_pos++]);
                ++digits;
            }
            if (consumeSkip() || digits == 0)
                return;
            byte(uchar(value));
            return;
        }
        if (consumeSkip())
            return;
        switch (c.unicode()) {
        case '\\':
        case '{':
        case '}':
            // Also the second byte of a double-byte character.
            if (m_lead >= 0)
                byte(uchar(c.unicode()));
            else
                appendChar(c);
            break;
        case '\r':
        case '\n': // Cocoa: a backslash before a line break is a paragraph end
            mark(QLatin1Char('\n'));
            break;
        case '~':
            appendChar(QChar(0x00A0));
            break;
        case '_':
            appendChar(QChar(0x2011));
            break;
        case '*':
            // The group becomes a skipped destination; words inside it are not applied, except
            // \nesttableprops and its \nestrow.
            m_state.destination = Destination::Skip;
            break;
        default: // \- (optional hyphen), \| and the rest: nothing to show
            break;
        }
    }

    // Reads the letters, a '-' only when a digit follows it, the digits and one space delimiter.
    // Example: "\fs20 x" gives name fs, parameter 20 and leaves the position at "x"; "\b-" gives b
    // without a parameter and leaves the '-' as text.
    void controlWord()
    {
        m_lead = -1;
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isAsciiLetter(m_in[m_pos]))
            ++m_pos;
        const QStringView name = m_in.mid(start, m_pos - start);

        bool negative = false;
        if (m_pos + 1 < m_in.size() && m_in[m_pos] == QLatin1Char('-') && isDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        bool hasParameter = false;
        qint64 value = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            hasParameter = true;
            value = std::min(kMaxParameter, value * 10 + (m_in[m_pos].unicode() - '0'));
            ++m_pos;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char(' '))
            ++m_pos;
        const int parameter = int(negative ? -value : value);

        const std::optional<Word> word = lookUp(name);
        // \bin's data are skipped whatever the state: they may hold braces.
        if (word == Word::Bin) {
            // This runs before consumeSkip, so the jump happens even while fallback characters are
            // being skipped, and the \bin word itself does not count as one. The jump stops at the
            // end of the input.
            if (hasParameter && parameter > 0)
                m_pos = std::min(m_in.size(), m_pos + parameter);
            return;
        }
        // consumeSkip runs first, so any control word, known or not, counts as one skipped
        // fallback character.
        if (consumeSkip() || !word)
            return;
        if (word == Word::NestTableProps) {
            // The flag is set only when the \* group stands directly inside text, so that its
            // \nestrow ends a row; the group is skipped in either case.
            m_state.nestTableProps = m_state.destination == Destination::Skip && !m_stack.isEmpty()
                && m_stack.last().destination == Destination::Text;
            m_state.destination = Destination::Skip;
            return;
        }
        if (word == Word::NestRow && m_state.nestTableProps) {
            endRow(true);
            return;
        }
        if (m_state.destination == Destination::Skip)
            return;
        apply(*word, hasParameter, parameter);
    }

    // Words that set the destination or document-wide settings act wherever they appear; then the
    // font and colour tables take their own words; only in text do formatting and special
    // characters act. A toggle without a parameter or with a nonzero one turns on, so "\b0" turns
    // bold off.
    void apply(Word word, bool hasParameter, int parameter)
    {
        const bool on = !hasParameter || parameter != 0;
        switch (word) {
        case Word::Skip:
            m_state.destination = Destination::Skip;
            return;
        case Word::Fonttbl:
            m_state.destination = Destination::FontTable;
            // -1 means no \f has been seen yet, so charsets and names before one are dropped.
            m_tableFont = -1;
            m_fontName.clear();
            return;
        case Word::Colortbl:
            m_state.destination = Destination::ColorTable;
            m_colorParts = {};
            return;
        case Word::Ansi:
            m_codePage = CodePage::kWindowsLatin1;
            return;
        case Word::Pc:
            m_codePage = 437;
            return;
        case Word::Pca:
            m_codePage = 850;
            return;
        case Word::Mac:
            m_codePage = CodePage::kMacRoman;
            return;
        case Word::Ansicpg:
            // Zero or negative values keep the current code page.
            if (hasParameter && parameter > 0)
                m_codePage = parameter;
            return;
        case Word::Deff:
            if (hasParameter)
                m_defaultFont = parameter;
            m_formatDirty = true;
            return;
        case Word::U:
            // The character goes in before skipping is armed, so the next unicodeSkip characters,
            // symbols or words are dropped. Without a parameter nothing is added, but skipping
            // still starts.
            if (hasParameter)
                unicode(parameter);
            m_skipCount = m_state.unicodeSkip;
            return;
        case Word::Uc:
            if (hasParameter)
                m_state.unicodeSkip = std::clamp(parameter, 0, 64);
            return;
        default:
            break;
        }

        if (m_state.destination == Destination::FontTable) {
            // A new \f commits the name collected for the previous font, so entries without a ';'
            // still get their names.
            if (word == Word::F && hasParameter) {
                commitFont();
                m_tableFont = parameter;
            } else if ((word == Word::Fcharset || word == Word::Cpg) && hasParameter && m_tableFont >= 0
                       && (m_fonts.contains(m_tableFont) || m_fonts.size() < kMaxFonts)) {
                if (word == Word::Fcharset)
                    m_fonts[m_tableFont].charset = parameter;
                else
                    m_fonts[m_tableFont].codePage = parameter;
            }
            return;
        }
        if (m_state.destination == Destination::ColorTable) {
            // Components are held to 0..255, and a word without a parameter sets 0. set tells
            // "\red0;" (black) apart from a bare ";" (the default colour).
            const int component = std::clamp(hasParameter ? parameter : 0, 0, 255);
            if (word == Word::Red)
                m_colorParts.red = component;
            else if (word == Word::Green)
                m_colorParts.green = component;
            else if (word == Word::Blue)
                m_colorParts.blue = component;
            else
                return;
            m_colorParts.set = true;
            return;
        }

        switch (word) {
        case Word::Par:
            mark(QLatin1Char('\n'));
            break;
        case Word::Line:
            mark(QChar::LineSeparator);
            break;
        case Word::Tab:
            mark(QLatin1Char('\t'));
            break;
        case Word::Cell:
            // The tab goes in before the next cell's text: the row's end
            // takes the place of the last one.
            if (m_state.destination == Destination::Text)
                ++m_pendingCells;
            break;
        case Word::Row:
        case Word::NestRow:
            endRow(false);
            break;
        case Word::Page:
            mark(QLatin1Char('\n'));
            break;
        case Word::Plain:
            m_state.font = -1;
            m_state.halfPoints = 24;
            m_state.color = 0;
            m_state.bold = m_state.italic = m_state.underline = false;
            m_state.strike = m_state.hidden = false;
            m_state.script = RtfScript::Normal;
            m_state.raise = 0;
            m_formatDirty = true;
            break;
        case Word::Strike:
            m_state.strike = on;
            m_formatDirty = true;
            break;
        case Word::V:
            m_state.hidden = on;
            m_formatDirty = true;
            break;
        case Word::Super:
            m_state.script = RtfScript::Super;
            m_formatDirty = true;
            break;
        case Word::Sub:
            m_state.script = RtfScript::Sub;
            m_formatDirty = true;
            break;
        case Word::NoSuperSub:
            m_state.script = RtfScript::Normal;
            m_formatDirty = true;
            break;
        case Word::Up:
        case Word::Dn: {
            // Half points, 6 when none is given.
            const int amount = std::clamp(hasParameter ? parameter : 6, -3276, 3276);
            m_state.raise = word == Word::Up ? amount : -amount;
            m_formatDirty = true;
            break;
        }
        case Word::B:
            m_state.bold = on;
            m_formatDirty = true;
            break;
        case Word::I:
            m_state.italic = on;
            m_formatDirty = true;
            break;
        case Word::Ul:
            m_state.underline = on;
            m_formatDirty = true;
            break;
        case Word::Ulnone:
            m_state.underline = false;
            m_formatDirty = true;
            break;
        case Word::F:
            if (hasParameter)
                m_state.font = parameter;
            m_formatDirty = true;
            break;
        case Word::Fs:
            // A missing, zero or negative size falls back to 24 half points; large ones are capped
            // at 3276. Example: \fs7 gives 7, i.e. 3.5 pt.
            m_state.halfPoints = hasParameter && parameter > 0 ? std::min(parameter, 3276) : 24;
            m_formatDirty = true;
            break;
        case Word::Cf:
            // An index beyond the colour table gives no colour when the format is resolved.
            m_state.color = hasParameter ? parameter : 0;
            m_formatDirty = true;
            break;
        case Word::Lquote:
            appendChar(QChar(0x2018));
            break;
        case Word::Rquote:
            appendChar(QChar(0x2019));
            break;
        case Word::Ldblquote:
            appendChar(QChar(0x201C));
            break;
        case Word::Rdblquote:
            appendChar(QChar(0x201D));
            break;
        case Word::Emdash:
            appendChar(QChar(0x2014));
            break;
        case Word::Endash:
            appendChar(QChar(0x2013));
            break;
        case Word::Bullet:
            appendChar(QChar(0x2022));
            break;
        case Word::Emspace:
            appendChar(QChar(0x2003));
            break;
        case Word::Enspace:
            appendChar(QChar(0x2002));
            break;
        case Word::Qmspace:
            appendChar(QChar(0x2005));
            break;
        default: // \pard and the table words outside their tables
            break;
        }
    }

    // True (and one less to skip) while the characters after a \uN are being skipped.
    bool consumeSkip()
    {
        if (m_skipCount <= 0)
            return false;
        --m_skipCount;
        return true;
    }

    // A character written as it stands: ';' ends an entry of the font and colour tables.
    void literal(QChar c)
    {
        // The second byte of a double-byte character may be any ASCII character.
        if (m_lead >= 0 && c.unicode() < 0x80 && c != QLatin1Char(';')) {
            byte(uchar(c.unicode()));
            return;
        }
        // In UTF-16 input a character from 0x80 up is already text; only in raw mode is it a byte
        // to decode.
        if (m_rawBytes && c.unicode() >= 0x80) {
            byte(uchar(c.unicode()));
            return;
        }
        // In text, a symbol font maps even ASCII characters to its own glyphs.
        if (c.unicode() >= 0x20 && m_state.destination == Destination::Text
            && codePageOf(currentFontNumber()) == CodePage::kSymbol) {
            appendChar(CodePage::symbolChar(fontName(currentFontNumber()), c.unicode()));
            return;
        }
        if (c == QLatin1Char(';')) {
            if (m_state.destination == Destination::FontTable) {
                commitFont();
                return;
            }
            if (m_state.destination == Destination::ColorTable) {
                commitColor();
                return;
            }
        }
        appendChar(c);
    }

    // A byte of text in the code page of the current font (of the font being
    // named in the font table); a lead byte waits for the byte after it.
    void byte(uchar b)
    {
        // In the font table the code page of the font being defined decides, so a name decodes in
        // its own encoding.
        const bool table = m_state.destination == Destination::FontTable;
        const int fontNumber = table ? m_tableFont : currentFontNumber();
        int number = codePageOf(fontNumber);
        // In a symbol font each byte is one character. Inside the font table a symbol font is read
        // as Windows Latin 1.
        if (number == CodePage::kSymbol && !table) {
            m_lead = -1;
            appendChar(CodePage::symbolChar(fontName(fontNumber), b));
            return;
        }
        if (number == CodePage::kSymbol || !CodePage::isKnown(number))
            number = CodePage::kWindowsLatin1;
        if (number == CodePage::kWindowsLatin1 || number == CodePage::kMacRoman) {
            m_lead = -1;
            appendChar(number == CodePage::kMacRoman ? TextCodec::macRomanChar(b) : TextCodec::cp1252Char(b));
            return;
        }
        // A null page (kMaxCodePages already in use) falls back to Windows Latin 1.
        CodePage* page = codePage(number);
        if (!page) {
            m_lead = -1;
            appendChar(TextCodec::cp1252Char(b));
            return;
        }
        // In a double-byte page a lead byte is held and decoded together with the byte after it;
        // any other byte is decoded alone.
        if (page->isDoubleByte()) {
            if (m_lead >= 0) {
                const uchar lead = uchar(m_lead);
                m_lead = -1;
                appendText(page->decode(lead, b));
                return;
            }
            if (page->isLeadByte(b)) {
                m_lead = b;
                return;
            }
        }
        m_lead = -1;
        appendText(page->decode(b));
    }

    void appendText(const QString& text)
    {
        for (const QChar c : text)
            appendChar(c);
    }

    // The code page of a font (CodePage::kSymbol for a symbol font): its \cpg,
    // else its charset's, else the document's. Mac writers mark their fonts
    // ANSI (0): in a Mac document that is Mac Roman.
    int codePageOf(int fontNumber) const
    {
        // Example: a font with \fcharset0 gives Mac Roman in a \mac document and Windows Latin 1
        // otherwise. Charset 1, no charset, or a charset that ofCharset maps to 0 gives the
        // document's page; a \cpg above 0 overrides the charset.
        const auto it = m_fonts.constFind(fontNumber);
        if (it == m_fonts.cend() || (it->codePage <= 0 && (it->charset < 0 || it->charset == 1)))
            return m_codePage;
        if (it->codePage > 0)
            return it->codePage;
        if (it->charset == 0)
            return m_codePage == CodePage::kMacRoman ? m_codePage : CodePage::kWindowsLatin1;
        const int number = CodePage::ofCharset(it->charset);
        return number == 0 ? m_codePage : number;
    }

    QString fontName(int fontNumber) const
    {
        const auto it = m_fonts.constFind(fontNumber);
        return it == m_fonts.cend() ? QString() : it->name;
    }

    // One decoder per number, made once and cached. When kMaxCodePages exist no new one is made
    // and the caller falls back.
    CodePage* codePage(int number)
    {
        const auto it = m_codePages.constFind(number);
        if (it != m_codePages.cend())
            return it->get();
        if (m_codePages.size() >= kMaxCodePages)
            return nullptr;
        return m_codePages.insert(number, std::make_shared<CodePage>(number))->get();
    }

    void unicode(int parameter)
    {
        const int value = parameter < 0 ? parameter + 0x10000 : parameter;
        if (value < 0)
            return;
        // In a symbol font, values from F020 to F0FF are mapped through symbolChar; above 0xFFFF a
        // value becomes a surrogate pair.
        if (value >= 0xF020 && value <= 0xF0FF && m_state.destination == Destination::Text
            && codePageOf(currentFontNumber()) == CodePage::kSymbol) {
            appendChar(CodePage::symbolChar(fontName(currentFontNumber()), char16_t(value)));
        } else if (value <= 0xFFFF) {
            appendChar(QChar(char16_t(value)));
        } else if (value <= 0x10FFFF) {
            const char32_t cp = char32_t(value);
            appendChar(QChar(QChar::highSurrogate(cp)));
            appendChar(QChar(QChar::lowSurrogate(cp)));
        }
    }

    // Text for the current destination; control characters other than tab are dropped.
    void appendChar(QChar c)
    {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return;
        switch (m_state.destination) {
        case Destination::Text:
            if (c == QLatin1Char('\t'))
                mark(c);
            else
                emitUnit(c);
            break;
        case Destination::FontTable:
            if (c.unicode() >= 0x20 && m_fontName.size() < kMaxFontName)
                m_fontName += c;
            break;
        default:
            break;
        }
    }

    // The end of a table row ends the paragraph of its last cell; a row ending
    // right after a nested table's row (the cell that held it) adds no empty one.
    void endRow(bool nested)
    {
        // Pending cells are cleared first, so no cell tabs go in before the row's '\n'. put clears
        // m_rowEnded, so two row ends with nothing between add one paragraph end, while a nested
        // row end always adds one.
        m_pendingCells = 0;
        if (m_rowEnded && !nested)
            return;
        flushHighSurrogate();
        put(QLatin1Char('\n'));
        m_rowEnded = true;
    }

    // A paragraph end, line break or tab.
    void mark(QChar c)
    {
        if (m_state.destination != Destination::Text)
            return;
        flushHighSurrogate();
        put(c);
    }

    // A high surrogate waits for its low half, and a lone low half becomes U+FFFD. A pair goes in
    // only when both units fit under kMaxText, so the limit never splits a pair.
    void emitUnit(QChar c)
    {
        if (c.isHighSurrogate()) {
            flushHighSurrogate();
            m_highSurrogate = c;
            return;
        }
        if (c.isLowSurrogate()) {
            if (m_highSurrogate.isNull()) {
                put(QChar::ReplacementCharacter);
                return;
            }
            if (m_doc.length() + 2 > RtfReader::kMaxText) {
                m_ended = true;
                return;
            }
            put(m_highSurrogate);
            put(c);
            m_highSurrogate = QChar();
            return;
        }
        flushHighSurrogate();
        put(c);
    }

    // A high surrogate without its low half becomes U+FFFD.
    void flushHighSurrogate()
    {
        if (m_highSurrogate.isNull())
            return;
        m_highSurrogate = QChar();
        put(QChar::ReplacementCharacter);
    }

    void put(QChar c)
    {
        m_rowEnded = false;
        // Tabs for cells ended since the last text go in first: "\cell\cell x" gives "\t\tx". The
        // count is zeroed before the recursive puts, so they add no more tabs.
        if (m_pendingCells > 0) {
            const int cells = std::exchange(m_pendingCells, 0);
            for (int i = 0; i < cells; ++i)
                put(QLatin1Char('\t'));
        }
        // At kMaxText the document stops taking text and run ends.
        if (m_doc.length() >= RtfReader::kMaxText) {
            m_ended = true;
            return;
        }
        // The format is rebuilt only when something changed since the last character.
        if (m_formatDirty) {
            m_format = resolvedFormat();
            m_formatDirty = false;
        }
        // Once kMaxRuns exist, each further character takes the last run's format, so no new run
        // is made.
        if (m_doc.runs().size() >= RtfReader::kMaxRuns)
            m_doc.append(c, m_doc.runs().last().format);
        else
            m_doc.append(c, m_format);
    }

    // A state font of -1 stands for the \deff font.
    int currentFontNumber() const { return m_state.font < 0 ? m_defaultFont : m_state.font; }

    RtfFormat resolvedFormat() const
    {
        RtfFormat f;
        // An unknown font number gives an empty name, i.e. the default font.
        f.font = m_fonts.value(currentFontNumber()).name;
        f.halfPoints = m_state.halfPoints;
        // Index 0 and indexes beyond the table leave the colour unset.
        if (m_state.color > 0 && m_state.color < m_colors.size())
            f.color = m_colors[m_state.color];
        f.bold = m_state.bold;
        f.italic = m_state.italic;
        f.underline = m_state.underline;
        f.strike = m_state.strike;
        f.hidden = m_state.hidden;
        f.script = m_state.script;
        f.raise = m_state.raise;
        return f;
    }

    // Runs at ';', at a new \f and when the table group closes. The collected name is cleared in
    // every case, and stored, trimmed, only for a font number that has been seen.
    void commitFont()
    {
        const QString name = m_fontName.trimmed();
        m_fontName.clear();
        if (m_tableFont < 0 || name.isEmpty())
            return;
        if (!m_fonts.contains(m_tableFont) && m_fonts.size() >= kMaxFonts)
            return;
        m_fonts[m_tableFont].name = name;
        m_formatDirty = true;
    }

    void commitColor()
    {
        // Each ';' adds one entry while below kMaxColors, so \cfN picks the entry ended by the
        // (N+1)-th ';'; an entry without components is nullopt.
        if (m_colors.size() < kMaxColors) {
            if (m_colorParts.set)
                m_colors.append(quint32(m_colorParts.red) << 16 | quint32(m_colorParts.green) << 8 | quint32(m_colorParts.blue));
            else
                m_colors.append(std::nullopt);
        }
        m_colorParts = {};
        m_formatDirty = true;
    }

    QStringView m_in;
    const bool m_rawBytes;
    qsizetype m_pos = 0;
    bool m_ended = false;

    GroupState m_state;
    QList<GroupState> m_stack;
    int m_overflowDepth = 0;
    int m_skipCount = 0; // characters still to skip after \uN

    // Set by \ansi, \mac, \pc, \pca and \ansicpg; fonts without a code page of their own use it.
    int m_codePage = CodePage::kWindowsLatin1; // the document's
    QHash<int, std::shared_ptr<CodePage>> m_codePages;
    int m_lead = -1; // the first byte of a double-byte character
    int m_pendingCells = 0; // cells ended since the last text
    bool m_rowEnded = false; // nothing since the end of a table row
    // Font number from \deff; used while the state names no font.
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_tableFont = -1;
    QString m_fontName;
    QList<std::optional<quint32>> m_colors;
    struct {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool set = false;
    } m_colorParts;

    QChar m_highSurrogate;
    RtfFormat m_format;
    // True at the start, so the first character gets a format built from the state.
    bool m_formatDirty = true;
    RtfDocument m_doc;
};

}

RtfDocument RtfReader::read(QStringView rtf)
{
    // QString input is already text, so characters from 0x80 up are not code page bytes.
    return Parser(rtf, false).run();
}

RtfDocument RtfReader::read(QByteArrayView rtf)
{
    // Data in UTF-8 (some programs write their text so) is read as such text.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Stateless decoding with a check: any invalid UTF-8 makes the whole input go through as
    // Latin-1, one character per byte, for the parser to decode by code page. Pure ASCII RTF is
    // valid UTF-8 and takes the first path; its \'hh escapes still go through code pages.
    const QString text = utf8.decode(rtf);
    if (!utf8.hasError())
        return read(QStringView(text));
    const QString bytes = QString::fromLatin1(rtf);
    return Parser(bytes, true).run();
}
