#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counting replaces malloc, calloc, realloc and operator new for the whole test program; each
// replacement forwards to glibc's own allocator, so memory is freed by the ordinary free.
// Outside a ScopedAllocationCounter nothing is counted.

extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
}

namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void note() noexcept
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
void* malloc (std::size_t size)
{
    note();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    note();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    note();
    return __libc_realloc (pointer, size);
}
}

void* operator new (std::size_t size)
{
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace testsupport
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = wasCounting;
}

std::size_t ScopedAllocationCounter::count() const noexcept
{
    return allocations - startCount;
}
} // namespace testsupport
