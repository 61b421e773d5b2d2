/*
 * Turns a chosen folder path into its cleaned native form, always ending in exactly one separator.
 */
#include "settings/FolderText.h"

#include <QDir>

namespace FolderText {

QString chosen(const QString& path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (!native.endsWith(QDir::separator()))
        native += QDir::separator();
    return native;
}

}
