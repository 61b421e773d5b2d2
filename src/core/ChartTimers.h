#pragma once
// The one rule for timers that write the chart (the AC clock, the time step):
// a tick is left out while the program waits for something before it goes on
// with the chart shown. That is a wait of the program (LongWork), a message
// or question on screen (MessageSink), or a modal window of the program up
// (the save dialog, the print settings, the data sheet ...): the code that
// opened it goes on with the chart it opened it for, and what it stores is
// the moment shown when it was opened.
//
// The window layer tells of modal windows through setModalWindowCheck at
// start-up; without it (tests of the logic, tools) only waits and messages
// count.

#include <functional>

namespace ChartTimers {

// True when a timer may write the chart now.
bool mayWriteChart();

// True while a modal window of the program is up.
using ModalWindowCheck = std::function<bool()>;
void setModalWindowCheck(ModalWindowCheck check);

}
