// How the columns of an image's bands are handed out to its threads: each
// column exactly once, the idle thread taking the right half of the largest
// range left, and each band's progress raised to every value only once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/ColumnShare.h"

namespace {
std::vector<TBand> Bands(int32_t height, int32_t threads)
{
    std::vector<TBand> bands;
    for (int32_t i = 0; i < threads; ++i) bands.push_back(BandOf(height, threads, i));
    return bands;
}
}  // namespace

// A table of claims in one thread, in the order the threads ask: which band
// and column each gets, or none (-1) when nothing is left.
TEST(ColumnShare, TheIdleThreadTakesTheRightHalfOfTheLargestRange)
{
    struct TClaim {
        int32_t thread, band, column;
    };
    TColumnShare share(Bands(20, 3), 8);
    const TClaim table[] = {
        {1, 1, 0},
        {2, 2, 0},  // bands 1 and 2 start
        {0, 0, 0},
        {0, 0, 1},
        {0, 0, 2},
        {0, 0, 3},
        {0, 0, 4},
        {0, 0, 5},
        {0, 0, 6},
        {0, 0, 7},
        // band 0 done first: band 1 and 2 have 7 left each, band 1 comes
        // first; thread 0 takes its columns 4 .. 7 (half, rounded up)
        {0, 1, 4},
        {1, 1, 1},
        {1, 1, 2},
        {1, 1, 3},
        // thread 1's own range is over: the largest is thread 2's [1, 8)
        {1, 2, 4},
        {1, 2, 5},
        {2, 2, 1},
        {2, 2, 2},
        {2, 2, 3},
        // thread 2 takes from thread 0's [5, 8): two columns
        {2, 1, 6},
        {2, 1, 7},
        {0, 1, 5},
        {1, 2, 6},
        {1, 2, 7},
        {0, -1, -1},
        {1, -1, -1},
        {2, -1, -1},  // nothing left
    };
    for (const TClaim& c : table) {
        int32_t band = -1, column = -1;
        const bool got = share.Next(c.thread, band, column);
        EXPECT_EQ(got, c.band >= 0) << c.thread << " " << c.band << " " << c.column;
        if (got) {
            EXPECT_EQ(band, c.band) << "thread " << c.thread;
            EXPECT_EQ(column, c.column) << "thread " << c.thread;
        }
    }
}

// Threads racing for the columns, more threads than rows (empty bands) and
// one width: every column of every band goes to exactly one thread.
TEST(ColumnShare, EveryColumnGoesOutExactlyOnceUnderRaces)
{
    struct TCase {
        int32_t height, threads, width;
    };
    for (const TCase& c : {TCase{400, 4, 997}, TCase{3, 8, 300}, TCase{100, 2, 1}, TCase{50, 3, 0}}) {
        TColumnShare share(Bands(c.height, c.threads), c.width);
        std::vector<std::vector<std::pair<int32_t, int32_t>>> got(size_t(c.threads));
        std::vector<std::thread> threads;
        for (int32_t t = 0; t < c.threads; ++t)
            threads.emplace_back([&, t] {
                int32_t band = 0, column = 0;
                while (share.Next(t, band, column)) {
                    got[size_t(t)].emplace_back(band, column);
                    // Band 0 is slow, so that the others run out and take from it.
                    if (band == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
                    share.ColumnFinished(band);
                }
            });
        for (std::thread& t : threads) t.join();
        std::set<std::pair<int32_t, int32_t>> all;
        size_t total = 0;
        for (const auto& list : got) {
            total += list.size();
            all.insert(list.begin(), list.end());
        }
        EXPECT_EQ(total, size_t(c.threads) * size_t(c.width)) << c.height << " " << c.threads;
        EXPECT_EQ(all.size(), total);
        if (c.threads > 1 && c.width > 100) {
            bool helped = false;  // some thread but the first computed band 0
            for (size_t t = 1; t < got.size(); ++t)
                for (const auto& bc : got[t]) helped |= bc.first == 0;
            EXPECT_TRUE(helped);
        }
    }
}

TEST(ColumnShare, AProgressValueIsRaisedOnlyOnceAndNeverLowered)
{
    TColumnShare share(Bands(10, 2), 10);
    EXPECT_FALSE(share.RaisePercent(1, 0));
    EXPECT_TRUE(share.RaisePercent(1, 40));
    EXPECT_FALSE(share.RaisePercent(1, 30));
    EXPECT_FALSE(share.RaisePercent(1, 40));
    EXPECT_EQ(share.Percent(1), 40);
    EXPECT_EQ(share.Percent(0), 0);
    int winners = 0;
    std::vector<std::thread> threads;
    std::atomic<int> wins{0};
    for (int t = 0; t < 4; ++t) threads.emplace_back([&] { wins += share.RaisePercent(0, 100) ? 1 : 0; });
    for (std::thread& t : threads) t.join();
    winners = wins.load();
    EXPECT_EQ(winners, 1);
    EXPECT_THROW(TColumnShare(Bands(10, 2), TColumnShare::kMaxWidth + 1), std::length_error);
}
