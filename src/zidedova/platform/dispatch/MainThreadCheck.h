#pragma once
// Debug builds stop at once when an operation that belongs to the main queue's
// thread (screens and views, timers, the services) is called from another
// thread: such a call races with the main thread instead of failing visibly.
// Release builds check nothing. Kept light: views include it.

namespace zidedova::dispatch {

// Whether the calling thread is the one that pumps the main queue (lock-free).
bool isMainThread() noexcept;
// Prints which operation was called off the main thread, then aborts.
[[noreturn]] void mainThreadViolation(const char* function, const char* file, int line) noexcept;

}  // namespace zidedova::dispatch

#ifdef NDEBUG
#define ZIDEDOVA_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ZIDEDOVA_ASSERT_MAIN_THREAD()               \
    (::zidedova::dispatch::isMainThread() ? (void)0 \
                                          : ::zidedova::dispatch::mainThreadViolation(__func__, __FILE__, __LINE__))
#endif
