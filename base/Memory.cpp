#include "base/Memory.h"

#include "base/MemoryLimits.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<uint64_t> g_budget{0};
std::atomic<uint64_t> g_inUse{0};

// Whether bytes more fit beside what is used within the budget.
bool Fits(uint64_t bytes, uint64_t used, uint64_t budget) { return used <= budget && bytes <= budget - used; }

// Read once, when the first buffer asks: what the process holds then is
// the program itself, which no reservation counts.
uint64_t TheProcessBudget()
{
    static const uint64_t budget = BudgetWithin(ProcessMemoryLimits());
    return budget;
}
}  // namespace

uint64_t ImageMemoryBudget()
{
    const uint64_t set = g_budget.load();
    return set ? set : TheProcessBudget();
}

void SetImageMemoryBudget(uint64_t bytes) { g_budget.store(bytes); }

uint64_t MemoryInUse() { return g_inUse.load(); }

bool FitsInMemory(uint64_t bytes) { return Fits(bytes, g_inUse.load(), ImageMemoryBudget()); }

std::optional<TMemoryReservation> TMemoryReservation::Take(uint64_t bytes)
{
    const uint64_t budget = ImageMemoryBudget();
    uint64_t used = g_inUse.load();
    do {
        // A failed exchange loads the newest count into used, so the fit is tested again and two
        // threads cannot both take the last free bytes.
        if (!Fits(bytes, used, budget)) return std::nullopt;
    } while (!g_inUse.compare_exchange_weak(used, used + bytes));
    return TMemoryReservation(bytes);
}

TMemoryReservation& TMemoryReservation::operator=(TMemoryReservation&& other) noexcept
{
    if (this != &other) {
        // Gives back its own share before taking over the other's.
        Release();
        FBytes = std::exchange(other.FBytes, 0);
    }
    return *this;
}

void TMemoryReservation::ShrinkTo(uint64_t bytes)
{
    if (bytes >= FBytes) return;
    g_inUse.fetch_sub(FBytes - bytes);
    FBytes = bytes;
}

void TMemoryReservation::Release()
{
    if (FBytes) g_inUse.fetch_sub(std::exchange(FBytes, 0));
}
