/*
 * Counts, per thread, the heap allocations and mutex lock attempts made while at least one
 * RealtimeProbe::Scope is alive on that thread. A Scope takes the running totals when it is built,
 * and counts() subtracts them, so each Scope sees what happened since its own construction.
 * activeScopes decides whether anything is counted, so outside a Scope the replacements only
 * forward. Without a sanitizer the C allocation functions are replaced and call glibc's __libc_
 * entry points; under a sanitizer its malloc hook counts instead. The two mutex functions are
 * interposed and forward to the next definition that dlsym finds.
 */
#include "support/RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

namespace
{
// All three are thread_local, so a Scope never sees allocations or locks from other threads.
thread_local int activeScopes = 0;
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

using MutexFunction = int (*) (pthread_mutex_t*);

// RTLD_NEXT looks up the definition that comes after this one in the library search order, so the
// call reaches the real function and not these replacements.
MutexFunction realMutexFunction (const char* name)
{
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

namespace RealtimeProbe
{
Scope::Scope() noexcept
{
    // The totals are read before activeScopes rises, and the totals are never reset.
    atStart = { allocationCount, lockCount };
    ++activeScopes;
}

// Leaves the totals untouched, so a Scope that is still open goes on counting from its own start.
Scope::~Scope() { --activeScopes; }

Counts Scope::counts() const noexcept
{
    // For example, if allocationCount was 10 at construction and is 13 now, the result reports 3
    // allocations.
    return { allocationCount - atStart.allocations, lockCount - atStart.locks };
}
} // namespace RealtimeProbe

namespace
{
void countAllocation() noexcept
{
    // A nonzero depth of open Scopes on this thread is the only thing that enables counting.
    if (activeScopes > 0)
        ++allocationCount;
}
} // namespace

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
// A sanitizer brings its own allocator, and memory from glibc's would reach the sanitizer's
// free: the allocations are counted through the sanitizer's allocation hook instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                         void (*freeHook) (const volatile void*));

namespace
{
// Only allocations are counted; the free hook exists just to fill the hook pair and does nothing.
void countSanitizerAllocation (const volatile void*, std::size_t) noexcept { countAllocation(); }
void ignoreSanitizerFree (const volatile void*) noexcept {}

// The initializer of this unused constant installs the hooks during static initialization, before
// any test runs.
[[maybe_unused]] const int sanitizerHooks = __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation,
                                                                                       ignoreSanitizerFree);
} // namespace
#else
// glibc's own entry points, which the replacements below forward to.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void* __libc_memalign (std::size_t, std::size_t);

// operator new and JUCE's HeapBlock both end up here.
extern "C" void* malloc (std::size_t size) noexcept
{
    countAllocation();
    // Counted before the call, so a failed allocation still counts.
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    // Every realloc counts, whether it grows or shrinks the block.
    countAllocation();
    return __libc_realloc (p, size);
}

extern "C" void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    // aligned_alloc and memalign both go to __libc_memalign.
    return __libc_memalign (alignment, size);
}

extern "C" void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

extern "C" int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    // *result is written even when the allocation fails, and ENOMEM is returned in that case.
    return *result != nullptr ? 0 : ENOMEM;
}
#endif

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // The real function is looked up once, on the first call, and then kept.
    static const auto real = realMutexFunction ("pthread_mutex_lock");
    if (activeScopes > 0)
        ++lockCount;
    // The count goes up before the lock is taken.
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    // Counted whether or not the lock is acquired.
    static const auto real = realMutexFunction ("pthread_mutex_trylock");
    if (activeScopes > 0)
        ++lockCount;
    return real (mutex);
}
