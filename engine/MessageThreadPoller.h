#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace Vyxsen::rt
{

/** Moves work from any thread onto the message thread without allocating, locking or posting.

    A thread that wants the work done stores true into `pending` (or calls request()); the
    timer looks at the flag on every tick and runs `callback` once when it was set. Requests
    that arrive between two ticks are coalesced into one run; a request made while the
    callback runs is served on the next tick. The owner starts the timer.
*/
class MessageThreadPoller : public juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    /** Asks for one run of the callback on the next tick. Wait-free, safe on the audio thread. */
    void request() noexcept { pending.store (true, std::memory_order_release); }

    void timerCallback() override;

    std::function<void()> callback;
    std::atomic<bool> pending { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};

} // namespace Vyxsen::rt
