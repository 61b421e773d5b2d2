/*
 * Builds the default TextDialogs, whose four function members open Qt's own file and colour
 * dialogs, and keeps one process-wide instance that text windows reach through textDialogs(). Each
 * function returns an empty string or nullopt when the user cancels.
 */
#include "text/ui/TextDialogs.h"

#include "app/FileTypes1.h"

#include <QColorDialog>
#include <QFileDialog>

TextDialogs TextDialogs::platform()
{
    TextDialogs d;
    d.chooseOpenFile = [](QWidget* parent, const QString& startFolder) {
        // The RTF and text type names are joined with ';', and dialogNameFilters turns them into
        // filters joined with ";;" as QFileDialog expects.
        const QString filter = FileTypes1::Rtf().name + QLatin1Char(';') + FileTypes1::Text().name;
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Text öffnen"), startFolder,
            FileTypes1::dialogNameFilters(filter).join(QStringLiteral(";;")));
    };
    d.chooseSaveFile = [](QWidget* parent, const QString& start, const QString& name, const QString& typeName) {
        QString proposed = name;
        // A folder start puts the name inside it, and a file start puts the name in that file's
        // folder; for example, start "/x/a.txt" with name "b.rtf" proposes "/x/b.rtf". An empty
        // start proposes the bare name.
        if (!start.isEmpty()) {
            const QFileInfo info(start);
            proposed = info.isDir() ? QDir(start).filePath(name) : info.dir().filePath(name);
        }
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Text sichern"), proposed,
            FileTypes1::dialogNameFilters(typeName).join(QStringLiteral(";;")));
    };
    d.chooseFolder = [](QWidget* parent, const QString& start) {
        QFileDialog dialog(parent, QStringLiteral("Ordnerauswahl"), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Auswählen"));
        dialog.setToolTip(QStringLiteral("NUR den gewünschten Ordner selektieren"));
        // A dialog that is accepted with no selection still yields an empty string.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    d.chooseColour = [](QWidget* parent, const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent);
        // QColorDialog returns an invalid colour on cancel, which becomes nullopt here.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    return d;
}

TextDialogs& textDialogs()
{
    // A function-local static built on the first call; assigning to its members changes the
    // dialogs every later caller gets.
    static TextDialogs dialogs = TextDialogs::platform();
    return dialogs;
}
