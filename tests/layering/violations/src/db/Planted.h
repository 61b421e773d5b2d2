#pragma once
// A layering break for the self-test of CheckLayering.cmake: a logic folder uses a widget.
#include <QDialog>
#include <QString>
