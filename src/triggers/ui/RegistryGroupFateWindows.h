#pragma once
// The group-fate windows of the program as GroupFateTexts sees them: the
// windows of their registry slots. A window opened to show a text leaves the
// keyboard with the window that had it.

#include "triggers/GroupFateTexts.h"

class WindowRegistry;

class RegistryGroupFateWindows : public GroupFateWindows {
public:
    explicit RegistryGroupFateWindows(WindowRegistry& windows);

    bool isOpen(int slot) const override;
    void setText(int slot, const QString& text) override;
    void close(int slot) override;

private:
    WindowRegistry& m_windows;
};
