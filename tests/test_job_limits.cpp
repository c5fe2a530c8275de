// The renderer under the limits a job sets: an address space limit (ulimit
// -v) and a control group's memory limit (a Slurm job's --mem). A deep
// image and a zoom whose deep frames need more are refused within seconds,
// status 2, nothing written, where they once ran for a minute and failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "deep/DeepImage.h"
#include "tests/RenderChild.h"

namespace {
const QString kNeedsMore =
    QStringLiteral("spirelle-render: メモリが足りません。上限 10000000 の参照軌道には %1 MB が要ります")
        .arg((DeepJobBytes(10000000, false) + (uint64_t(1) << 20) - 1) >> 20);

// A deep image and a zoom of deep frames, both with a limit of 10^7 (2.7 GB
// of orbit and tables).
void ExpectRefusedAtOnce(const QString& folder, const std::function<void()>& inChild)
{
    const QStringList deep{"--kind",     "mandelbrot",
                           "--centre",   "-0.743643887037158704752191506114774,0.131825904205311970493132056385139",
                           "--width",    "1e-30",
                           "--max-iter", "10000000"};
    const QString png = QDir(folder).filePath(QStringLiteral("deep.png"));
    const QString frames = QDir(folder).filePath(QStringLiteral("frames"));
    for (const QStringList& args : {QStringList{"image"} + deep + QStringList{"-o", png},
                                    QStringList{"zoom"} + deep + QStringList{"--frames", "8", "-o", frames}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QElapsedTimer clock;
        clock.start();
        const TRun r = Render(args, 60000, inChild);
        EXPECT_EQ(r.Status, 2) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(kNeedsMore)) << r.Err.toStdString();
        EXPECT_LT(clock.elapsed(), 10000);
    }
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_FALSE(QFileInfo::exists(frames));
}

// The folder of this process's memory control group, or empty.
std::string OwnMemoryGroup()
{
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",", path = line.substr(b + 1);
        if (controllers.find(",memory,") != std::string::npos) return "/sys/fs/cgroup/memory" + path;
        if (line.compare(0, 2, "0:") == 0 && controllers == ",," &&
            QFileInfo::exists(QStringLiteral("/sys/fs/cgroup/cgroup.controllers")))
            return "/sys/fs/cgroup" + path;
    }
    return {};
}
}  // namespace

TEST(JobLimits, AnAddressSpaceLimitIsHonouredBeforeAnyWork)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers reserve far more address space than ulimit -v 2000000 allows.";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExpectRefusedAtOnce(dir.path(), [] {
        const rlimit limit{rlim_t(2000000) * 1024, rlim_t(2000000) * 1024};  // ulimit -v 2000000
        setrlimit(RLIMIT_AS, &limit);
    });
}

TEST(JobLimits, AControlGroupsLimitIsHonouredBeforeAnyWork)
{
    const std::string own = OwnMemoryGroup();
    const std::string group = own + "/spirelle-test-" + std::to_string(getpid());
    const bool v1 = own.rfind("/sys/fs/cgroup/memory", 0) == 0;
    if (own.empty() || mkdir(group.c_str(), 0755) != 0)
        GTEST_SKIP() << "No memory control group can be made here (" << group << "); the reader is tested on fixtures.";
    {
        std::ofstream limit(group + (v1 ? "/memory.limit_in_bytes" : "/memory.max"));
        limit << 2000000000 << std::flush;
        if (!limit) {
            rmdir(group.c_str());
            GTEST_SKIP() << "The memory control group takes no limit here.";
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string procs = group + "/cgroup.procs";
    ExpectRefusedAtOnce(dir.path(), [&procs] {
        // In the child: join the group, then run the renderer.
        const int fd = open(procs.c_str(), O_WRONLY);
        char digits[24];
        int n = 0;
        for (pid_t pid = getpid(); pid > 0; pid /= 10) digits[n++] = char('0' + pid % 10);
        char text[24];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        if (fd < 0 || write(fd, text, size_t(n)) != n) _exit(126);
        close(fd);
    });
    EXPECT_EQ(rmdir(group.c_str()), 0) << group;
}
