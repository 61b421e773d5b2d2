/*
 * Tells whether a chart-writing timer may tick now, judged from waits, messages and an optional
 * modal-window check.
 */
#include "core/ChartTimers.h"

#include "core/LongWork.h"
#include "core/MessageSink.h"

namespace ChartTimers {
namespace {
ModalWindowCheck& modalCheck()
{
    static ModalWindowCheck check;
    return check;
}
}

bool mayWriteChart()
{
    if (LongWork::waiting() || MessageSink::onScreen())
        return false;
    const ModalWindowCheck& modal = modalCheck();
    // An empty check counts as no modal window being up.
    return !modal || !modal();
}

void setModalWindowCheck(ModalWindowCheck check)
{
    modalCheck() = std::move(check);
}

}
