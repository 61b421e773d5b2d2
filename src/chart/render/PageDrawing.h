#pragma once
// Running one drawing of the chart page. An error in the middle of the page (a
// chart table read outside its entries, a failed group-fate query) ends the
// drawing at that point, with the page drawn up to there; the error reaches the
// user as a German message and the program goes on.

#include <QString>

#include <functional>
#include <optional>

namespace PageDrawing {

// Runs draw(); the detail of the error that ended it, nothing when it ran to
// its end. Shows nothing.
std::optional<QString> attempt(const std::function<void()>& draw);

// Runs draw(); returns false when it ended with an error, which has then been
// shown through MessageSink as "Fehler beim Zeichnen des Horoskops: …".
bool run(const std::function<void()>& draw);

// The text shown for an error that ended the drawing.
QString errorText(const QString& detail);

}
