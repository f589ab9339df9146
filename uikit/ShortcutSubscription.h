#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class TORBAPAudioProcessor;

namespace vyxUiShortcuts
{
/** An open editor's entry in the process-wide list of editors that share the shortcut
    preference. A change made in one editor reaches the others of the same product (key) and
    plug-in format (id): their processors' preference words are set and their callbacks run.
    Message thread only. */
class Subscription
{
public:
    /** Not registered: no state, empty key, id 0, no callback. */
    Subscription() = default;
    ~Subscription();

    /** Registers with the given preference word, key, format and callback (replacing earlier
        ones; registering twice keeps one entry). Does nothing at all for the standalone format,
        whose editors share nothing. */
    void subscribe (std::atomic<int>* state, const juce::String& key, int id, std::function<void()> callback);

    /** Leaves the list, even while a notification walks it. */
    void unsubscribe();

    bool isSubscribed() const noexcept { return state != nullptr; }

private:
    friend void notifyOtherSubscriptions (const Subscription*, const juce::String&, int, bool);

    std::atomic<int>* state = nullptr;
    juce::String key;
    int id = 0;
    std::function<void()> onChanged;

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

/** Reads the preference file into the processor's preference word (a valid file wins over the
    session's value), then registers subscription for the processor's product and format. */
void loadAndSubscribe (TORBAPAudioProcessor& processor, Subscription& subscription, std::function<void()> callback);

/** Tells every registered subscription but the sender's own of the same key and id that the
    preference is now enabled or not: its word becomes 3 or 2 and its callback runs. A second
    editor of the sending processor, which shares the sender's word, follows too. */
void notifyOtherSubscriptions (const Subscription* sender, const juce::String& key, int id, bool enabled);
} // namespace vyxUiShortcuts
