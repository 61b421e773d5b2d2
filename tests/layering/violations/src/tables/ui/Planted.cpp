// A window folder including another subsystem's window header.
#include "triggers/ui/TriggersUiInstall.h"
