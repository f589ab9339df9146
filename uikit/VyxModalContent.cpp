/*
 * Paints a rounded card as the base of dialog content and gives subclasses shared helpers. A
 * subclass sets up its labels with addHeaderRow and addMessageLabel, then places the header with
 * layOutHeaderRow when it lays itself out. Each dialog button gets the shared font, filled style,
 * rounded corners and fixed size through styleDialogButton.
 */
#include "uikit/VyxModalContent.h"

#include "uikit/BarButton.h"
#include "uikit/CardPainter.h"
#include "uikit/Fonts.h"
#include "uikit/MeasureTextWidth.h"
#include "uikit/ModalMessageLabel.h"

namespace VyxDialog
{
namespace
{
const juce::Colour headerTextColour { 0xfff2f0e9 };
constexpr auto makersMark = "Vyxsen  |";
} // namespace

VyxModalContent::VyxModalContent()
{
    // The card's rounded corners leave the parent visible behind them, so the component cannot be
    // opaque.
    setOpaque (false);
}

void VyxModalContent::paint (juce::Graphics& g)
{
    auto style = defaultCardStyle();
    // Only the corner radius of the default card style changes.
    style.cornerRadius = 12.0f;
    paintCard (g, getLocalBounds().toFloat(), style);
}

void VyxModalContent::addHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, const juce::String& title)
{
    headerLabel.setText (makersMark, juce::dontSendNotification);
    headerLabel.setFont (juce::Font (makeBoldFont (16.0f)));
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (makeMediumFont (16.0f)));

    for (auto* label : { &headerLabel, &titleLabel })
    {
        label->setColour (juce::Label::textColourId, headerTextColour);
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
}

void VyxModalContent::addMessageLabel (Vyxsen::ui::ModalMessageLabel& messageLabel, const juce::String& message)
{
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (juce::Font (makeMediumFontWithFallback (16.0f)));
    messageLabel.resized();
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (messageLabel);
}

void VyxModalContent::layOutHeaderRow (juce::Label& headerLabel, juce::Label& titleLabel, int bandHeight) const
{
    // The band is cut to the component's height. The row is inset 12 px at each side, starts 6 px
    // from the top and ends 6 px above the bottom of the band.
    const auto band = juce::jmin (getHeight(), bandHeight);
    const juce::Rectangle<int> row (12, 6, juce::jmax (0, getWidth() - 24), juce::jmax (0, band - 12));

    // The mark gets its measured width plus 10 px, capped at the row width, and the title takes
    // the rest. Example: a component 300 wide gives a row 276 wide; a mark measured at 70 px gets
    // 80, leaving 196 for the title.
    const auto headerWidth = juce::jmin (row.getWidth(),
                                         measureTextWidth (headerLabel.getText(), juce::Font (makeBoldFont (16.0f))) + 10);
    headerLabel.setBounds (row.withWidth (headerWidth));
    titleLabel.setBounds (row.withTrimmedLeft (headerWidth));
}

void VyxModalContent::styleDialogButton (BarButton& button)
{
    button.setButtonFont (juce::Font (makeMediumFont (16.0f)));
    button.setAlternateTextColour (true);
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
    button.useFilledStyle();
    button.enableHoverColourBlend();
    // The size is fixed at buttonWidth by buttonHeight; where the button goes is left to the
    // caller.
    button.setSize (buttonWidth, buttonHeight);
}
} // namespace VyxDialog
