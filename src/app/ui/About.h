#pragma once
// The About window "über {AppName}": program name, long version, copyright line
// and web address above a short note of the author, and a button that closes
// it (Return and Escape too). Registry slot About: one instance while open;
// closing deletes it and the next one returns to the stored place.
// AppUi::install registers it and the menu command "AppAbout" opens it.

#include "app/ui/AppWindow.h"

class QTextEdit;

class About : public AppWindow {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

    // Window position key of the preferences.
    static QString positionKey();

    void BtnClose_Action();

    // The author's note with its "{AppEmail}" placeholder.
    static QString noteText();

private:
    void fillNote();
    QTextEdit* m_txtlog = nullptr;
};
