#pragma once
// The dialogs of the text windows, replaceable as a whole (tests answer them
// without showing anything). The defaults are the platform's dialogs.

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QPageLayout;
class QPrinter;
class QWidget;

struct TextDialogs {
    // An existing text or RTF file, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& startFolder)> chooseOpenFile;
    // The target of a save: `start` is a folder, a file or empty, `name` the
    // proposed file name, `typeName` the file type offered ("text/rtf" or
    // "text/plain"). Empty when cancelled.
    std::function<QString(QWidget* parent, const QString& start, const QString& name, const QString& typeName)>
        chooseSaveFile;
    // The colour picker opened at `current`; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& current)> chooseColour;
    // The page setup dialog for the printer's layout; false when cancelled.
    std::function<bool(QWidget* parent, QPrinter& printer)> pageSetup;
    // The print dialog; false when cancelled.
    std::function<bool(QWidget* parent, QPrinter& printer)> print;

    static TextDialogs platform();
};

// The dialogs every text window uses.
TextDialogs& textDialogs();
