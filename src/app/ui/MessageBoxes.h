#pragma once
// The modal boxes behind MessageSink: a message with "OK", and a question with
// the caller's buttons, its default button and the answer Escape and the
// box's close button give.

#include "core/MessageSink.h"

namespace MessageBoxes {

void show(const QString& text, MessageSink::Kind kind);
int ask(const QString& text, const QStringList& buttons, const QString& explanation, MessageSink::Keys keys);

}
