#!/usr/bin/env fontforge -lang=py -script
# Builds the glyph font "PelvarinNormal" of the chart page from the free DejaVu
# Sans outlines: the astrological symbols are copied onto the letters that the
# program's glyph tables use, so a body, sign or aspect is drawn as one letter.
# A symbol wider than MAX_ADVANCE is scaled down as a whole (outline and
# advance), so a row of the aspect lists, three aspect-and-body pairs, fits
# the list's 113 design units at the radix list's size 23.
#
#   fontforge -lang=py -script tools/font/make_pelvarin.py [output.ttf] [DejaVuSans.ttf]
#   /usr/bin/python3 tools/font/make_pelvarin.py ...   (Debian: python3-fontforge)
#
# Default output: resources/PelvarinNormal.ttf of the repository. The font is
# renamed as the Bitstream Vera licence asks (no "Bitstream", "Vera" or
# "DejaVu" in its names); its licence text is resources/PelvarinNormal-LICENSE.txt.

import os
import sys

import fontforge
import psMat

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "resources", "PelvarinNormal.ttf")
SRC = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Widest advance of a glyph, in em.
MAX_ADVANCE = 0.8

# Letter of the glyph font -> code point of the symbol in DejaVu Sans.
GLYPHS = [
    # Bodies 0 to 12: Sun to Pluto, node, south node, Lilith (glyph table "plz").
    ("a", 0x2609), ("b", 0x263D), ("c", 0x263F), ("d", 0x2640), ("e", 0x2642),
    ("f", 0x2643), ("g", 0x2644), ("h", 0x2645), ("i", 0x2646), ("j", 0x2647),
    ("n", 0x260A), ("o", 0x260B), ("m", 0x26B8),
    # Signs Aries to Pisces (glyph table "tkz").
    ("N", 0x2648), ("O", 0x2649), ("P", 0x264A), ("Q", 0x264B), ("R", 0x264C), ("S", 0x264D),
    ("T", 0x264E), ("U", 0x264F), ("V", 0x2650), ("W", 0x2651), ("X", 0x2652), ("Y", 0x2653),
    # Aspects 1 to 4 (glyph table "konstz"): conjunction, 45 degrees, square, opposition.
    ("1", 0x260C), ("4", 0x2220), ("3", 0x25A1), ("5", 0x260D),
    # Separators of the group-fate glyph texts, as plain punctuation.
    (" ", 0x0020), (",", 0x002C), (".", 0x002E), ("-", 0x002D),
]

NOTICE = ("Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. "
          "Bitstream Vera is a trademark of Bitstream, Inc. "
          "DejaVu changes are in public domain. "
          "PelvarinNormal is a renamed subset of DejaVu Sans with its symbols moved onto letters.")

src = fontforge.open(SRC)
font = fontforge.font()
font.encoding = "UnicodeFull"
font.em = src.em
font.ascent = src.ascent
font.descent = src.descent
font.fontname = "PelvarinNormal"
font.familyname = "PelvarinNormal"
font.fullname = "PelvarinNormal"
font.weight = "Regular"
font.version = "1.0"
font.copyright = NOTICE
font.os2_vendor = "PELV"
font.appendSFNTName("English (US)", "Family", "PelvarinNormal")
font.appendSFNTName("English (US)", "SubFamily", "Regular")
font.appendSFNTName("English (US)", "Fullname", "PelvarinNormal")
font.appendSFNTName("English (US)", "UniqueID", "PelvarinNormal 1.0")
font.appendSFNTName("English (US)", "Preferred Family", "PelvarinNormal")
font.appendSFNTName("English (US)", "License",
                    "Bitstream Vera licence, see PelvarinNormal-LICENSE.txt")

font.createChar(-1, ".notdef")
for letter, code in GLYPHS:
    if code not in src:
        raise SystemExit("DejaVu Sans lacks U+%04X" % code)
    src.selection.select(code)
    src.copy()
    font.selection.select(ord(letter))
    font.paste()
    glyph = font[ord(letter)]
    glyph.glyphname = fontforge.nameFromUnicode(ord(letter))
    width = src[code].width
    widest = int(MAX_ADVANCE * font.em)
    if width > widest:
        # Scaled about the origin: the symbol keeps its proportions, its
        # baseline and its share of side bearings.
        glyph.transform(psMat.scale(widest / width))
        width = widest
    glyph.width = width

font.selection.all()
font.round()
font.generate(OUT)
print("wrote", OUT, len(GLYPHS), "glyphs")
