#pragma once
// A group-fate text window: the group-fate text of one moving trigger point in
// a text area the user may change for the moment (nothing is stored), with
// "Drucken" and a "speichern" that stays disabled. GSPInfo ("Aphrodite") and
// GSPInfo2 ("Phänomen") are its two windows; GroupFateTexts decides what they
// show. Both take the text-field colour of the settings.

#include "app/ui/AppWindow.h"

class DesignForm;
class QPushButton;
class QTextEdit;

class GroupFateWindow : public AppWindow {
    Q_OBJECT
public:
    QTextEdit* textArea() const { return m_text; }
    // Replaces whatever the text area holds.
    void setGroupFateText(const QString& text);
    // "Drucken": the message "Das Textfeld ist leer!" for an empty text area;
    // else a new printer setup with its defaults, the page setup dialog and
    // the print dialog (either cancelled: nothing more), then the text as
    // plain text, 15 points in from the printable area's corner, on as many
    // pages as it needs. Returns the pages printed.
    int BtnDruck_Action();

protected:
    // `textHeight`: the text area's height in the design; `growsDown`: it
    // follows the bottom edge too. The buttons keep their distance to the
    // right and bottom edges.
    GroupFateWindow(int slot, const QString& key, const QString& title, const char* textName, int textHeight,
        bool growsDown, int saveTop);
    // A button of the design's font that keeps its distance to the right and
    // bottom edges.
    QPushButton* addButton(const char* name, const QString& caption, QRect design);

    // Without a stored position a window opens beside its twin when that is
    // open ("Aphrodite" and "Phänomen" never hide each other), on the screen.
    void showEvent(QShowEvent* event) override;

private:
    void placeBesideTwin();

    DesignForm* m_form = nullptr;
    QTextEdit* m_text = nullptr;
    bool m_shown = false;
};
