#include "triggers/ui/GSPInfo.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QPushButton>

GSPInfo::GSPInfo()
    : GroupFateWindow(
        WindowSlot::GSPInfo, QStringLiteral("GSPInfo"), QStringLiteral("Aphrodite"), "GSPText", 255, false, 261)
{
    auto* help = new QPushButton(QStringLiteral("?"), area());
    help->setObjectName(QStringLiteral("BtnDruck1"));
    QFont f = help->font();
    f.setPixelSize(10);
    help->setFont(f);
    addButton(help, {15, 261, 20, 16});
    connect(help, &QPushButton::clicked, this, &GSPInfo::BtnDruck1_Action);
}

QString GSPInfo::helpText()
{
    return QStringLiteral(" Ein GSP- oder GSText kann zur Zeit nur unter 'Bearbeiten / Datenbank', dann den "
                          "gewünschten GSP-/GStext bearbeitet werden. Es dürfen keine CR vorkommen!");
}

void GSPInfo::BtnDruck1_Action()
{
    MessageSink::show(helpText());
}
