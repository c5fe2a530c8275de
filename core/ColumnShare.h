#pragma once
// The columns of an image's bands, handed out to the threads that compute
// them. Thread t starts on band t from the left; a thread that has run out
// takes the right half of the columns another thread has not started yet,
// from the one with the most left, until none are left anywhere. The pixels
// and their arithmetic stay the same; only who computes them changes.
// Lock-free: each thread's remaining range is one 64-bit word, changed by
// compare-and-swap once per column. Qt-free.

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/View.h"

class TColumnShare {
public:
    // Ranges are packed as band (16 bits), first and end column (24 bits each).
    static constexpr int32_t kMaxWidth = (1 << 24) - 1;
    static constexpr int32_t kMaxBands = (1 << 16) - 1;

    TColumnShare(std::vector<TBand> bands, int32_t width)
        : FBands(std::move(bands)), FWidth(width), FSlots(new TSlot[FBands.size()])
    {
        if (width < 0 || width > kMaxWidth || FBands.size() > size_t(kMaxBands))
            throw std::length_error("too many columns or bands to share");
        for (size_t b = 0; b < FBands.size(); ++b) FSlots[b].Range.store(Pack(int32_t(b), 0, width));
    }

    int32_t Width() const { return FWidth; }
    int32_t Bands() const { return int32_t(FBands.size()); }
    const TBand& Band(int32_t b) const { return FBands[size_t(b)]; }

    // The next column for thread `self`: from its own range, else from the
    // right half of the largest range of another thread. False when no
    // column is left to start.
    bool Next(int32_t self, int32_t& band, int32_t& column)
    {
        std::atomic<uint64_t>& mine = FSlots[size_t(self)].Range;
        for (;;) {
            uint64_t s = mine.load(std::memory_order_acquire);
            if (Left(s) > 0) {
                if (mine.compare_exchange_weak(s, Pack(BandIn(s), First(s) + 1, End(s)), std::memory_order_acq_rel)) {
                    band = BandIn(s);
                    column = First(s);
                    return true;
                }
                continue;
            }
            if (!Steal(self)) return false;
        }
    }

    // Column counting: returns the band's count of finished columns.
    int32_t ColumnFinished(int32_t band)
    {
        return FSlots[size_t(band)].Finished.fetch_add(1, std::memory_order_acq_rel) + 1;
    }
    // The band's progress, 0 to 100; raised only, each value at most once:
    // true when `percent` is new.
    bool RaisePercent(int32_t band, int32_t percent)
    {
        std::atomic<int32_t>& p = FSlots[size_t(band)].Percent;
        int32_t old = p.load(std::memory_order_relaxed);
        while (old < percent)
            if (p.compare_exchange_weak(old, percent, std::memory_order_relaxed)) return true;
        return false;
    }
    int32_t Percent(int32_t band) const { return FSlots[size_t(band)].Percent.load(std::memory_order_relaxed); }

private:
    struct alignas(64) TSlot {
        std::atomic<uint64_t> Range{0};    // the range of the thread with this index
        std::atomic<int32_t> Finished{0};  // columns of the band with this index
        std::atomic<int32_t> Percent{0};
    };

    static uint64_t Pack(int32_t band, int32_t first, int32_t end)
    {
        return (uint64_t(uint32_t(band)) << 48) | (uint64_t(uint32_t(first)) << 24) | uint64_t(uint32_t(end));
    }
    static int32_t BandIn(uint64_t s) { return int32_t(s >> 48); }
    static int32_t First(uint64_t s) { return int32_t((s >> 24) & 0xFFFFFF); }
    static int32_t End(uint64_t s) { return int32_t(s & 0xFFFFFF); }
    static int32_t Left(uint64_t s) { return End(s) - First(s); }

    // Takes the right half (rounded up: the victim is busy with a column of
    // its own) of the largest range another thread holds.
    bool Steal(int32_t self)
    {
        for (;;) {
            int32_t victim = -1, most = 0;
            uint64_t seen = 0;
            for (size_t t = 0; t < FBands.size(); ++t) {
                if (int32_t(t) == self) continue;
                const uint64_t s = FSlots[t].Range.load(std::memory_order_acquire);
                if (Left(s) > most) {
                    most = Left(s);
                    victim = int32_t(t);
                    seen = s;
                }
            }
            if (victim < 0) return false;
            const int32_t take = (most + 1) / 2;
            const int32_t cut = End(seen) - take;
            if (FSlots[size_t(victim)].Range.compare_exchange_strong(seen, Pack(BandIn(seen), First(seen), cut),
                                                                     std::memory_order_acq_rel)) {
                // Nobody takes from an empty range, so this store races with no one.
                FSlots[size_t(self)].Range.store(Pack(BandIn(seen), cut, End(seen)), std::memory_order_release);
                return true;
            }
        }
    }

    std::vector<TBand> FBands;
    int32_t FWidth;
    std::unique_ptr<TSlot[]> FSlots;
};
