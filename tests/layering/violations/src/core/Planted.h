#pragma once
// A layering break for the self-test of CheckLayering.cmake: core uses a window header.
#include "core/TextHelpers.h"
#include "core/ui/FieldCheckWidgets.h"
