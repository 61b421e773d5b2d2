#pragma once
// The page position dialog: the preview's canvas position typed in. Opened by
// the preview on a double click on its canvas (application-modal, shown
// without waiting, since its opener fills the fields after showing it).
// "Übernehmen" moves the canvas to the whole numbers at the start of the two
// fields (0 without one); "Abbruch" and the close box leave it where it was.

#include "app/ui/AppWindow.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

class Koordinaten : public AppWindow {
    Q_OBJECT
public:
    Koordinaten();

    // The canvas to move.
    QPointer<QWidget> objekt;
    // Both fields as plain whole numbers.
    void setPosition(int x, int y);

    QLineEdit* EditField1 = nullptr; // X
    QLineEdit* EditField2 = nullptr; // Y
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnOk = nullptr;

protected:
    void escapePressed() override;

private:
    void BtnOk_Action();
};
