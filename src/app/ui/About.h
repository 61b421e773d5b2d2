#pragma once
// The About window "über {AppName}": program name, long version, copyright line
// and web address above a short note of the author, and a button that closes
// it (Return and Escape too). One instance while open; closing deletes it and
// the next call makes a new one, which returns to the stored place.

#include <QPointer>
#include <QWidget>

class QLabel;
class LinkingLabel;
class QPushButton;
class QTextEdit;
class QFrame;

class About : public QWidget {
    Q_OBJECT
public:
    // Window position key of the preferences.
    static QString positionKey();
    // The open instance, made (not shown) on first use.
    static About* instance();
    // The instance, shown and raised.
    static About* showAbout();

    QTextEdit* txtlog = nullptr;
    QPushButton* BtnClose = nullptr;
    QLabel* txtAppInfo = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* txtAppName1 = nullptr;
    LinkingLabel* txtAppInfo1 = nullptr;
    QLabel* txtAppVersion = nullptr;

    void BtnClose_Action();

    // The author's note with its "{AppEmail}" placeholder.
    static QString noteText();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    About();
    bool m_opened = false;
    static QPointer<About> s_instance;
};
