#pragma once
// Spell checking of a text field with the German dictionary: misspelt words get
// a red wavy underline (a highlighter format, never part of the text's own
// formats, so nothing of it is saved), and the field's context menu lists the
// suggestions for the word under the mouse first; choosing one replaces the
// word as one undo step.
//
// The dictionary is "de_DE" (.aff and .dic) in dictionaryFolder(), by default
// the folder Debian's German dictionary package installs into. Without it
// nothing is checked and nothing is said.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>

class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

class SpellCheck : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Checks the field's document and takes over its context menu.
    explicit SpellCheck(QTextEdit* field);
    explicit SpellCheck(QPlainTextEdit* field);
    ~SpellCheck() override;

    static QString dictionaryFolder();
    // Later checkers (and those made before, on their next check) use the
    // dictionary of this folder; an empty folder restores the default.
    static void setDictionaryFolder(const QString& folder);

    // True while a dictionary is loaded.
    bool isActive() const;
    bool isMisspelt(const QString& word) const;
    QStringList suggestions(const QString& word) const;

    // The context menu for a point of the field's viewport: the suggestions for
    // the misspelt word there (each replacing it), a separator, then the
    // field's standard menu. The caller owns the menu.
    QMenu* contextMenuAt(const QPoint& viewportPos);

protected:
    void highlightBlock(const QString& text) override;

private:
    void hookContextMenu(QWidget* field);
    QTextCursor cursorAt(const QPoint& viewportPos) const;
    QMenu* standardMenu(const QPoint& viewportPos) const;
    void replaceWord(QTextCursor word, const QString& replacement);

    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainEdit;
};
