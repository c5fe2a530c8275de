#include "tests/FailingThreads.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {
std::atomic<int> g_skip{0};
std::atomic<int> g_fail{0};
std::atomic<int> g_refused{0};

// Takes one from a counter that is above zero; false when it is at zero.
bool TakeOne(std::atomic<int>& counter)
{
    int n = counter.load();
    while (n > 0)
        if (counter.compare_exchange_weak(n, n - 1)) return true;
    return false;
}

using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
}  // namespace

void FailThreadStarts(int count, int skip)
{
    g_fail.store(0);
    g_skip.store(skip);
    g_fail.store(count);
}

int ThreadStartsRefused() { return g_refused.load(); }

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) noexcept
{
    // The next definition in lookup order: the C library's, or a
    // sanitizer's, which then calls the C library's.
    static const TCreate next = reinterpret_cast<TCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    if (g_fail.load() > 0 && !TakeOne(g_skip) && TakeOne(g_fail)) {
        ++g_refused;
        return EAGAIN;
    }
    return next(thread, attr, start, arg);
}
