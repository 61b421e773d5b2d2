#pragma once
// The find and replace dialog of the text windows: one modeless instance that
// works on the text window the user was in last. Page "Finden" selects the
// next occurrence of a text; page "Ersetzen" replaces one or every occurrence
// from the selection on and says how many, and its "Run" repairs German
// letters whose UTF-8 bytes were read as Mac Roman, over the whole text.
// Each occurrence found is shown for a moment (the application's pause of
// 100 ms) before it is replaced.
// It is the window of registry slot TextFindenFenster.

#include "app/ui/AppWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TextFenster;
class WindowRegistry;

class TextFindenFenster : public AppWindow {
    Q_OBJECT
public:
    TextFindenFenster();

    // The dialog of the registry (made when there is none) on page 0 "Finden"
    // with the focus in its find field, or page 1 "Ersetzen" with the focus in
    // its search field. nullptr while the text library is not installed.
    static TextFindenFenster* open(WindowRegistry& windows, int page);

    void FindeStr();
    void ErsetzenBtn_Action();
    void ErsetzeAlle();
    void BtnSelect_Action();

private:
    QTabWidget* TabPanel2 = nullptr;
    QLineEdit* FindenText = nullptr;
    QPushButton* FindenBtn = nullptr;
    QPushButton* AbbrechenBtn = nullptr;
    QComboBox* PopUpSuchStrs = nullptr;
    QPushButton* BtnSelect = nullptr;
    QLineEdit* SuchText = nullptr;
    QLineEdit* ErsetzeText = nullptr;
    QLabel* Anzahl = nullptr;
    QPushButton* ErsetzenAlleBtn = nullptr;
    QPushButton* ErsetzenAbbrechen = nullptr;
    QPushButton* ErsetzenBtn = nullptr;

    void showPage(int page);
    void pageChanged(int page);
    // The text window to work on; nullptr after the message was shown.
    TextFenster* windowBehind() const;
    bool refuseEqualTexts() const;
    // Replaces every occurrence from `from` on; the count of replacements.
    int replaceAll(TextFenster* window, const QString& search, const QString& replacement, int from,
        Qt::CaseSensitivity sensitivity);
    void showCount(int count);
};
