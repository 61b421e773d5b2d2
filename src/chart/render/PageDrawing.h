#pragma once
// Running one drawing of the chart page. An error in the middle of the page (a
// chart table read outside its entries, a failed group-fate query) ends the
// drawing at that point, with the page drawn up to there; the error reaches the
// user as a German message and the program goes on. A drawing at another scale
// (print, export) puts the window's scale back however it ends.

#include <QString>

#include <functional>

struct ChartState;

namespace PageDrawing {

// Runs draw(); returns false when it ended with an error, which has then been
// shown through MessageSink as "Fehler beim Zeichnen des Horoskops: …".
bool run(const std::function<void()>& draw);

// The text shown for an error that ended the drawing.
QString errorText(const QString& detail);

}

// Sets the page scale skalFaktor for its lifetime and restores the previous
// value on destruction, also when an error leaves the drawing.
class ScaleGuard {
public:
    ScaleGuard(ChartState& state, double scale);
    ~ScaleGuard();
    ScaleGuard(const ScaleGuard&) = delete;
    ScaleGuard& operator=(const ScaleGuard&) = delete;

private:
    ChartState& m_state;
    double m_previous;
};
