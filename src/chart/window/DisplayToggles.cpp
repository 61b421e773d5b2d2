#include "chart/window/DisplayToggles.h"

#include "app/PreferenceX.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"

#include <QAction>

namespace {

struct Toggle {
    const char* name;
    bool stored;
};

// Every run starts with the minute circles hidden, so that flag is not stored.
constexpr Toggle kToggles[] = {{"Flg_Pplus", true}, {"Flg_AL", true}, {"Flg_HorArt", true}, {"Flg_RR", true},
    {"Flg_GSP", true}, {"Flg_NoMinuteLines", false}, {"Flg_ShowHSer", true}};

bool isStored(const QString& name)
{
    for (const Toggle& t : kToggles)
        if (name == QLatin1String(t.name))
            return t.stored;
    return false;
}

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
        a->setChecked(flag(name));
        connect(a, &QAction::triggered, this, [this, name](bool on) { apply(name, on); });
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

bool& DisplayToggles::flag(const QString& name) const
{
    DisplayOptions& d = m_state.display;
    if (name == QLatin1String("Flg_Pplus"))
        return d.flg_Pplus;
    if (name == QLatin1String("Flg_AL"))
        return d.flg_AktLine;
    if (name == QLatin1String("Flg_HorArt"))
        return d.flg_HorArt;
    if (name == QLatin1String("Flg_RR"))
        return d.flg_RR;
    if (name == QLatin1String("Flg_GSP"))
        return d.flg_GSP;
    if (name == QLatin1String("Flg_NoMinuteLines"))
        return d.Flg_NoMinuteLines;
    Q_ASSERT(name == QLatin1String("Flg_ShowHSer"));
    return d.Flg_ShowHSer;
}

void DisplayToggles::apply(const QString& name, bool on)
{
    flag(name) = on;
    if (isStored(name))
        PreferenceX::Prefs().Set(name, on);
    emit chartEvents().displayChanged();
}

void DisplayToggles::sync()
{
    for (QAction* a : m_actions) {
        const bool on = flag(a->objectName());
        if (a->isChecked() != on)
            a->setChecked(on); // toggled only: nothing is stored or redrawn
    }
}
