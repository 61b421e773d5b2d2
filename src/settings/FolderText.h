#pragma once
// The folder settings as the page "Sonstiges" writes them: a folder chosen
// with the folder chooser is stored as its native path followed by "/"; a
// typed text is stored as typed.

#include <QString>

namespace FolderText {

QString chosen(const QString& path);

}
