#pragma once

#include "uikit/KeyState.h"

#include <set>
#include <vector>

namespace TestUtils
{
/** Stands in for the live keyboard and mouse state while it exists: the keys given are down,
    every other key is up. */
class FakeKeyState final : public vyxAaxAutomation::KeyState
{
public:
    explicit FakeKeyState (const std::vector<vyxAaxAutomation::GestureKey>& keysDown = {})
        : down (keysDown.begin(), keysDown.end())
    {
        install (this);
    }

    ~FakeKeyState() override { install (nullptr); }

    void press (const std::vector<vyxAaxAutomation::GestureKey>& keysDown) { down = { keysDown.begin(), keysDown.end() }; }

    bool isDown (vyxAaxAutomation::GestureKey key) const override { return down.count (key) != 0; }

private:
    std::set<vyxAaxAutomation::GestureKey> down;
};
} // namespace TestUtils
