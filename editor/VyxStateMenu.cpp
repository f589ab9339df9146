/*
 * Builds the four-row slot menu and wires each row to its action followed by onDismiss; resized
 * stacks the rows in the order items() returns them. The constructor moves every callback into its
 * row's click handler, so the menu holds no other copy of them except onDismiss. Only the top
 * corners of the first row and the bottom corners of the last are rounded, so the stacked rows
 * read as one rounded panel.
 */
#include "editor/VyxStateMenu.h"

#include "uikit/Fonts.h"

VyxStateMenu::VyxStateMenu (const juce::String& copyToOtherText, bool pasteEnabled,
                            std::function<void()> onCopyToOther, std::function<void()> onCopy,
                            std::function<void()> onPaste, std::function<void()> onReset,
                            std::function<void()> dismissCallback)
    : copyToOtherItem (copyToOtherText, juce::Font (makeMediumFont (18.0f))),
      copyItem ("Copy state", juce::Font (makeMediumFont (18.0f))),
      pasteItem ("Paste state", juce::Font (makeMediumFont (18.0f))),
      resetItem ("Reset to default", juce::Font (makeMediumFont (18.0f))),
      onDismiss (std::move (dismissCallback))
{
    setOpaque (false);

    // configureItem also adds each row as a visible child, so the rows exist only after these four
    // calls.
    configureItem (copyToOtherItem, std::move (onCopyToOther));
    configureItem (copyItem, std::move (onCopy));
    configureItem (pasteItem, std::move (onPaste));
    configureItem (resetItem, std::move (onReset));

    copyToOtherItem.setRoundedCorners (true, true, false, false);
    copyItem.setRoundedCorners (false, false, false, false);
    pasteItem.setRoundedCorners (false, false, false, false);
    resetItem.setRoundedCorners (false, false, true, true);

    pasteItem.setEnabled (pasteEnabled);
}

VyxStateMenu::~VyxStateMenu() = default;

juce::String VyxStateMenu::copyToOtherTextFor (int slot)
{
    return slot == 1 ? "Copy B to A" : "Copy A to B";
}

void VyxStateMenu::configureItem (BarButton& item, std::function<void()> action)
{
    addAndMakeVisible (item);
    item.setAlternateTextColour (true);
    item.setTextJustification (juce::Justification::centredLeft);
    item.textInset = 16;
    item.useHoverFillStyle();
    item.setCornerRadius (12.0f);

    // The SafePointer lets the handler find out, after the action has run, whether the menu still
    // exists before it reads onDismiss.
    juce::Component::SafePointer<VyxStateMenu> safeMenu (this);
    item.onClick = [safeMenu, action = std::move (action)]
    {
        // Copies first: the action may close the menu and delete this very function.
        auto menu = safeMenu;
        auto run = action;
        if (run)
            run();

        // onDismiss is reached only if the menu outlived the action, and it is copied before the
        // call so it may delete the menu too.
        if (menu != nullptr)
            if (auto dismiss = menu->onDismiss)
                dismiss();
    };
}

void VyxStateMenu::paint (juce::Graphics&)
{
}

void VyxStateMenu::resized()
{
    auto used = 0;
    for (auto* item : items())
    {
        // Each row gets rowHeight or whatever height is left, never less than zero: a height of
        // 128 gives four rows of 32, and a height of 80 gives 32, 32, 16 and 0.
        const auto height = juce::jlimit (0, rowHeight, getHeight() - used);
        item->setBounds (0, used, getWidth(), height);
        used += height;
    }
}
