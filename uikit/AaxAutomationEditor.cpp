#include "uikit/AaxAutomationEditor.h"

#include "uikit/AaxAutomationAttachments.h"
#include "uikit/GestureModifiers.h"
#include "uikit/KeyState.h"

namespace vyxAaxAutomation
{
/** The invisible layer over an AAX editor. It answers its hit test only for a gesture click over
    a tagged control, so every other click passes through to the controls, and it keeps itself
    above the editor's children and at the editor's size. */
class Editor::GestureShield final : public juce::Component,
                                     private juce::ComponentListener
{
public:
    explicit GestureShield (Editor& editorToCover)
        : owner (editorToCover)
    {
        setInterceptsMouseClicks (true, false);
        setWantsKeyboardFocus (false);
        setMouseClickGrabsKeyboardFocus (false);
        setAccessible (false);
        owner.addComponentListener (this);
    }

    ~GestureShield() override
    {
        owner.removeComponentListener (this);
    }

    bool hitTest (int x, int y) override
    {
        if (searching || ! KeyState::current().isDown (GestureKey::leftButton) || queryGestureModifiers() == 0
            || juce::Component::getCurrentlyModalComponent() != nullptr)
            return false;

        return findParameterAt ({ x, y }).found;
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        lastParameterIndex = -1;
        if (queryGestureModifiers() == 0)
            return;

        const auto& modifiers = event.mods;
        if (! modifiers.isLeftButtonDown() || modifiers.isRightButtonDown() || modifiers.isMiddleButtonDown())
            return;

        lastParameterIndex = findParameterAt (event.getPosition()).index;
    }

    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

    int lastParameterIndex = -1;

private:
    struct Found
    {
        bool found = false;
        int index = -1;
    };

    /** The parameter of the innermost tagged control at point (shield coordinates). */
    Found findParameterAt (juce::Point<int> point)
    {
        const juce::ScopedValueSetter<bool> searchingNow (searching, true);

        auto* const hit = owner.getComponentAt (owner.getLocalPoint (this, point));
        if (hit == nullptr)
            return {};

        // Typing fields are never claimed, wherever the tag sits.
        for (auto* c = hit; c != nullptr && c != &owner; c = c->getParentComponent())
            if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                return {};

        for (auto* c = hit; c != nullptr && c != &owner; c = c->getParentComponent())
        {
            // isEnabled is false for a disabled component and for one inside a disabled parent.
            if (! c->isEnabled())
                break;

            if (const auto* tag = c->getProperties().getVarPointer (parameterPropertyId()))
                return { true, validIndex (static_cast<int> (*tag)) };
        }

        return {};
    }

    /** A tag's index when it names an automatable parameter of the processor, else -1. */
    int validIndex (int index) const
    {
        const auto& parameters = owner.processor.getParameters();
        if (index < 0 || index >= parameters.size() || ! parameters[index]->isAutomatable())
            return -1;
        return index;
    }

    void componentMovedOrResized (juce::Component&, bool, bool) override
    {
        setBounds (owner.getLocalBounds());
    }

    void componentChildrenChanged (juce::Component&) override
    {
        if (raising)
            return;

        const juce::ScopedValueSetter<bool> raisingNow (raising, true);
        toFront (false);
    }

    Editor& owner;
    bool searching = false;
    bool raising = false;
};

//==============================================================================
Editor::Editor (juce::AudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
{
    if (processorToEdit.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    gestureShield = std::make_unique<GestureShield> (*this);
    addAndMakeVisible (*gestureShield);
    gestureShield->setBounds (getLocalBounds());
}

Editor::~Editor()
{
    // The shield's destructor stops listening to this editor.
    gestureShield.reset();
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (gestureShield != nullptr && &component == gestureShield.get())
        return gestureShield->lastParameterIndex;
    return -1;
}

juce::Component* Editor::getGestureShield() const noexcept
{
    return gestureShield.get();
}
} // namespace vyxAaxAutomation
