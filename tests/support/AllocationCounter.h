#pragma once

#include <cstddef>

namespace testsupport
{
/** Counts the heap allocations (operator new and malloc) the current thread makes while
    an instance exists. Used to check that audio-thread code never allocates. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t count() const noexcept;

private:
    std::size_t startCount = 0;
    bool wasCounting = false;
};
} // namespace testsupport
