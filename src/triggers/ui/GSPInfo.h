#pragma once
// "Aphrodite": the group-fate text of the second moving trigger point (registry
// slot GSPInfo). Its text area keeps its height when the window grows; "?"
// says where the texts are edited.

#include "triggers/ui/GroupFateWindow.h"

class GSPInfo : public GroupFateWindow {
    Q_OBJECT
public:
    GSPInfo();

    // "?": where the group-fate texts are edited.
    static QString helpText();
    void BtnDruck1_Action();
};
