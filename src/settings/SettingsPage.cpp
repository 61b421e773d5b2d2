/*
 * Default page behaviour: never refuses, and storing changes nothing.
 */
#include "settings/SettingsPage.h"

SettingsPage::~SettingsPage() = default;

bool SettingsPage::canStore()
{
    return true;
}

void SettingsPage::store(ChartState& state)
{
    (void)state;
}
