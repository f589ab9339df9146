#pragma once

#include "uikit/ModalTransitionHost.h"
#include "uikit/VyxModalContent.h"

#include <functional>
#include <memory>

namespace VyxDialog
{
/** The fading host of one dialog: centres its content over the parent it covers and turns the
    keyboard into answers: Escape reports 0; Return reports 1 when the content confirms on Return
    (Ctrl+Return always does). While it fades out it swallows every key. */
class EmbeddedDialogHost : public Vyxsen::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost (std::unique_ptr<VyxModalContent> content, std::function<void (int)> onResult);
    ~EmbeddedDialogHost() override;

    void setResultCallback (std::function<void (int)> onResult);

    VyxModalContent* getDialogContent() const noexcept { return dialogContent; }

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    /** The size a content without a size of its own is shown at. */
    static constexpr int defaultContentWidth = 640;
    static constexpr int defaultContentHeight = 384;

private:
    void report (int result);

    VyxModalContent* dialogContent;
    std::function<void (int)> resultCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace VyxDialog
