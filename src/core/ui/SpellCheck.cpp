/*
 * Underlines misspelt words in a QTextEdit or QPlainTextEdit by acting as a syntax highlighter on
 * its document, and replaces the field's context menu with one that offers Hunspell's suggestions.
 * One function-static Dictionary serves every checker: it loads the de_DE files from the current
 * folder on first use and reloads them only after the folder string changes. highlightBlock and
 * contextMenuAt split text with the same letter pattern, so the menu offers suggestions for the
 * word that was underlined. Choosing a suggestion goes through replaceWord.
 */
#include "core/ui/SpellCheck.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextEdit>

#include <memory>

namespace {

const QString kDefaultFolder = QStringLiteral("/usr/share/hunspell");
const QString kDictionary = QStringLiteral("de_DE");

// The dictionary of the current folder, shared by every checker; loaded on
// first use and again after the folder changed.
struct Dictionary {
    // folder is the folder asked for, and loadedFrom is the folder the last load attempt used.
    QString folder = kDefaultFolder;
    QString loadedFrom;
    bool tried = false;
    std::unique_ptr<Hunspell> hunspell;
    bool latin1 = false; // the dictionary's words are ISO 8859-1, else UTF-8

    Hunspell* get()
    {
        // A failed attempt is cached as well, so files added to the same folder later are not seen
        // until the folder is set to a different path.
        if (tried && loadedFrom == folder)
            return hunspell.get();
        tried = true;
        loadedFrom = folder;
        // The old dictionary is dropped before the files are checked, so a folder without them
        // leaves no dictionary loaded.
        hunspell.reset();
        const QDir dir(folder);
        const QString aff = dir.filePath(kDictionary + QStringLiteral(".aff"));
        const QString dic = dir.filePath(kDictionary + QStringLiteral(".dic"));
        if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
            return nullptr;
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
        // Both spellings of the ISO 8859-1 name are accepted, and any other encoding name is
        // handled as UTF-8.
        const QString encoding = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
        latin1 = encoding.startsWith(QLatin1String("ISO8859-1")) || encoding.startsWith(QLatin1String("ISO-8859-1"));
        return hunspell.get();
    }

    std::string encode(const QString& word) const
    {
        // toLatin1 would turn characters above U+00FF into '?', which is why encodable is checked
        // first.
        if (latin1)
            return word.toLatin1().toStdString();
        return word.toUtf8().toStdString();
    }
    QString decode(const std::string& word) const
    {
        if (latin1)
            return QString::fromLatin1(word.data(), qsizetype(word.size()));
        return QString::fromUtf8(word.data(), qsizetype(word.size()));
    }
    // A word the dictionary's encoding cannot hold is not checked.
    bool encodable(const QString& word) const
    {
        if (!latin1)
            return true;
        for (QChar c : word)
            if (c.unicode() > 0xFF)
                return false;
        return true;
    }
};

Dictionary& dictionary()
{
    static Dictionary d;
    return d;
}

const QRegularExpression& wordPattern()
{
    // The pattern matches letters and combining marks only, so digits, hyphens and apostrophes
    // split words and "Geburts-Datum" is checked as two words.
    static const QRegularExpression re(QStringLiteral("[\\p{L}\\p{M}]+"));
    return re;
}

QTextCharFormat misspeltFormat()
{
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    f.setUnderlineColor(Qt::red);
    return f;
}

}

// The base constructor parents the highlighter to the field's document, so the document owns it.
SpellCheck::SpellCheck(QTextEdit* field)
    : QSyntaxHighlighter(field->document())
    , m_textEdit(field)
{
    hookContextMenu(field);
}

SpellCheck::SpellCheck(QPlainTextEdit* field)
    : QSyntaxHighlighter(field->document())
    , m_plainEdit(field)
{
    hookContextMenu(field);
}

SpellCheck::~SpellCheck() = default;

QString SpellCheck::dictionaryFolder()
{
    return dictionary().folder;
}

void SpellCheck::setDictionaryFolder(const QString& folder)
{
    dictionary().folder = folder.isEmpty() ? kDefaultFolder : folder;
}

bool SpellCheck::isActive() const
{
    return dictionary().get() != nullptr;
}

bool SpellCheck::isMisspelt(const QString& word) const
{
    Dictionary& d = dictionary();
    Hunspell* h = d.get();
    // With no dictionary, an empty word, or a word the encoding cannot hold, the word counts as
    // correct and is never underlined.
    if (!h || word.isEmpty() || !d.encodable(word))
        return false;
    return !h->spell(d.encode(word));
}

QStringList SpellCheck::suggestions(const QString& word) const
{
    Dictionary& d = dictionary();
    Hunspell* h = d.get();
    QStringList out;
    if (!h || !d.encodable(word))
        return out;
    for (const std::string& s : h->suggest(d.encode(word)))
        out << d.decode(s);
    return out;
}

void SpellCheck::highlightBlock(const QString& text)
{
    // This call also loads the dictionary when the first block is highlighted.
    if (!isActive())
        return;
    const QTextCharFormat format = misspeltFormat();
    auto it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (isMisspelt(m.captured()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), format);
    }
}

void SpellCheck::hookContextMenu(QWidget* field)
{
    // The custom policy suppresses the field's own context menu, and the signal below is used
    // instead.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint& pos) {
        // The signal gives widget coordinates; the text sits in the viewport.
        QWidget* viewport = m_textEdit ? m_textEdit->viewport() : m_plainEdit ? m_plainEdit->viewport() : field;
        const QPoint inViewport = viewport->mapFrom(field, pos);
        // The unique_ptr deletes the menu and its suggestion actions once exec returns, after any
        // chosen replacement has already run.
        std::unique_ptr<QMenu> menu(contextMenuAt(inViewport));
        if (menu)
            menu->exec(field->mapToGlobal(pos));
    });
}

QTextCursor SpellCheck::cursorAt(const QPoint& viewportPos) const
{
    if (m_textEdit)
        return m_textEdit->cursorForPosition(viewportPos);
    if (m_plainEdit)
        return m_plainEdit->cursorForPosition(viewportPos);
    return QTextCursor();
}

QMenu* SpellCheck::standardMenu(const QPoint& viewportPos) const
{
    if (m_textEdit)
        return m_textEdit->createStandardContextMenu(viewportPos);
    if (m_plainEdit)
        return m_plainEdit->createStandardContextMenu(viewportPos);
    return new QMenu();
}

QMenu* SpellCheck::contextMenuAt(const QPoint& viewportPos)
{
    QMenu* menu = standardMenu(viewportPos);
    QTextCursor at = cursorAt(viewportPos);
    // The cursor is null when both field pointers are null; the menu is then the empty one from
    // standardMenu.
    if (at.isNull() || !isActive())
        return menu;
    // The word around the position, found with the same pattern the check uses.
    const QTextBlock block = at.block();
    const int inBlock = at.position() - block.position();
    QTextCursor word;
    auto it = wordPattern().globalMatch(block.text());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The end is inclusive, so a click right after the last letter still hits the word: in
        // "Haus Baum" position 4 falls in "Haus" (0 to 4). The first word containing the position
        // ends the search, whether it is misspelt or not.
        if (m.capturedStart() <= inBlock && inBlock <= m.capturedEnd()) {
            if (isMisspelt(m.captured())) {
                word = QTextCursor(block);
                word.setPosition(block.position() + int(m.capturedStart()));
                word.setPosition(block.position() + int(m.capturedEnd()), QTextCursor::KeepAnchor);
            }
            break;
        }
    }
    if (word.isNull())
        return menu;
    const QStringList offers = suggestions(word.selectedText());
    if (offers.isEmpty())
        return menu;
    // value(0) is nullptr for an empty menu, and insertAction then appends; otherwise the
    // suggestions go above the standard items in Hunspell's order.
    QAction* first = menu->actions().value(0);
    for (const QString& offer : offers) {
        auto* a = new QAction(offer, menu);
        // The lambda keeps its own copy of the cursor with the word selected.
        connect(a, &QAction::triggered, this, [this, word, offer] { replaceWord(word, offer); });
        menu->insertAction(first, a);
    }
    menu->insertSeparator(first);
    return menu;
}

void SpellCheck::replaceWord(QTextCursor word, const QString& replacement)
{
    // One edit block: a single undo restores the word. The field hears of the
    // change through its document as of any typing.
    word.beginEditBlock();
    // insertText replaces the cursor's selection, which is the misspelt word.
    word.insertText(replacement);
    word.endEditBlock();
}
