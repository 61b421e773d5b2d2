#pragma once
// The Septar dialog: asks for the Septar number; "Ok" computes the Septar
// chart and shows it, "Abbruch" turns the Septar mode off. A number whose
// value is 0 (or no number) is refused in the field and is not kept. Slot 5,
// position key "SeptarDialog".

#include "app/ui/AppWindow.h"

class DerivedModes;
class QLabel;
class QLineEdit;

class Septar : public AppWindow {
    Q_OBJECT
public:
    explicit Septar(DerivedModes& modes, QWidget* parent = nullptr);

    static QString refusedText(); // " Keine gültige SeptarNr !"

    void BtnOk_Action();
    void BtnCancel_Action();

protected:
    void escapePressed() override;

private:
    void EditField1_TextChange();
    void setFieldColour(bool error);
    DerivedModes& m_modes;
    QLineEdit* m_EditField1 = nullptr;
    QLabel* m_err = nullptr;
};
