#pragma once

#include "uikit/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** The state menu of an A/B slot, shown in a call-out under the slot's button: four rows,
    "Copy A to B" (or "Copy B to A"), "Copy state", "Paste state" and "Reset to default".

    Each row runs its action and then the menu's onDismiss. "Paste state" is enabled only when
    the clipboard holds a state that can be pasted. The menu draws nothing itself: the rows are
    the dark hover-fill buttons, rounded at the menu's top and bottom. */
class VyxStateMenu : public juce::Component
{
public:
    VyxStateMenu (const juce::String& copyToOtherText, bool pasteEnabled,
                  std::function<void()> onCopyToOther, std::function<void()> onCopy,
                  std::function<void()> onPaste, std::function<void()> onReset,
                  std::function<void()> dismissCallback);
    ~VyxStateMenu() override;

    /** "Copy A to B" for slot A (0), "Copy B to A" for slot B (1). */
    static juce::String copyToOtherTextFor (int slot);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The four rows, from the top. */
    BarButton& getItem (int index) noexcept { return *items()[(size_t) juce::jlimit (0, 3, index)]; }

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

private:
    std::array<BarButton*, 4> items() noexcept { return { &copyToOtherItem, &copyItem, &pasteItem, &resetItem }; }
    void configureItem (BarButton& item, std::function<void()> action);

    BarButton copyToOtherItem;
    BarButton copyItem;
    BarButton pasteItem;
    BarButton resetItem;

public:
    /** Runs after any row's action. */
    std::function<void()> onDismiss;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VyxStateMenu)
};
