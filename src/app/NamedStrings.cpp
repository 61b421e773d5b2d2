/*
 * Keeps preference entries in a map keyed by the case-folded key, where each entry holds the key
 * as last set and its value text. Read fills the map from a TAB-separated UTF-8 file and remembers
 * that file and whether it was read whole. Save goes through write, which first keeps a ".bak"
 * copy of a file that could not be read whole and then replaces the file through WholeFile::write.
 * Every typed Set turns its value into text and ends in the QStringList setter. Typed Get calls
 * read the text through Value and the static parse helpers. m_reportedFailure ties Set and Save
 * together, so one failure is shown only once until something changes.
 */
#include "app/NamedStrings.h"

#include "core/MessageSink.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace {

// Separates the key from the value within a line, and the list elements within a value.
const QChar kTab(u'\t');

// A TAB, CR or LF would split an entry or a list element: each becomes a blank.
QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return text;
}

// "Color" and "COLOR" reach the same entry; the Entry keeps the spelling last set, and that
// spelling is what write puts into the file.
QString folded(const QString& key)
{
    return key.toCaseFolded();
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only "True" in any letter case gives true; any other text, such as "1" or "yes", reads as false.
bool parseBool(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Cleaned absolute path, so a relative and an absolute name of the same file compare equal when
// write checks for the unreadable file.
QString samePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}

NamedStrings::NamedStrings(const QString& file)
{
    Read(file);
}

bool NamedStrings::Read(const QString& file)
{
    // Clearing first means a missing file leaves the store empty rather than holding older
    // entries.
    Clear();
    m_lastFileUsed = file;
    m_lastError.clear();
    m_unreadableFile.clear();
    const QFileInfo info(file);
    // m_lastFileUsed already names the file here, so a later Save without an argument creates it
    // at that path.
    if (file.isEmpty() || !info.exists()) {
        m_lastError = QStringLiteral("Das File: ") + info.fileName() + QStringLiteral(" konnte nicht gefunden werden.");
        if (!m_unwritableTold)
            MessageSink::show(m_lastError, MessageSink::Kind::Warning);
        return false;
    }

    QFile in(file);
    QByteArray bytes;
    // whole stays true only if opening, reading and UTF-8 decoding all succeed.
    bool whole = in.open(QIODevice::ReadOnly);
    if (whole) {
        bytes = in.readAll();
        whole = in.error() == QFileDevice::NoError;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Whatever text decode returns is still parsed below, so the entries before and after a bad
    // byte sequence are kept.
    QString text = decoder.decode(bytes);
    whole = whole && !decoder.hasError();
    if (!whole) {
        // Keep what could be read; the file itself is copied before it is replaced.
        m_unreadableFile = samePath(file);
        m_lastError = QStringLiteral("Das File: ") + info.fileName()
            + QStringLiteral(" konnte nicht vollständig gelesen werden. Vor dem nächsten Speichern wird "
                             "eine Kopie davon angelegt.");
        MessageSink::show(m_lastError, MessageSink::Kind::Warning);
    }

    // CRLF is replaced first, so each pair becomes one line break; bare CRs then become breaks
    // too.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        // Only the first TAB splits key from value; any later TABs stay in the value as list
        // separators. A line with no TAB gives an empty value.
        const qsizetype tab = line.indexOf(kTab);
        const QString key = tab < 0 ? line : line.left(tab);
        if (key.isEmpty())
            continue;
        QString rest = tab < 0 ? QString() : line.mid(tab + 1);
        // With kMaxValueLength 10000: if index 9999 holds a high surrogate, the value is cut to
        // 9999 so the pair is not split.
        if (rest.size() > kMaxValueLength) {
            // Not inside a surrogate pair.
            const qsizetype cut
                = rest.at(kMaxValueLength - 1).isHighSurrogate() ? kMaxValueLength - 1 : kMaxValueLength;
            rest.truncate(cut);
        }
        // An empty value removes a key set by an earlier line; a later line with the same folded
        // key replaces the earlier entry.
        if (rest.isEmpty())
            m_items.remove(folded(key));
        else
            m_items.insert(folded(key), Entry {key, rest});
    }
    // Entries read before a failure stay in the store even when this returns false.
    return whole;
}

bool NamedStrings::Save(const QString& file)
{
    const bool ok = write(file);
    // Both the argument and m_lastFileUsed were empty; the message stays in lastError without
    // being shown.
    if (!ok && m_lastFileUsed.isEmpty())
        return false; // no file named: nothing to tell the user
    if (ok) {
        // A success re-arms reporting, so the next failure is shown even if its text is the same.
        m_reportedFailure.clear();
    } else if (!m_unwritableTold && !m_lastError.isEmpty() && m_lastError != m_reportedFailure) {
        // The same failure for the same entries is shown once (the quit saves
        // twice).
        MessageSink::show(m_lastError, MessageSink::Kind::Error);
        m_reportedFailure = m_lastError;
    }
    return ok;
}

bool NamedStrings::write(const QString& file)
{
    // A given file becomes the default for later saves, even if this write fails.
    if (!file.isEmpty())
        m_lastFileUsed = file;
    const QString target = m_lastFileUsed;
    m_lastError.clear();
    if (target.isEmpty()) {
        m_lastError = QStringLiteral("Keine Einstellungsdatei angegeben.");
        return false;
    }
    const QFileInfo info(target);
    const QString native = QDir::toNativeSeparators(info.absoluteFilePath());

    // The copy is made only when the target is the file found unreadable and it still exists.
    // Names go "prefs.bak", then "prefs.bak2", "prefs.bak3" for a target "prefs", skipping names
    // that exist.
    if (!m_unreadableFile.isEmpty() && m_unreadableFile == samePath(target) && info.exists()) {
        QString copy = target + QStringLiteral(".bak");
        for (int n = 2; QFileInfo::exists(copy); ++n)
            copy = target + QStringLiteral(".bak") + QString::number(n);
        QFile in(target);
        // The raw bytes are read again, so the copy keeps exactly what the decoder rejected.
        const bool read = in.open(QIODevice::ReadOnly);
        const QByteArray bytes = read ? in.readAll() : QByteArray();
        const WholeFile::Result kept = read && in.error() == QFileDevice::NoError
            ? WholeFile::write(copy, bytes)
            : WholeFile::Result {false, 0, QString()};
        // Without a copy nothing is written; m_unreadableFile stays set, so the next Save tries
        // the copy again.
        if (!kept) {
            m_lastError = QStringLiteral("Das File: ") + info.fileName()
                + QStringLiteral(" konnte nicht gelesen und nicht gesichert werden; es wird nicht "
                                 "überschrieben.")
                + (kept.reason.isEmpty() ? QString() : QLatin1Char(' ') + kept.reason);
            return false;
        }
        m_keptCopy = copy;
        // Cleared so later saves of the same file make no further copies.
        m_unreadableFile.clear();
    }

    // Creates missing folders for the target; a failure here shows up as a failed WholeFile::write
    // below.
    QDir().mkpath(info.absolutePath());
    QByteArray data;
    // QMap order: entries are written sorted by folded key, the same order keys() returns.
    for (const Entry& e : std::as_const(m_items))
        data += e.key.toUtf8() + '\t' + e.value.toUtf8() + '\n';
    // A failed write leaves the old file as it was.
    const WholeFile::Result written = WholeFile::write(target, data);
    if (!written) {
        m_lastError = QStringLiteral("Das Textfile kann nicht erstellt werden: ") + QLatin1Char('\n') + native
            + QStringLiteral("\n\n") + written.reason;
        return false;
    }
    return true;
}

bool NamedStrings::Get(const QString& key, QString& value) const
{
    const auto it = m_items.constFind(folded(key));
    if (it == m_items.cend())
        return false;
    value = it->value;
    return true;
}

void NamedStrings::Set(const QString& key, const QString& value)
{
    Set(key, QStringList {value});
}

void NamedStrings::Set(const QString& key, const QStringList& elements)
{
    // TAB, CR and LF become blanks in the key, so a key cannot split a line. A key left empty is
    // ignored.
    const QString cleanKey = oneLine(key);
    if (cleanKey.isEmpty())
        return;
    // Any change re-arms Save's message, so a repeated failure with new entries is shown again.
    m_reportedFailure.clear();
    // A list of two empty elements is kept, stored as a single TAB.
    if (elements.isEmpty() || (elements.size() == 1 && elements.first().isEmpty())) {
        m_items.remove(folded(cleanKey));
        return;
    }
    QString joined;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i > 0)
            joined += kTab;
        joined += oneLine(elements.at(i));
    }
    // insert replaces an existing entry, including its stored spelling of the key.
    m_items.insert(folded(cleanKey), Entry {cleanKey, joined});
}

void NamedStrings::Clear()
{
    m_reportedFailure.clear();
    m_items.clear();
}

void NamedStrings::Clear(const QString& key)
{
    Set(key, QString());
}

bool NamedStrings::contains(const QString& key) const
{
    return m_items.contains(folded(key));
}

QString NamedStrings::Value(const QString& key) const
{
    const auto it = m_items.constFind(folded(key));
    return it == m_items.cend() ? QString() : it->value;
}

QStringList NamedStrings::keys() const
{
    QStringList out;
    for (const Entry& e : m_items)
        out << e.key;
    return out;
}

// Any non-empty text gives a value: "True" in any case gives true, and everything else gives
// false.
bool NamedStrings::Get(const QString& key, bool& value) const
{
    const QString text = Value(key);
    if (text.isEmpty())
        return false;
    value = parseBool(text);
    return true;
}

void NamedStrings::Set(const QString& key, bool value)
{
    Set(key, boolText(value));
}

// parseInteger truncates: "3.9" gives 3 and "-3.9" gives -3; "abc" leaves the value unchanged.
bool NamedStrings::Get(const QString& key, qint64& value) const
{
    const std::optional<qint64> n = parseInteger(Value(key));
    if (!n)
        return false;
    value = *n;
    return true;
}

bool NamedStrings::Get(const QString& key, double& value) const
{
    const std::optional<double> n = parseNumber(Value(key));
    if (!n)
        return false;
    value = *n;
    return true;
}

void NamedStrings::Set(const QString& key, double value)
{
    Set(key, numberText(value));
}

bool NamedStrings::Get(const QString& key, QColor& value) const
{
    const std::optional<QColor> c = parseColour(Value(key));
    if (!c)
        return false;
    value = *c;
    return true;
}

void NamedStrings::Set(const QString& key, const QColor& value)
{
    Set(key, colourText(value));
}

// Returns true whenever text is present. Text that is not valid Base64, because toLatin1 and
// AbortOnBase64DecodingErrors reject it, or that is not valid UTF-8 gives an empty QFileInfo.
bool NamedStrings::Get(const QString& key, QFileInfo& value) const
{
    const QString text = Value(key);
    if (text.isEmpty())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString path = decoded ? utf8.decode(decoded.decoded) : QString();
    value = (path.isEmpty() || utf8.hasError()) ? QFileInfo() : QFileInfo(path);
    return true;
}

void NamedStrings::Set(const QString& key, const QFileInfo& value)
{
    if (value.filePath().isEmpty()) {
        Clear(key);
        return;
    }
    // Base64 of the UTF-8 absolute path keeps a path with TABs or line breaks on one line.
    Set(key, QString::fromLatin1(value.absoluteFilePath().toUtf8().toBase64()));
}

QStringList NamedStrings::elements(const QString& key) const
{
    const QString text = Value(key);
    // "a\t\tb" gives three elements with an empty middle one.
    return text.isEmpty() ? QStringList() : text.split(kTab);
}

bool NamedStrings::Get(const QString& key, QStringList& value) const
{
    const QStringList list = elements(key);
    if (list.isEmpty())
        return false;
    value = list;
    return true;
}

// All or nothing: one element that is not a number leaves the variable unchanged and returns
// false.
bool NamedStrings::Get(const QString& key, QList<qint64>& value) const
{
    const QStringList list = elements(key);
    if (list.isEmpty())
        return false;
    QList<qint64> out;
    out.reserve(list.size());
    for (const QString& s : list) {
        const std::optional<qint64> n = parseInteger(s);
        if (!n)
            return false;
        out << *n;
    }
    value = out;
    return true;
}

// Integers go through doubles and numberText, so 7 is stored as "7".
void NamedStrings::Set(const QString& key, const QList<qint64>& value)
{
    QList<double> d;
    d.reserve(value.size());
    for (qint64 v : value)
        d << static_cast<double>(v);
    Set(key, d);
}

void NamedStrings::Set(const QString& key, const QList<float>& value)
{
    QList<double> d;
    d.reserve(value.size());
    for (float v : value)
        d << static_cast<double>(v);
    Set(key, d);
}

bool NamedStrings::Get(const QString& key, QList<double>& value) const
{
    const QStringList list = elements(key);
    if (list.isEmpty())
        return false;
    QList<double> out;
    out.reserve(list.size());
    for (const QString& s : list) {
        const std::optional<double> n = parseNumber(s);
        if (!n)
            return false;
        out << *n;
    }
    value = out;
    return true;
}

void NamedStrings::Set(const QString& key, const QList<double>& value)
{
    QStringList texts;
    texts.reserve(value.size());
    for (double v : value)
        texts << numberText(v);
    Set(key, texts);
}

bool NamedStrings::Get(const QString& key, QList<bool>& value) const
{
    const QStringList list = elements(key);
    if (list.isEmpty())
        return false;
    QList<bool> out;
    out.reserve(list.size());
    for (const QString& s : list)
        out << parseBool(s);
    value = out;
    return true;
}

void NamedStrings::Set(const QString& key, const QList<bool>& value)
{
    QStringList texts;
    texts.reserve(value.size());
    for (bool v : value)
        texts << boolText(v);
    Set(key, texts);
}

void NamedStrings::SetWindowRect(const QString& key, const QRect& rect)
{
    // A frame at (-20, 10) sized 60 by 40 is stored as "1\t50\t100\t80".
    const QList<qint64> values {qMax<qint64>(1, rect.x()), qMax<qint64>(50, rect.y()), qMax<qint64>(100, rect.width()),
        qMax<qint64>(80, rect.height())};
    Set(windowPosKey(key), values);
}

std::optional<QPoint> NamedStrings::StoredWindowPos(const QString& key, const QRect& screen) const
{
    QList<qint64> v;
    if (!Get(windowPosKey(key), v) || v.size() < 4)
        return std::nullopt;
    // Stored numbers come from a file: keep them within int before any arithmetic.
    const auto clampInt = [](qint64 n) { return std::clamp<qint64>(n, -1000000, 1000000); };
    qint64 left = clampInt(v[0]);
    qint64 top = clampInt(v[1]);
    const qint64 width = clampInt(v[2]);
    const qint64 height = clampInt(v[3]);
    // The left and top limits are applied last, so they win. On a 1920x1080 screen at the origin,
    // stored left 1900, top 1000, size 800x600 gives (1120, 480). A width of 2500 gives left -580
    // and then 0.
    if (!screen.isEmpty()) {
        // The right and bottom edges stay on the main screen, and so do the left
        // edge and the title bar, also for a window wider or taller than the screen.
        left = qMin<qint64>(screen.x() + screen.width() - width, left);
        top = qMin<qint64>(screen.y() + screen.height() - height, top);
        left = qMax<qint64>(screen.x(), left);
        top = qMax<qint64>(screen.y(), top);
    }
    return QPoint(static_cast<int>(left), static_cast<int>(top));
}

QRect NamedStrings::mainScreenGeometry()
{
    // primaryScreen needs a QGuiApplication; without one the empty rectangle means StoredWindowPos
    // applies no limits.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QString NamedStrings::numberText(double value)
{
    // C locale, shortest text that reads back the same double: 2.0 gives "2" and 0.1 gives "0.1".
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> NamedStrings::parseNumber(const QString& text)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // "1.234,5" gives 1234.5 and "1,234.5" gives 1234.5. "1,5" gives 1.5, and "1.234" stays 1.234.
    const qsizetype point = s.lastIndexOf(u'.');
    const qsizetype comma = s.lastIndexOf(u',');
    if (point >= 0 && comma >= 0) {
        // Both marks: the later one is the decimal mark, the other one groups digits.
        if (comma > point) {
            s.remove(u'.');
            s.replace(u',', u'.');
        } else {
            s.remove(u',');
        }
    } else if (comma >= 0) {
        s.replace(u',', u'.');
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    // Text that does not parse, and infinities or NaN, give no value.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> NamedStrings::parseInteger(const QString& text)
{
    const std::optional<double> v = parseNumber(text);
    // 2^63 is the first double beyond the range of qint64.
    if (!v || std::fabs(*v) >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*v));
}

// Exactly six hex digits in either case; "#FF8000" is rejected by its length.
std::optional<QColor> NamedStrings::parseColour(const QString& text)
{
    if (text.size() != 6)
        return std::nullopt;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(text.at(i).toUpper());
        if (d < 0)
            return std::nullopt;
        digits[i] = d;
    }
    // "FF8000" gives red 255, green 128, blue 0.
    return QColor(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

QString NamedStrings::colourText(const QColor& colour)
{
    static const char kDigits[] = "0123456789ABCDEF";
    QString out;
    // QColor(255, 128, 0) gives "FF8000": 255 is 15*16+15, so "FF"; 128 is 8*16+0, so "80".
    for (int c : {colour.red(), colour.green(), colour.blue()}) {
        out += QLatin1Char(kDigits[c / 16]);
        out += QLatin1Char(kDigits[c % 16]);
    }
    return out;
}
