// The one memory budget that every large buffer shares.
#include <gtest/gtest.h>

#include <utility>

#include "base/Memory.h"

namespace {
// Sets the budget for one test and puts 0 back when the scope ends, even if an ASSERT leaves
// early. Declared first in a test, it is destroyed last, after the reservations taken under it.
struct Budget {
    explicit Budget(uint64_t bytes) { SetImageMemoryBudget(bytes); }
    ~Budget() { SetImageMemoryBudget(0); }
};
}  // namespace

TEST(MemoryBudget, ReservationsShareOneBudgetAndGiveItBack)
{
    Budget budget(1000);
    ASSERT_EQ(MemoryInUse(), 0u);
    auto a = TMemoryReservation::Take(600);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Bytes(), 600u);
    // The limit is inclusive: 600 held of 1000 leaves room for exactly 400.
    EXPECT_TRUE(FitsInMemory(400));
    EXPECT_FALSE(FitsInMemory(401));
    EXPECT_FALSE(TMemoryReservation::Take(401));  // refused whole: nothing taken
    EXPECT_EQ(MemoryInUse(), 600u);
    auto b = TMemoryReservation::Take(400);
    ASSERT_TRUE(b);
    EXPECT_EQ(MemoryInUse(), 1000u);
    EXPECT_FALSE(TMemoryReservation::Take(1));
    // A request for nothing succeeds even with the budget full, since 1000 + 0 does not exceed
    // 1000.
    EXPECT_TRUE(TMemoryReservation::Take(0));
    b->Release();
    b->Release();  // a second release gives back nothing more
    EXPECT_EQ(MemoryInUse(), 600u);
    a.reset();
    EXPECT_EQ(MemoryInUse(), 0u);
}

TEST(MemoryBudget, AMovedReservationIsCountedOnce)
{
    Budget budget(1000);
    {
        TMemoryReservation held = std::move(*TMemoryReservation::Take(300));
        TMemoryReservation moved(std::move(held));
        // The source is left with 0 bytes, so its destructor cannot give the 300 back a second
        // time.
        EXPECT_EQ(held.Bytes(), 0u);
        EXPECT_EQ(MemoryInUse(), 300u);
        // Assigning over a reservation gives the old share back first.
        moved = std::move(*TMemoryReservation::Take(500));
        // Take(500) ran while the 300 were still held, a peak of 800, which the budget of 1000 has
        // to allow.
        EXPECT_EQ(MemoryInUse(), 500u);
    }
    EXPECT_EQ(MemoryInUse(), 0u);
}

TEST(MemoryBudget, ALowerBudgetThanWhatIsHeldRefusesEverything)
{
    Budget budget(1000);
    auto a = TMemoryReservation::Take(800);
    ASSERT_TRUE(a);
    SetImageMemoryBudget(500);
    // 800 held already exceeds 500, so even zero more bytes do not fit.
    EXPECT_FALSE(FitsInMemory(0));
    EXPECT_FALSE(TMemoryReservation::Take(1));
    a.reset();
    EXPECT_TRUE(TMemoryReservation::Take(500));
    EXPECT_FALSE(TMemoryReservation::Take(uint64_t(-1)));  // no wrap-around
}

TEST(MemoryBudget, AShrunkReservationGivesBackTheRest)
{
    // No budget is set here, so the counts are compared with what was in use before.
    const uint64_t before = MemoryInUse();
    std::optional<TMemoryReservation> r = TMemoryReservation::Take(1200);
    ASSERT_TRUE(r);
    r->ShrinkTo(400);
    EXPECT_EQ(r->Bytes(), 400u);
    EXPECT_EQ(MemoryInUse(), before + 400);
    r->ShrinkTo(900);  // never grows
    EXPECT_EQ(MemoryInUse(), before + 400);
    r.reset();
    EXPECT_EQ(MemoryInUse(), before);
}
