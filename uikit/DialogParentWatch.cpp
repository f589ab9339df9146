#include "uikit/DialogParentWatch.h"

namespace VyxDialog
{
namespace
{
/** Owns itself: lives as long as the host. */
class ParentWatch final : private juce::ComponentListener
{
public:
    ParentWatch (juce::Component& hostToWatch, juce::Component& parentToWatch)
        : host (hostToWatch), parent (&parentToWatch)
    {
        host.addComponentListener (this);
        parentToWatch.addComponentListener (this);
    }

private:
    ~ParentWatch() override
    {
        host.removeComponentListener (this);
        if (auto* p = parent.getComponent(); p != nullptr && ! parentDying)
            p->removeComponentListener (this);
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        if (&component == &host)
        {
            delete this;
            return;
        }

        // The parent's destructor is about to remove its children; the host goes when it is
        // taken off (below), where the parent no longer tries to hand on the keyboard focus.
        parentDying = true;
        component.removeComponentListener (this);
    }

    void componentParentHierarchyChanged (juce::Component& component) override
    {
        if (&component == &host && parentDying && host.getParentComponent() == nullptr)
            delete &host; // deletes this watch as well
    }

    juce::Component& host;
    juce::Component::SafePointer<juce::Component> parent;
    bool parentDying = false;
};
} // namespace

void deleteHostWithParent (juce::Component& host, juce::Component& parent)
{
    new ParentWatch (host, parent);
}
} // namespace VyxDialog
