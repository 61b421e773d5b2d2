/*
 * Builds the file dialogs for backup and restore as functions and hands them to the database logic
 * through setBackupDialogs, together with the caller's function that closes the database windows
 * before a restore.
 */
#include "db/ui/BackupFileDialogs.h"

#include "db/Backup.h"

#include <QDir>
#include <QFileDialog>

namespace Datenbank {

void installBackupFileDialogs(std::function<void()> closeDatabaseWindows)
{
    BackupDialogs dialogs;
    dialogs.chooseSaveFile = [](const QString& title, const QString& prompt, const QString& folder,
                                 const QString& name) {
        QFileDialog dialog(nullptr, title, QDir(folder).filePath(name));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Sichern"));
        dialog.setToolTip(prompt);
        dialog.selectFile(name);
        // Cancelling, or accepting with no file selected, gives an empty string.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    dialogs.chooseOpenFile = [](const QString& folder) {
        // Only files ending in .sdb are listed; cancelling gives an empty string.
        return QFileDialog::getOpenFileName(
            nullptr, QStringLiteral("Datenbank laden"), folder, QStringLiteral("Datenbank (*.sdb)"));
    };
    dialogs.closeDatabaseWindows = std::move(closeDatabaseWindows);
    setBackupDialogs(std::move(dialogs));
}

}
