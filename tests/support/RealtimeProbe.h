#pragma once

/** Counts heap allocations and mutex locks made by the calling thread while a Scope is alive.
    The test executable replaces the global allocation functions and pthread_mutex_lock with
    counting versions; outside a Scope they only forward. Under a sanitizer, which brings its own
    allocator, the allocations are counted through the sanitizer's allocation hook instead. */
namespace RealtimeProbe
{
struct Counts
{
    long allocations = 0;
    long locks = 0;
};

class Scope
{
public:
    Scope() noexcept;
    ~Scope();

    Counts counts() const noexcept;

    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

private:
    Counts atStart;
};
} // namespace RealtimeProbe
