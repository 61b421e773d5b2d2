/*
 * Builds one checkable action per entry of kToggles and binds each one through a member pointer to
 * a flag of the shared DisplayOptions. Triggering an action writes the flag, stores it when the
 * entry is marked stored, and broadcasts displayChanged. sync pulls the marks back from the flags.
 */
#include "chart/window/DisplayToggles.h"

#include "app/PreferenceX.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"

#include <QAction>

namespace {

struct Toggle {
    const char* name;
    // A member pointer, applied with .* to the shared state, so one table serves every flag.
    bool DisplayOptions::*flag;
    bool stored;
};

// Every run starts with the minute circles hidden, so that flag is not stored.
constexpr Toggle kToggles[] = {{"Flg_Pplus", &DisplayOptions::flg_Pplus, true},
    {"Flg_AL", &DisplayOptions::flg_AktLine, true}, {"Flg_HorArt", &DisplayOptions::flg_HorArt, true},
    {"Flg_RR", &DisplayOptions::flg_RR, true}, {"Flg_GSP", &DisplayOptions::flg_GSP, true},
    {"Flg_NoMinuteLines", &DisplayOptions::Flg_NoMinuteLines, false},
    {"Flg_ShowHSer", &DisplayOptions::Flg_ShowHSer, true}};

}

DisplayToggles::DisplayToggles(ChartState& state, QObject* parent)
    : QObject(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("DisplayToggles"));
    for (const Toggle& t : kToggles) {
        auto* a = new QAction(this);
        const QString name = QLatin1String(t.name);
        a->setObjectName(name);
        a->setCheckable(true);
        // The first mark comes from the flag's current value in the state.
        a->setChecked(m_state.display.*t.flag);
        connect(a, &QAction::triggered, this, [this, t](bool on) {
            m_state.display.*t.flag = on;
            if (t.stored)
                PreferenceX::Prefs().Set(QLatin1String(t.name), on);
            // sync also receives this emission and finds this mark already matching, since
            // triggered reports the new checked state.
            emit chartEvents().displayChanged();
        });
        m_actions << a;
    }
    connect(&chartEvents(), &ChartEvents::displayChanged, this, &DisplayToggles::sync);
}

QStringList DisplayToggles::names()
{
    QStringList list;
    for (const Toggle& t : kToggles)
        list << QLatin1String(t.name);
    return list;
}

QAction* DisplayToggles::action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void DisplayToggles::sync()
{
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        QAction* a = m_actions[i];
        // kToggles[i] pairs with m_actions[i] because the constructor appended the actions in
        // table order.
        const bool on = m_state.display.*kToggles[i].flag;
        if (a->isChecked() != on)
            a->setChecked(on); // toggled only: nothing is stored or redrawn
    }
}
