#pragma once
// The two AAF commands: "AAF sichern ..." writes the entry record of the chart
// being worked on into a file the user names; "AAF einlesen ..." reads one
// into the entry record and opens the birth-data window over it.
//
// The file dialogs are replaceable so that tests answer them.

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;
class WindowRegistry;

namespace AafCommands {

struct Dialogs {
    // The chosen file, or empty when cancelled.
    std::function<QString(QWidget* parent, const QString& startFolder, const QString& suggestedName)> saveFile;
    std::function<QString(QWidget* parent, const QString& startFolder)> openFile;
};
Dialogs defaultDialogs();
// Puts dialogs in place; a default-constructed one restores the file dialogs.
void setDialogs(Dialogs dialogs);

// The dialogs as the commands show them (filter: the plain-text file type).
void prepareSaveDialog(QFileDialog& dialog, const QString& startFolder, const QString& suggestedName);
void prepareOpenDialog(QFileDialog& dialog, const QString& startFolder);

// The start folder of both dialogs from the setting Pfad_AAF.
QString dialogFolder();

// Both report the command as handled.
bool AAF_Save(QWidget* parent);
bool AAF_Read(WindowRegistry& windows, QWidget* parent);

}
