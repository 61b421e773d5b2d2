#include "app/ui/PlatformDialogs.h"

#include "app/AppContext.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QThread>

namespace {

void applyChoice(QFileDialog& dialog, const FileChoice& choice)
{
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

// True when the platform's one-call dialog shows all `choice` asks for.
bool plain(const FileChoice& choice)
{
    return choice.acceptLabel.isEmpty() && choice.lookInLabel.isEmpty() && choice.toolTip.isEmpty()
        && choice.defaultSuffix.isEmpty();
}

QString runDialog(QFileDialog& dialog)
{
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
        if (plain(choice))
            return QFileDialog::getOpenFileName(
                parent, choice.title, choice.start, choice.nameFilters.join(QStringLiteral(";;")));
        QFileDialog dialog(parent, choice.title, choice.start);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        applyChoice(dialog, choice);
        return runDialog(dialog);
    };
    d.saveFile = [](QWidget* parent, const FileChoice& choice) {
        if (plain(choice))
            return QFileDialog::getSaveFileName(
                parent, choice.title, choice.start, choice.nameFilters.join(QStringLiteral(";;")));
        QFileDialog dialog(parent, choice.title, choice.start);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        applyChoice(dialog, choice);
        return runDialog(dialog);
    };
    d.folder = [](QWidget* parent, const FileChoice& choice) {
        QFileDialog dialog(parent, choice.title, choice.start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        applyChoice(dialog, choice);
        return runDialog(dialog);
    };
    d.colour = [](QWidget* parent, const QColor& current, const QString& title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent, title);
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
