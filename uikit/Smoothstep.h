#pragma once

#include <algorithm>

namespace Vyxsen::ui
{
/** The ease of the interface's fades: 3c² − 2c³ for c clamped to 0..1. */
inline float smoothstep (float c) noexcept
{
    c = std::clamp (c, 0.0f, 1.0f);
    return c * c * (3.0f - 2.0f * c);
}
} // namespace Vyxsen::ui
