// A layering break for the self-test of CheckLayering.cmake: the engine reads the database.
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
