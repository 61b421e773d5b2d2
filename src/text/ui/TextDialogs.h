#pragma once
// The file and colour dialogs of the text windows, replaceable as a whole
// (tests answer them without showing anything). The defaults are the
// platform's dialogs; printing goes through the print seam (PrintBackend).

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct TextDialogs {
    // An existing text or RTF file, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& startFolder)> chooseOpenFile;
    // The target of a save: `start` is a folder, a file or empty, `name` the
    // proposed file name, `typeName` the file type offered ("text/rtf" or
    // "text/plain"). Empty when cancelled.
    std::function<QString(QWidget* parent, const QString& start, const QString& name, const QString& typeName)>
        chooseSaveFile;
    // A folder, chosen starting at `start`; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;
    // The colour picker opened at `current`; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& current)> chooseColour;

    static TextDialogs platform();
};

// The dialogs every text window uses.
TextDialogs& textDialogs();
