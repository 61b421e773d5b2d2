#pragma once
// The two AAF commands: "AAF sichern ..." writes the entry record of the chart
// being worked on into a file the user names; "AAF einlesen ..." reads one
// into the entry record and opens the birth-data window over it.
//
// The file dialogs are the application context's (tests answer them there).

#include <QString>

class QWidget;
class WindowRegistry;
struct AppDialogs;

namespace AafCommands {

// The start folder of both dialogs from the setting Pfad_AAF.
QString dialogFolder();

// Both report the command as handled. The dialogs show the plain-text file
// type in dialogFolder(): "AAF sichern" proposes the chart's file name there
// and accepts with "Sichern"; "AAF auswählen" opens.
bool AAF_Save(const AppDialogs& dialogs, QWidget* parent);
bool AAF_Read(const AppDialogs& dialogs, WindowRegistry& windows, QWidget* parent);

}
