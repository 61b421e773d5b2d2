#pragma once
// The equinox and ingress dialog: body, zodiac degree ("TK-Grad") and year;
// "berechnen" computes the chart of the moment the body reaches the degree
// after 1 January of the year, "Abbruch" turns the mode off. A degree outside
// 0..360 or a year that is no whole number is refused in its field. Opening it
// changes neither the chart nor the entry record. Slot 18, position key
// "Aequinoktium".

#include "app/ui/AppWindow.h"

class DerivedModes;
class QComboBox;
class QLineEdit;

class Aequinox : public AppWindow {
    Q_OBJECT
public:
    explicit Aequinox(DerivedModes& modes, QWidget* parent = nullptr);

    void BtnOk_Action();
    void BtnClose_Action();

protected:
    void escapePressed() override;

private:
    void markField(QWidget* field, bool error);
    DerivedModes& m_modes;
    QComboBox* m_CmBoPls = nullptr;
    QLineEdit* m_Jahr = nullptr;
    QComboBox* m_CmBoKl = nullptr;
};
