#pragma once
// A deep image computed in rounds: the pixels a round leaves at its limit
// keep where their orbits stand, and a round with a higher limit goes on
// with them alone, from there. The rule that raises the limit by itself
// looks only at the counts, never at timing or threads, so a view gives the
// same counts on every machine. Qt-free.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "deep/Perturbation.h"

// A pixel left at the limit, with its orbit's state.
struct TPendingPixel {
    int32_t X = 0;
    int32_t Y = 0;
    TPerturbedState State;
};

// One round's pixels: those it goes on with (ordered by column, then row),
// or every pixel of the image, and those it leaves at its limit.
class TDeepRound {
public:
    // A round over every pixel.
    TDeepRound() = default;
    // A round over the pixels another one left, ordered as Left() gives them.
    explicit TDeepRound(std::vector<TPendingPixel> from) : FFrom(std::move(from)), FFresh(false) {}

    bool Fresh() const { return FFresh; }
    int64_t FromCount() const { return int64_t(FFrom.size()); }
    // The pixels to go on with in column x; a thread that has the column
    // alone may update their states.
    std::span<TPendingPixel> Column(int32_t x)
    {
        const auto less = [](const TPendingPixel& p, int32_t column) { return p.X < column; };
        const auto first = std::lower_bound(FFrom.begin(), FFrom.end(), x, less);
        const auto last = std::lower_bound(first, FFrom.end(), x + 1, less);
        return {first, last};
    }

    // A thread's pixels left at the limit, and how many pixels it finished
    // (at the limit or not); called once per thread or column.
    void Add(std::vector<TPendingPixel>& left, int64_t finished)
    {
        std::lock_guard lock(FLock);
        FLeft.insert(FLeft.end(), left.begin(), left.end());
        left.clear();
        FFinished += finished;
    }
    int64_t Finished() const
    {
        std::lock_guard lock(FLock);
        return FFinished;
    }
    // The pixels left at the limit, ordered by column, then row; once every
    // thread has ended.
    std::vector<TPendingPixel> TakeLeft()
    {
        std::lock_guard lock(FLock);
        std::sort(FLeft.begin(), FLeft.end(),
                  [](const TPendingPixel& a, const TPendingPixel& b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
        return std::move(FLeft);
    }

private:
    std::vector<TPendingPixel> FFrom;
    bool FFresh = true;
    mutable std::mutex FLock;
    std::vector<TPendingPixel> FLeft;
    int64_t FFinished = 0;
};

// The rule of the limit that finds itself. After a round at `limit` of an
// image of `pixels`, `unproven` of them stopped at the limit without being
// proven inside: the next limit (twice this one, within `cap`), or 0 to
// stop. It goes on while more than AtLimit of the image is at the limit
// unproven, and stops at once when every pixel left is proven inside
// (those end, whatever the limit): a view whose counts all lie far above
// its first limit doubles until they are reached. 0.2 % is a few hundred
// pixels of a large image.
struct TAutoLimitRule {
    double AtLimit = 0.002;
    // A doubling that let fewer than this share of the pixels it ran escape
    // did not pay: a deeper window starts from the limit before it.
    double Escaping = 0.1;
};

// Whether a doubling that ran `ran` pixels and left `left` of them at its
// limit let enough of them escape to be worth another.
inline bool DoublingPaid(const TAutoLimitRule& rule, int64_t ran, int64_t left)
{
    return double(ran - left) >= rule.Escaping * double(ran);
}

inline int32_t NextAutoLimit(const TAutoLimitRule& rule, int32_t limit, int32_t cap, int64_t pixels, int64_t unproven)
{
    if (pixels <= 0 || limit <= 0 || limit >= cap) return 0;
    if (double(unproven) <= rule.AtLimit * double(pixels)) return 0;
    return int32_t(std::min<int64_t>(int64_t(limit) * 2, cap));
}
