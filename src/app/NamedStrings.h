#pragma once
// The preferences store: named texts in memory, read from and written to the
// preferences file. One line per entry: key, TAB, value; list values are their
// elements joined by TAB. Keys compare without regard to letter case.
//
// Typed values are turned into texts here: booleans "True"/"False", numbers with
// a point (read with a point or a comma), colours as six upper-case hex digits
// RRGGBB, folder items as the Base64 of their absolute path, lists TAB-joined.
// A TAB, CR or LF inside a value becomes a blank, so every entry stays one line.
//
// Window positions: the entry "<key>_LeftTopWidthHeight" holds left, top, width
// and height in screen points; restoring moves the window only (not its size)
// and keeps its title bar on the main screen.

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class NamedStrings {
public:
    NamedStrings() = default;
    // Makes the store and reads the file (see Read).
    explicit NamedStrings(const QString& file);

    // Replaces all entries by those of the file and remembers the file for Save.
    // Values are cut to kMaxValueLength characters.
    // A missing file shows "Das File: <name> konnte nicht gefunden werden." and
    // leaves the store empty. Returns false when the file is missing or could not
    // be read; lastError() then holds the message.
    bool Read(const QString& file);

    // Writes all entries to the file (or to the file of the last Read/Save when
    // none is given), atomically: the old file stays whole until the new one is
    // complete. When the file existed but could not be read at start, a copy of
    // it is kept (file name + ".bak") before it is replaced. Returns false, with
    // the message kept in lastError(), when nothing could be written; the
    // message is shown unless the same failure was shown for the same entries
    // already (nothing was set in between).
    bool Save(const QString& file = QString());

    // A value longer than this many characters is cut when the file is read;
    // the file keeps it until the next save.
    static constexpr qsizetype kMaxValueLength = 10000;

    // The user was told why this file cannot be made or written (a read-only
    // folder): a missing file and a failed Save are not shown again.
    void setUnwritableTold(bool told) { m_unwritableTold = told; }

    QString LastFileUsed() const { return m_lastFileUsed; }
    QString lastError() const { return m_lastError; }
    // Path of the copy Save kept of an unreadable file; empty when none was made.
    QString keptCopy() const { return m_keptCopy; }

    // Text: the value receives the stored text when the key is present.
    bool Get(const QString& key, QString& value) const;
    // Stores the text; an empty text removes the key.
    void Set(const QString& key, const QString& value);
    void Set(const QString& key, const char* value) { Set(key, QString::fromUtf8(value)); }
    // The central setter: no elements, or one empty element, removes the key.
    void Set(const QString& key, const QStringList& elements);

    void Clear();
    void Clear(const QString& key);

    bool contains(const QString& key) const;
    // The stored text, or an empty text for a missing key.
    QString Value(const QString& key) const;
    // Keys in the order Save writes them.
    QStringList keys() const;
    qsizetype count() const { return m_items.size(); }

    // Typed getters leave the variable unchanged (and return false) when the key
    // is missing, its text is empty or cannot be read as the type.
    bool Get(const QString& key, bool& value) const;
    void Set(const QString& key, bool value);

    // Integers are stored in the number form; reading truncates toward zero.
    bool Get(const QString& key, qint64& value) const;
    void Set(const QString& key, qint64 value) { Set(key, static_cast<double>(value)); }

    bool Get(const QString& key, double& value) const;
    void Set(const QString& key, double value);

    bool Get(const QString& key, QColor& value) const;
    void Set(const QString& key, const QColor& value);

    // Folder item: an empty QFileInfo removes the key; a stored reference that
    // does not decode gives an empty QFileInfo.
    bool Get(const QString& key, QFileInfo& value) const;
    void Set(const QString& key, const QFileInfo& value);

    // Lists: a missing or empty entry leaves the variable unchanged; otherwise it
    // receives exactly the stored elements. A number list with an element that is
    // no number is not taken at all.
    bool Get(const QString& key, QStringList& value) const;
    bool Get(const QString& key, QList<qint64>& value) const;
    void Set(const QString& key, const QList<qint64>& value);
    void Set(const QString& key, const QList<float>& value);
    bool Get(const QString& key, QList<double>& value) const;
    void Set(const QString& key, const QList<double>& value);
    bool Get(const QString& key, QList<bool>& value) const;
    void Set(const QString& key, const QList<bool>& value);

    // Window positions. `Window` is a top-level window class with x(), y(),
    // width(), height() and move(int, int) (QWidget); x() and y() are the place
    // of its frame.
    template <class Window> void SetWindowPos(const QString& key, const Window* window)
    {
        if (window)
            SetWindowRect(key, QRect(window->x(), window->y(), window->width(), window->height()));
    }
    template <class Window> bool GetWindowPos(const QString& key, Window* window) const
    {
        if (!window)
            return false;
        const std::optional<QPoint> pos = StoredWindowPos(key, mainScreenGeometry());
        if (!pos)
            return false;
        window->move(pos->x(), pos->y());
        return true;
    }

    // Stores left, top, width and height, raised to at least 1, 50, 100 and 80.
    void SetWindowRect(const QString& key, const QRect& rect);
    // The place a window stored under the key goes to on a screen of the given
    // geometry; none when the entry is missing or has fewer than four numbers.
    std::optional<QPoint> StoredWindowPos(const QString& key, const QRect& screen) const;
    // The whole main screen; an empty rectangle when there is no screen.
    static QRect mainScreenGeometry();

    static QString windowPosKey(const QString& key) { return key + QStringLiteral("_LeftTopWidthHeight"); }

    // Number texts of the file: written with a point and no grouping, whole
    // numbers without a fraction; read with a point or a comma.
    static QString numberText(double value);
    static std::optional<double> parseNumber(const QString& text);
    // A number truncated toward zero; none outside the 64-bit range.
    static std::optional<qint64> parseInteger(const QString& text);
    static std::optional<QColor> parseColour(const QString& text);
    static QString colourText(const QColor& colour);

private:
    struct Entry {
        QString key;
        QString value;
    };
    QStringList elements(const QString& key) const;
    bool write(const QString& file);

    QMap<QString, Entry> m_items; // case-folded key -> entry
    QString m_lastFileUsed;
    QString m_lastError;
    QString m_keptCopy;
    // The failure of Save last shown; cleared by every change and every success.
    QString m_reportedFailure;
    bool m_unwritableTold = false;
    // The file of the last Read existed but could not be read whole.
    QString m_unreadableFile;
};
