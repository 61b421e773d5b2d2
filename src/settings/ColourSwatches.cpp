/*
 * Holds the one fixed table of colour swatches for the display page and looks a swatch up by its
 * control name. Each entry ties a control name and label to a ColorSettings member, its preference
 * key, what a pick repaints, and the swatch's design top and height. Callers reach the colour
 * itself through the member pointer.
 */
#include "settings/ColourSwatches.h"

#include <cstring>

namespace ColourSwatches {

const std::array<Swatch, kCount>& swatches()
{
    using R = Repaints;
    // Function-local static: it is built once on first use and every caller shares the same
    // entries. The order is top to bottom, the tops rise steadily, and only the house-number
    // swatch is one point taller.
    static const std::array<Swatch, kCount> table {{
        {"FarbeACMC", "AC/MC", &ColorSettings::ColorACMC, "ColorACMC", R::Chart, 72, 18},
        {"FarbeAktGrad", "AktGrad", &ColorSettings::ColorAktGrad, "ColorAktGrad", R::Chart, 91, 18},
        {"FarbeAktPunkt", "AktPunkt", &ColorSettings::ColorAktPunkt, "ColorAktPunkt", R::Chart, 111, 18},
        {"FarbeEpheMLines", "EphemKreuz", &ColorSettings::colorEphe, "ColorEphe", R::Ephemeris, 131, 18},
        {"FarbeTierkreis", "Farbe Tierkreis", &ColorSettings::ColorTK_Kreis, "ColorTK_Kreis", R::Chart, 151, 18},
        {"FarbeFenster", "Fenster", &ColorSettings::ColorFenster, "ColorFenster", R::Window, 171, 18},
        {"FarbeGSPoint", "GSP-Grade", &ColorSettings::ColorGSP_Grad, "ColorGSP_Grad", R::Chart, 191, 18},
        {"FarbeHsNrn", "HausNummern", &ColorSettings::ColorHsNrn, "ColorHsNrn", R::Chart, 209, 19},
        {"FarbeLP", "LaufenderPunkt", &ColorSettings::ColorLP, "ColorLP", R::Chart, 231, 18},
        {"FarbeRadPls", "RadixPlaneten", &ColorSettings::ColorRadixPls, "ColorRadixPls", R::Chart, 250, 18},
        {"FarbeRahmen", "Rahmen", &ColorSettings::ColorFrames, "ColorFrames", R::Chart, 270, 18},
        {"FarbeRR", "RythmRaster", &ColorSettings::ColorRR, "ColorRR", R::Chart, 291, 18},
        {"FarbeSignatur", "Signatur", &ColorSettings::ColorSignatur, "ColorSignatur", R::Chart, 310, 18},
        {"FarbeTextfeld", "TextFeld", &ColorSettings::ColorTextfeld, "ColorTextfeld", R::Chart, 329, 18},
        {"FarbeTierkreise1", "Tierkreise/Häuser", &ColorSettings::ColorCircles, "ColorCircles", R::Chart, 350, 18},
        {"FarbeTransPl", "TransitPlaneten", &ColorSettings::ColorTransPls, "ColorTransPls", R::Chart, 371, 18},
        {"FarbeVerbund", "Verbund", &ColorSettings::ColorVerbund, "ColorVerbund", R::Chart, 390, 18},
    }};
    return table;
}

int indexOf(const char* name)
{
    // Linear scan with strcmp over all kCount names; a name must match exactly and must not be
    // null. For example, "FarbeLP" gives 8 and an unknown name gives -1.
    for (int i = 0; i < kCount; ++i)
        if (std::strcmp(swatches()[size_t(i)].name, name) == 0)
            return i;
    return -1;
}

}
