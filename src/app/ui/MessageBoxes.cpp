#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MessageBoxes {

void show(const QString& text, MessageSink::Kind kind)
{
    const QMessageBox::Icon icon = kind == MessageSink::Kind::Error ? QMessageBox::Critical
        : kind == MessageSink::Kind::Warning                        ? QMessageBox::Warning
                                                                    : QMessageBox::Information;
    QMessageBox box(icon, QStringLiteral("Vendrakollo"), text, QMessageBox::Ok, QApplication::activeWindow());
    // Messages are plain text: a file name between "<" and ">" is not markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int ask(const QString& text, const QStringList& buttons, const QString& explanation, MessageSink::Keys keys)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Vendrakollo"), text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(explanation);
    QList<QAbstractButton*> made;
    for (const QString& caption : buttons)
        made << box.addButton(caption, QMessageBox::ActionRole);
    const auto at = [&made](int index) { return index >= 0 && index < made.size() ? made.at(index) : nullptr; };
    if (auto* b = qobject_cast<QPushButton*>(at(keys.onReturn)))
        box.setDefaultButton(b);
    // Escape and the close button click this one; without it the box would
    // not close, or close without an answer.
    if (QAbstractButton* b = at(keys.onClose))
        box.setEscapeButton(b);
    box.exec();
    const int index = int(made.indexOf(box.clickedButton()));
    return index < 0 ? keys.onClose : index;
}

}
