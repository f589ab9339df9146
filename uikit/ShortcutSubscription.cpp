#include "uikit/ShortcutSubscription.h"

#include "engine/TORBAPAudioProcessor.h"
#include "uikit/ShortcutPreference.h"

namespace vyxUiShortcuts
{
namespace
{
// The standalone application's wrapper: its editors neither subscribe nor notify.
constexpr int standaloneId = juce::AudioProcessor::wrapperType_Standalone;

/** Every registered subscription of the process, in order of subscribing. It lives until the
    module unloads, after every editor. */
juce::ListenerList<Subscription>& subscriptions()
{
    static juce::ListenerList<Subscription> list;
    return list;
}
} // namespace

Subscription::~Subscription()
{
    unsubscribe();
}

void Subscription::subscribe (std::atomic<int>* newState, const juce::String& newKey, int newId,
                              std::function<void()> callback)
{
    if (newId == standaloneId)
        return;

    key = newKey;
    id = newId;
    onChanged = std::move (callback);
    state = newState;
    subscriptions().add (this);
}

void Subscription::unsubscribe()
{
    if (state == nullptr)
        return;

    subscriptions().remove (this);
    state = nullptr;
    onChanged = nullptr;
}

void loadAndSubscribe (TORBAPAudioProcessor& processor, Subscription& subscription, std::function<void()> callback)
{
    auto& word = processor.getUiShortcutsPreferenceWord();
    readPreference (word, processor.getName());
    subscription.subscribe (&word, processor.getName(), static_cast<int> (processor.wrapperType), std::move (callback));
}

void notifyOtherSubscriptions (const Subscription* sender, const juce::String& key, int id, bool enabled)
{
    // The list skips entries removed during the walk, so a callback may close an editor.
    subscriptions().call ([&] (Subscription& subscription)
    {
        if (&subscription == sender || subscription.state == nullptr
            || subscription.key != key || subscription.id != id)
            return;

        subscription.state->store (enabled ? 3 : 2);

        // Copied: the callback may end this subscription and with it the stored function.
        if (auto callback = subscription.onChanged)
            callback();
    });
}
} // namespace vyxUiShortcuts
