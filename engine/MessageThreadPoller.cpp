#include "engine/MessageThreadPoller.h"

namespace Vyxsen::rt
{

MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun)
    : callback (std::move (callbackToRun))
{
}

MessageThreadPoller::~MessageThreadPoller()
{
    stopTimer();
    pending.store (false, std::memory_order_release);
}

void MessageThreadPoller::timerCallback()
{
    // Exchange before running, so that a request made by the callback itself is kept.
    if (pending.exchange (false, std::memory_order_acq_rel) && callback)
        callback();
}

} // namespace Vyxsen::rt
