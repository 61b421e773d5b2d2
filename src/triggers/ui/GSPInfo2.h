#pragma once
// "Phänomen": the group-fate text of the first moving trigger point (registry
// slot GSPInfo2). Its text area grows with the window.

#include "triggers/ui/GroupFateWindow.h"

class GSPInfo2 : public GroupFateWindow {
    Q_OBJECT
public:
    GSPInfo2();
};
