#pragma once
// What the settings window reaches outside itself that tests replace: the
// colour picker, the AC clock and the writing of the preferences. An empty
// hook takes the program's own (see Einstellungen).

#include <QColor>

#include <QString>

#include <functional>

class QWidget;

namespace SettingsUi {

struct Hooks {
    // The colour chooser (Module1.FarbeSelect): the colour picked, or `start`
    // unchanged when the picker is cancelled. Default: QColorDialog.
    std::function<QColor(const QColor& start, QWidget* parent)> pickColour;
    // Restarts the AC clock. Default: the application's runAcUhr.
    std::function<void()> runAcUhr;
    // Writes the preferences; false on failure. Default: Module1::PrefsSave.
    std::function<bool()> savePrefs;
    // The folder chooser: the folder chosen, or an empty text when cancelled.
    // Default: a QFileDialog for folders with the accept button "Select".
    std::function<QString(const QString& title, const QString& prompt, const QString& startFolder, QWidget* parent)>
        chooseFolder;
};

// The system colour picker preset to `start`, with an empty prompt; an
// invalid result (cancelled) gives `start`.
QColor FarbeSelect(const QColor& start, QWidget* parent);
// The platform's folder chooser (see Hooks::chooseFolder).
QString chooseFolder(const QString& title, const QString& prompt, const QString& startFolder, QWidget* parent);

}
