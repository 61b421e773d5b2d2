// A layering break for the self-test of CheckLayering.cmake: the database's
// list helpers use a subsystem.
#include "db/ui/ListBoxes.h"
#include "places/PlaceLookup.h"
