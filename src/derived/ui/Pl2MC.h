#pragma once
// The body-on-angle dialog: the body (glyph list LB_P, rows Sun..opposite
// node) and the angle (LB_M, "→ AC" .. "→ IC"); "berechnen" computes the
// chart of the moment the body stands on the angle of the radix place,
// "Abbruch" turns the mode off. Opening it changes neither the chart nor the
// entry record. Slot 19, position key "PlMC".

#include "app/ui/AppWindow.h"

class DerivedModes;

class Pl2MC : public AppWindow {
    Q_OBJECT
public:
    explicit Pl2MC(DerivedModes& modes, QWidget* parent = nullptr);

    void BtnOk_Action();
    void BtnClose_Action();

protected:
    void escapePressed() override;

private:
    DerivedModes& m_modes;
};
