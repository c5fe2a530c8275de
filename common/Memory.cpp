/*
 * Judges one image's bytes against a budget, which is worked out from sysconf() at each call
 * unless a fixed one is set.
 */
#include "common/Memory.h"

#include <unistd.h>

namespace {
// 0 means none is set.
uint64_t g_budget = 0;

uint64_t HalfThePhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return uint64_t(1) << 31;  // unknown: assume a small machine
    return uint64_t(pages) * uint64_t(pageSize) / 2;
}
}  // namespace

uint64_t ImageMemoryBudget() { return g_budget ? g_budget : HalfThePhysicalMemory(); }
void SetImageMemoryBudget(uint64_t bytes) { g_budget = bytes; }
bool FitsInMemory(uint64_t bytes) { return bytes <= ImageMemoryBudget(); }
