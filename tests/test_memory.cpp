// The one memory budget that every large buffer shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "base/Memory.h"
#include "base/MemoryLimits.h"

namespace {
// Sets the process-wide budget for one scope. The destructor's 0 brings the default back, even
// when an ASSERT leaves the test early, so later tests don't run under a tiny budget.
struct Budget {
    explicit Budget(uint64_t bytes) { SetImageMemoryBudget(bytes); }
    ~Budget() { SetImageMemoryBudget(0); }
};
}  // namespace

TEST(MemoryBudget, ReservationsShareOneBudgetAndGiveItBack)
{
    // Declared before the reservations, so it is destroyed after them, once their shares are given
    // back.
    Budget budget(1000);
    // The totals below are absolute, so a reservation still held from elsewhere would upset them.
    ASSERT_EQ(MemoryInUse(), 0u);
    auto a = TMemoryReservation::Take(600);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Bytes(), 600u);
    EXPECT_TRUE(FitsInMemory(400));
    // 600 are held, so 400 more reach exactly 1000 and fit, while 401 would make 1001.
    EXPECT_FALSE(FitsInMemory(401));
    EXPECT_FALSE(TMemoryReservation::Take(401));  // refused whole: nothing taken
    EXPECT_EQ(MemoryInUse(), 600u);
    auto b = TMemoryReservation::Take(400);
    ASSERT_TRUE(b);
    EXPECT_EQ(MemoryInUse(), 1000u);
    EXPECT_FALSE(TMemoryReservation::Take(1));
    // Zero bytes fit even a full budget, since 1000 + 0 is not over 1000.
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
        // The temporary optional dies at the end of this statement; having been moved from, it
        // must not give the 300 back.
        TMemoryReservation held = std::move(*TMemoryReservation::Take(300));
        TMemoryReservation moved(std::move(held));
        // The moved-from object holds 0, so its destructor later takes nothing off the count.
        EXPECT_EQ(held.Bytes(), 0u);
        EXPECT_EQ(MemoryInUse(), 300u);
        // Assigning over a reservation gives the old share back first.
        moved = std::move(*TMemoryReservation::Take(500));
        // Take(500) ran before the assignment, so 300 + 500 = 800 were briefly counted, which the
        // budget of 1000 allows; then the old 300 went back.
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
    // 800 held against 500: an unsigned 500 - 800 would wrap to a huge remainder, so even zero
    // bytes must be refused here.
    EXPECT_FALSE(FitsInMemory(0));
    EXPECT_FALSE(TMemoryReservation::Take(1));
    a.reset();
    EXPECT_TRUE(TMemoryReservation::Take(500));
    EXPECT_FALSE(TMemoryReservation::Take(uint64_t(-1)));  // no wrap-around
}

TEST(MemoryBudget, AShrunkReservationGivesBackTheRest)
{
    // No Budget here: the test runs under whatever budget is set, so it compares with the starting
    // total.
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

namespace {
// A folder of control-group files laid out as /sys/fs/cgroup is.
struct TCgroupFixture {
    TCgroupFixture()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char name[] = "/tmp/spirelle-cgroup-XXXXXX";
        Root = mkdtemp(name);
    }
    ~TCgroupFixture() { std::filesystem::remove_all(Root); }
    void Write(const std::string& file, const std::string& text) const
    {
        // Joined as strings because `file` starts with a slash; the path operator / would drop
        // Root before an absolute path.
        const std::filesystem::path path = Root + file;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the limit is read.
        std::ofstream(path) << text;
    }
    std::string Root;
};
}  // namespace

// The smallest limit along the group's path, whichever version the machine
// mounts; "max", version 1's "no limit" and missing files set none.
TEST(MemoryLimits, TheControlGroupsLimitIsTheSmallestAlongItsPath)
{
    // `files` maps paths below the root to their contents, `cgroup` is text in the form of
    // /proc/self/cgroup, and a `limit` of 0 means none was found.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* cgroup;
        uint64_t limit;
    };
    const Case cases[] = {
        {"version 2, a job's own limit",
         {{"/system.slice/job_42/memory.max", "4294967296\n"}, {"/system.slice/memory.max", "max\n"}},
         "0::/system.slice/job_42\n",
         4294967296u},
        {"version 2, a parent's lower limit",
         {{"/slurm/uid_0/job_7/step_0/memory.max", "max\n"},
          {"/slurm/uid_0/job_7/memory.max", "2000000000\n"},
          {"/slurm/memory.max", "8000000000\n"}},
         "0::/slurm/uid_0/job_7/step_0\n",
         2000000000u},
        {"version 2, no limit", {{"/user.slice/memory.max", "max\n"}}, "0::/user.slice\n", 0},
        {"version 2 under unified (hybrid)",
         {{"/unified/box/memory.max", "1073741824\n"}},
         "1:name=systemd:/box\n0::/box\n",
         1073741824u},
        {"version 1",
         {{"/memory/process_api/abc/memory.limit_in_bytes", "3221225472\n"},
          {"/memory/process_api/memory.limit_in_bytes", "9223372036854771712\n"}},
         "9:name=systemd:/\n4:memory:/process_api/abc\n3:cpuset:/\n0::/\n",
         3221225472u},
        {"version 1, memory with other controllers",
         {{"/memory/job/memory.limit_in_bytes", "536870912\n"}},
         "5:cpu,memory:/job\n",
         536870912u},
        {"version 1, no limit", {{"/memory/memory.limit_in_bytes", "9223372036854771712\n"}}, "4:memory:/\n", 0},
        {"nothing mounted", {}, "0::/somewhere\n4:memory:/else\n", 0},
        {"not a cgroup file", {}, "garbage", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that one case's files can't limit the next.
        const TCgroupFixture fixture;
        for (const auto& [file, text] : c.files) fixture.Write(file, text);
        EXPECT_EQ(CgroupMemoryLimit(c.cgroup, fixture.Root), c.limit);
    }
}

TEST(MemoryLimits, TheBudgetIsTheSmallestOfWhatEveryLimitLeaves)
{
    const std::string status =
        "Name:\tspirelle\nVmPeak:\t  500000 kB\nVmSize:\t  400000 kB\nVmData:\t   100000 kB\n"
        "VmRSS:\t    50000 kB\n";
    EXPECT_EQ(StatusBytes(status, "VmSize"), 400000u * 1024);
    EXPECT_EQ(StatusBytes(status, "VmData"), 100000u * 1024);
    EXPECT_EQ(StatusBytes(status, "VmRSS"), 50000u * 1024);
    // A field the text lacks reads as 0.
    EXPECT_EQ(StatusBytes(status, "VmSwap"), 0u);

    constexpr uint64_t GB = uint64_t(1) << 30;
    struct Case {
        const char* name;
        TMemoryLimits limits;
        uint64_t budget;
    };
    // Half the machine's memory competes with three quarters of what each set limit leaves after
    // its use. In "the smallest wins" the candidates are 4, 4.5, 3 and 6.75 GB, giving 3. For
    // ulimit -v, 2048000000 - 448000000 = 1600000000, of which three quarters is 1200000000. Use
    // beyond a limit gives 1, not 0, which SetImageMemoryBudget takes as the default.
    const Case cases[] = {
        {"no limit but the machine", {24 * GB, 0, 0, 0, 0, 0, 0}, 12 * GB},
        {"a job's 4 GB", {24 * GB, 4 * GB, GB, 0, 0, 0, 0}, 3 * GB / 4 * 3},
        {"ulimit -v 2000000", {24 * GB, 0, 0, 2048000000, 448000000, 0, 0}, 1200000000},
        {"ulimit -d", {24 * GB, 0, 0, 0, 0, 2 * GB, GB}, GB / 4 * 3},
        {"the smallest wins", {8 * GB, 6 * GB, 0, 5 * GB, GB, 9 * GB, 0}, 3 * GB},
        {"a limit already passed", {24 * GB, GB, 2 * GB, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BudgetWithin(c.limits), c.budget);
    }
}
