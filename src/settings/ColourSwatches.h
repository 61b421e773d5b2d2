#pragma once
// The colour swatches of the page "Darstellung", top to bottom (in the order
// of their labels): each shows one display colour of ColorSettings and sets it
// from the colour picker. What a pick repaints besides the swatch:
//   Chart       the chart window, when open
//   Ephemeris   the ephemeris window, when open ("EphemKreuz")
//   Window      the settings window's and the chart window's background
//               ("Fenster"), then the chart window as Chart
// Every pick ends with the chart page redrawn when the chart window is open.

#include "core/ChartState.h"

#include <array>

namespace ColourSwatches {

enum class Repaints { Chart, Ephemeris, Window };

struct Swatch {
    const char* name; // control name
    const char* label;
    Rgb ColorSettings::*colour;
    const char* key; // preference key
    Repaints repaints;
    int top; // design top of the swatch (window points)
    int height; // 18, the house-number swatch 19
};

inline constexpr int kCount = 17;
const std::array<Swatch, kCount>& swatches();
// The index of the swatch of that control name, -1 when none.
int indexOf(const char* name);

}
