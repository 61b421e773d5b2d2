/*
 * Builds an empty document window with a blank centred label and the main menu bar; it is deleted
 * when closed and is named Horoskop.
 */
#include "app/ui/PlaceholderWindow.h"

#include "app/ui/MenuBarModel.h"
#include "app/ui/Menueleiste.h"

#include <QLabel>

PlaceholderWindow::PlaceholderWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Horoskop"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vendrakollo"));
    setMenuBar(Menueleiste1().createMenuBar(this));
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(916, 690);
}
