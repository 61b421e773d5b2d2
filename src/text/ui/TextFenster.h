#pragma once
// The styled-text window. It works in one of two modes, fixed when it is made:
//   comment mode (slot Kommentar, position "HorKommentar"): edits the comment
//     of the current chart, entry field Kommentar; a changed comment goes back
//     into the entry record when the window closes, and the close waits for
//     the save dialog of the horoscope; before another chart takes the
//     chart's place (chartEvents().chartLeaving()) a window on the chart
//     closes so. The dialog's "Abbruch" cancels the close: the window stays
//     with its words (and the chart in place, when another was about to come),
//     and its next close offers the dialog again; the window's own "Abbruch"
//     takes words not stored out of the chart's comment again, so the words
//     not stored are always those of an open window. Whoever opens the save
//     dialog, it stores the words typed for the chart, and the title names
//     the record it stored them in. The comment of a file's record not
//     computed yet stays with that record; the quit asks before it drops
//     words typed for it;
//   file mode (slot TextFenster, position "Textfenster"): edits a free text or
//     a ".txt"/".rtf" file; closing a changed text asks whether to save it.
// Several file windows may be open; the newest holds the slot. Each window
// keeps its own mode, modified flag, file, styled-or-plain state and page
// setup, so one window's state never decides another's close or save.
//
// The text area's tools (font, size, bold, italic, underline, colour) follow
// the text under the caret without marking anything as changed; using one
// changes the selection, marks the text changed and makes it a styled text.

#include "app/ui/AppWindow.h"
#include "app/ui/ChartCompanions.h"
#include "app/ui/MenuCommandTarget.h"
#include "core/BirthEntry.h"
#include "text/TextSearch.h"

#include <QColor>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <optional>

struct AppContext;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class SpellCheck;
class WindowRegistry;
class TextFenster;

// The text area: takes dropped files to its window; a paragraph held in
// several blocks (LongLines) is copied as the one line it is, and a paragraph
// break typed or pasted into it is a break of its own.
class Textfeld : public QTextEdit {
    Q_OBJECT
public:
    // The MIME type of a copy that holds hidden text: the copy as RTF.
    static constexpr char kStyledMimeType[] = "application/x-vendrakollo-rtf";

    explicit Textfeld(TextFenster* window, QWidget* parent);

    // Lays the text out up to `position` block by block, the window painting
    // between the steps (input held back): a jump far into a big text that
    // Qt has not laid out yet would otherwise lay it all out at once.
    void layOutUpTo(int position);

signals:
    void pressed();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TextFenster* m_window;
};

// The colour box: the colour of the selected text in a black frame.
class ColourBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_colour = Qt::black;
};

class TextFenster : public AppWindow, public MenuCommandTarget, public CommentWindow {
    Q_OBJECT
public:
    TextFenster(AppContext& ctx, bool commentMode, QWidget* parent = nullptr);
    ~TextFenster() override;

    // A new file window (never the newest one reused) holding `path`, shown;
    // an empty path gives an empty window. When the file is refused (too
    // large, unreadable) or its load is cancelled, the window made for it goes
    // again without showing: nullptr.
    static TextFenster* fileToNewTextfenster(AppContext& ctx, const QString& path);
    // The sizes of the size popup.
    static const QStringList& fontSizes();

    bool commentMode() const { return m_comment; }
    bool Flg_TextChanged() const { return m_changed; }
    // Changed words: the close asks (file mode) or offers the save dialog.
    bool asksBeforeClose() const override { return m_changed; }
    // True while the text counts as styled (RTF) text.
    bool isStyled() const { return m_styled; }
    QString file() const { return m_file; }
    QString DruckformatStr() const { return m_pageFormat; }
    QColor TextFarbe() const { return m_textColour; }
    Textfeld* textfeld() const { return m_text; }

    // Comment mode: loads the comment (the header for an empty one) with the
    // record number in the title. Ignored by file windows.
    void TextFensterModus(bool commentMode, qint64 recordNumber) override;

    // Loads a file into this window (no path: only the flag is cleared). A
    // file over TextFiles::kMaxFileSize is refused before it is read; any
    // other is read off the window's thread and put in step by step, the
    // windows painting meanwhile; a load that takes longer than a second shows
    // a progress window whose "Abbruch" leaves the window empty.
    // False when the file was refused for its size, could not be read or its
    // load was cancelled; true otherwise (also for no path, and for a file of
    // another type, which only gives the window its name).
    bool fTxtIntoTextfeld(const QString& path);
    // The delay before a load shows its progress window (a second); for tests.
    static void setLoadProgressDelay(int ms);
    // Asks for a file and opens it in a new window.
    void Opentxtfile();
    // Dropped files: text and RTF files appended at the end.
    void dropFiles(const QList<QUrl>& urls);
    // Saves the text; true when a file was written (file mode) or the comment
    // was taken (comment mode).
    bool DateiSichern(const QString& name, bool saveAs, const QString& start);
    // Appends text at the end (lists of other windows). A long text goes in
    // step by step, the windows painting between the steps; past the load
    // delay a progress window offers "Abbruch", which leaves the text (and
    // whether it counts as changed) as it was: false then. One undo step
    // either way.
    bool appendText(const QString& text);
    // Finds (and replaces) in the text as the find and replace dialog asks,
    // showing each occurrence for a moment; the number found.
    int Finden(const TextSearch::Request& request);
    // The text window the user was in last (the newest one shown when none
    // was activated since), or nullptr when none is open.
    static TextFenster* lastActive();

    // Appends the template of that name; "Verbund.rtf" is then filled from
    // the chart while the chart window is open.
    void Vorlagen0_Change(const QString& name);
    QString templateFolder() const { return m_templateFolder; }

    // The tools.
    void Schriftmenue_Change(const QString& family);
    void Groessemenue_Change(int row);
    void BtnFett_Action();
    void BtnKursiv_Action();
    void BtnUnterstrichen_Action();
    void BtnFarbe_MouseDown();
    void BtnCancel_Action();
    void BtnOk_Action();
    void BtnDruck_Action();
    // The menu's page setup and print.
    void pageSetup();
    void printStyledText();

    bool menuAction(const QString& itemName) override;
    void enableMenuItems() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setChanged(bool on);
    void loadDocument(const QString& text, bool asRtf);
    // Reads the file off the window's thread and inserts it in steps where
    // `place` (called once the file is read and decoded) puts the cursor, the
    // event loop turning meanwhile (after a second a progress window with
    // "Abbruch"). Nothing when the file is too big or unreadable (both told)
    // or after "Abbruch" (then nothing of it stays); otherwise whether its text
    // begins as RTF data.
    std::optional<bool> insertFile(const QString& path, bool rtfType, const std::function<QTextCursor()>& place);
    void syncTools();
    void styleSelection(const std::function<void(QTextCharFormat&)>& change);
    bool askBeforeClose();
    // chartLeaving: a window on the chart shown with words not stored offers
    // the save dialog and waits for it; "Speichern" closes the window, and
    // "Abbruch" keeps it and the chart (ChartEvents::keepChart). One on a
    // file's record in the birth-data window stays with that record.
    void closeBeforeChartLeaves();
    // The text as the comment holds it: RTF data for a styled text.
    QString commentText() const;
    // Puts the text into the comment of the record it was loaded from; false
    // when that record is gone (a file's record left without "Berechnen").
    bool commitComment();
    void openSaveDialog();
    // The save dialog opened, by whichever window: a window on the chart
    // puts its words into the chart's comment and notes whether the dialog
    // stored them, and under which number.
    void followSaveDialog();
    // The save dialog stored the chart: a header the program made for the
    // moment `chosen`, renewed by the save, is renewed here too.
    void showStoredHeader(const EingRecord& chosen);
    // The close of a changed comment on the chart: the save dialog, and true
    // once it stored the chart ("Speichern"); false after "Abbruch".
    bool saveDialogAnswered();
    // Turns the event loop until the save dialog is answered; true when it
    // stored the chart, or when none is open.
    static bool waitForSaveDialog(WindowRegistry* windows);
    bool writeTo(const QString& path);

    AppContext& m_ctx;
    const bool m_comment;
    bool m_changed = false;
    bool m_styled = false;
    bool m_loading = false;
    bool m_commentLoaded = false;
    BirthEntry::CommentOwner m_owner; // the record the comment was loaded from
    bool m_stored = false; // the save dialog stored the text as it is
    // The chart's comment before this window put words into it that are not
    // stored yet (a save dialog cancelled): "Abbruch" puts it back.
    std::optional<QString> m_commentBefore;
    QString m_file;
    QString m_pageFormat;
    QString m_templateFolder;
    QColor m_textColour = Qt::black;

    QComboBox* m_Schriftmenue = nullptr;
    QComboBox* m_Groessemenue = nullptr;
    QToolButton* m_BtnFett = nullptr;
    QToolButton* m_BtnKursiv = nullptr;
    QToolButton* m_BtnUnterstrichen = nullptr;
    ColourBox* m_BtnFarbe = nullptr;
    QComboBox* m_Vorlagen0 = nullptr;
    Textfeld* m_text = nullptr;
    QPushButton* m_BtnCancel = nullptr;
    QPushButton* m_BtnDruck = nullptr;
    QPushButton* m_BtnOk = nullptr;
    SpellCheck* m_spell = nullptr;
};
