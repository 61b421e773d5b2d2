#pragma once
// Keeps the glyphs of bodies that stand close together from overlapping:
// getPlGraph moves them apart along the circle, PlGraphKorr staggers them
// towards the wheel centre. Bodies are sorted by a key of 100 x (longitude in
// tenths of a degree, rounded) + body index; key / 1000 is the working
// position (longitude plus the index in thousandths of a degree).

#include <QList>

#include <array>
#include <span>

namespace GlyphSpreading {

// Sorted indexes of the first and last member of a run of close neighbours
// (wrapping at 12); equal when nothing is close.
using Cluster = std::array<int, 3>;

// Drawing positions by body index (12 bodies). `lastBody` is 11 while the
// opposite node is shown, else 10. Positions are not reduced into [0, 360).
QList<double> getPlGraph(std::span<const double> longitudes, double distance, int lastBody);

Cluster getCluster1(const QList<double>& positions, double distance, int lastBody);
// Spreads the members of `cluster` evenly, `distance` apart, about their mean.
void resolveCluster1(const Cluster& cluster, QList<double>& positions, double distance);

// Radial offsets in pixels by body index: bodies 0-11 while the opposite node is
// shown, else 0-10. A body closer than `distance` to the first body of its run
// moves inwards by one more glyph height: (glyphSize + 1) x scale.
QList<double> PlGraphKorr(
    std::span<const double> longitudes, double distance, bool withOppositeNode, int glyphSize, double scale);

// On the shared state: the opposite node takes part while it is shown
// (m1().display.Flg_sMondKn); glyph size and scale from m1().sizes.
QList<double> getPlGraph(std::span<const double> longitudes, double distance);
QList<double> PlGraphKorr(std::span<const double> longitudes, double distance);

}
