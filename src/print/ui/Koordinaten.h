#pragma once
// The page position dialog: the preview's canvas position typed in. Opened by
// the preview on a double click on its canvas (application-modal, shown
// without waiting, since its opener fills the fields after showing it).
// "Übernehmen" moves the canvas to the whole numbers at the start of the two
// fields (0 without one); "Abbruch" and the close box leave it where it was.

#include "app/ui/AppWindow.h"

#include <QPointer>

class QLineEdit;

class Koordinaten : public AppWindow {
    Q_OBJECT
public:
    Koordinaten();

    // The canvas to move.
    QPointer<QWidget> objekt;
    // Both fields as plain whole numbers.
    void setPosition(int x, int y);

protected:
    void escapePressed() override;

private:
    void BtnOk_Action();
    QLineEdit* m_EditField1 = nullptr; // X
    QLineEdit* m_EditField2 = nullptr; // Y
};
