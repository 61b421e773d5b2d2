/*
 * Fills the dialog services of AppDialogs with Qt's implementations. One helper sets up and runs a
 * modal QFileDialog for the open, save and folder choices. The colour service wraps QColorDialog,
 * and pause blocks the calling thread. fillMissing builds a full platform set with make() and
 * moves over only the services the caller left empty, so services already set are kept.
 */
#include "app/ui/PlatformDialogs.h"

#include "app/AppContext.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QThread>

namespace {

void applyChoice(QFileDialog& dialog, const FileChoice& choice)
{
    // Each field of the choice is applied only when it is non-empty, so an empty field keeps Qt's
    // own default.
    if (!choice.nameFilters.isEmpty())
        dialog.setNameFilters(choice.nameFilters);
    if (!choice.acceptLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, choice.acceptLabel);
    if (!choice.lookInLabel.isEmpty())
        dialog.setLabelText(QFileDialog::LookIn, choice.lookInLabel);
    if (!choice.toolTip.isEmpty())
        dialog.setToolTip(choice.toolTip);
    if (!choice.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(choice.defaultSuffix);
}

// The dialog `choice` describes, run modally: the chosen file or folder, or
// empty when cancelled.
QString ask(QWidget* parent, const FileChoice& choice, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, choice.title, choice.start);
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    applyChoice(dialog, choice);
    // A dialog that is accepted with no selection also yields an empty string, the same answer as
    // a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}

namespace PlatformDialogs {

AppDialogs make()
{
    AppDialogs d;
    d.openFile = [](QWidget* parent, const FileChoice& choice) {
        return ask(parent, choice, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    };
    d.saveFile = [](QWidget* parent, const FileChoice& choice) {
        return ask(parent, choice, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    };
    d.folder = [](QWidget* parent, const FileChoice& choice) {
        return ask(parent, choice, QFileDialog::AcceptOpen, QFileDialog::Directory);
    };
    d.colour = [](QWidget* parent, const QColor& current, const QString& title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent, title);
        // QColorDialog returns an invalid colour on cancel, and that becomes nullopt.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    // The caller has painted what the pause shows; nothing else runs meanwhile.
    d.pause = [](int ms) { QThread::msleep(ulong(std::max(ms, 0))); };
    return d;
}

void fillMissing(AppDialogs& dialogs)
{
    // A whole platform set is built even when only one service is missing; the unused ones are
    // discarded.
    AppDialogs platform = make();
    if (!dialogs.openFile)
        dialogs.openFile = std::move(platform.openFile);
    if (!dialogs.saveFile)
        dialogs.saveFile = std::move(platform.saveFile);
    if (!dialogs.folder)
        dialogs.folder = std::move(platform.folder);
    if (!dialogs.colour)
        dialogs.colour = std::move(platform.colour);
    if (!dialogs.pause)
        dialogs.pause = std::move(platform.pause);
}

}
