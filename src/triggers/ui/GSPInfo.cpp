/*
 * Builds the "Aphrodite" group-fate window, whose text area keeps a fixed height, and adds a "?"
 * button whose click shows the editing hint.
 */
#include "triggers/ui/GSPInfo.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"

#include <QPushButton>

GSPInfo::GSPInfo()
    : GroupFateWindow(
        WindowSlot::GSPInfo, QStringLiteral("GSPInfo"), QStringLiteral("Aphrodite"), "GSPText", 255, false, 261)
{
    // Added after the base constructor has built the form, so the button joins the same design and
    // keeps its distance to the right and bottom edges.
    QPushButton* help = addButton("BtnDruck1", QStringLiteral("?"), {15, 261, 20, 16});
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
