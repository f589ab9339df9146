// Fuzzes what a host session can hand the plug-in: setStateInformation with arbitrary bytes,
// the same bytes as a slot snapshot, and as parameter-tree XML for the validator. Whatever
// arrives, nothing may crash, hang or read outside the buffer (AddressSanitizer and
// UndefinedBehaviorSanitizer watch), and the plug-in must be left in a state that saves and
// restores to the same document.

#include "engine/TORBAPAudioProcessor.h"
#include "state/HostStateText.h"
#include "state/StateTree.h"
#include "state/StateXmlReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// This build leaves the interface out; sessions are restored without an editor.
juce::AudioProcessorEditor* TORBAPAudioProcessor::createEditor()
{
    return nullptr;
}

namespace
{
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
std::unique_ptr<TORBAPAudioProcessor> processor;

juce::MemoryBlock save()
{
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    return block;
}

void restore (const juce::MemoryBlock& block)
{
    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Presets and preferences go to a scratch folder, never to the user's own.
    const auto config = juce::File::createTempFile ("torb-fuzz-config");
    config.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    processor = std::make_unique<TORBAPAudioProcessor>();
    processor->prepareToPlay (48000.0, 512);

    // Torn down while the framework's own statics, created after ours, still exist.
    std::atexit ([]
                 {
                     processor.reset();
                     framework.reset();
                 });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const int length = size > static_cast<size_t> (INT_MAX) ? INT_MAX : static_cast<int> (size);

    // The host restores a session.
    processor->setStateInformation (data, length);

    // Whatever it held, the plug-in is now in a state that survives a save and a restore. (The
    // first restore may still repair an empty stored slot; from then on nothing may change.)
    restore (save());
    const auto settled = save();
    restore (settled);
    if (save() != settled)
        __builtin_trap();

    // The same bytes as a snapshot pasted into a slot.
    processor->storeSlotSnapshot (1, juce::MemoryBlock (data, size));

    // The same bytes as parameter-tree XML, as a preset file would bring them.
    if (const auto xml = StateXmlReader::parseUtf8 (reinterpret_cast<const char*> (data), size))
    {
        auto& state = processor->getValueTreeState();
        validateStateXml (*xml, state, { "LEARN_PROFILE" });

        auto tree = juce::ValueTree::fromXml (*xml);
        removeLearnProfileChildren (tree);
        if (fillMissingParams (tree, state, { "Bypass" }))
        {
            sanitiseSnapshotTree (tree);
            juce::MemoryBlock block;
            if (writeTreeAsBinaryXml (tree, block) && ! processor->isValidStateSnapshot (block))
                __builtin_trap();
        }
    }

    // And as the texts inside a host document.
    const std::string text (reinterpret_cast<const char*> (data), size);
    if (juce::CharPointer_UTF8::isValidString (text.c_str(), length))
    {
        const auto string = juce::String::fromUTF8 (text.c_str(), length);
        juce::MemoryBlock decoded;
        HostStateText::decodeBase64Block (string, decoded);
        std::vector<float> baseline;
        HostStateText::splitBaseline (string, 13, baseline);
        HostStateText::isNonZeroInteger (string);
    }

    return 0;
}
