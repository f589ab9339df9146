#pragma once

#include "uikit/TextInputContent.h"

namespace VyxDialog
{
/** The name prompt of the preset bar: a single-line field between a short message and the
    SAVE and CANCEL buttons, the message and field centred in the space between header and
    buttons. */
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialName);

    void resized() override;

    static constexpr int dialogWidth = 640;
    static constexpr int dialogHeight = 224;
    static constexpr int fieldHeight = 32;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace VyxDialog
