// A real single-node Slurm cluster on this machine (munge, slurmctld and
// slurmd from Debian's packages, configured in a temporary folder, stopped
// by their process ids however the test ends) runs the zoom job script the
// package ships: every frame equals the one of a single local run, a task
// submitted again redoes only its lost frames, and the video step queued
// behind it makes an MP4 that libavformat reads back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "render/FrameFolder.h"
#include "tests/VideoDecode.h"

// Handed to posix_spawnp so that a daemon gets the test's environment as it stands at that moment.
// SLURM_CONF travels this way: Start sets it before it spawns slurmctld and slurmd, and the
// commands run through Shell inherit it too.
extern char** environ;

namespace {
using namespace std::chrono_literals;

struct TOutput {
    // Stays -1 unless the command exited by itself, so a failed popen or a death by signal never
    // looks like exit code 0.
    int Status = -1;
    std::string Text;  // standard output and error together
};

// Runs the command through the shell, so quotes and leading NAME=value settings work, and blocks
// until it has ended.
TOutput Shell(const std::string& command)
{
    TOutput out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // fread adds no terminating zero, so exactly n bytes are appended; 0 bytes means the end of
    // the output.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.Text.append(buffer, n);
    const int status = pclose(pipe);
    out.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A port nobody listens on now.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the initialisation, which lets the kernel pick a free one;
    // getsockname then reads back which it was.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

std::string ShortHostName()
{
    char name[256] = {};
    // The last byte is kept out of reach and stays 0, so even a truncated name is terminated.
    gethostname(name, sizeof name - 1);
    std::string host(name);
    // "node7.lan" becomes "node7". Without a dot, find returns npos and substr keeps the whole
    // name.
    return host.substr(0, host.find('.'));
}

std::string ReadAll(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// The daemons, each started in the foreground as a child of the test and
// stopped by its process id when the cluster goes out of scope.
class TCluster {
public:
    explicit TCluster(const std::string& folder) : FFolder(folder) {}
    ~TCluster()
    {
        // Last started, first stopped: munged goes last because the Slurm daemons authenticate
        // through it.
        for (auto it = FPids.rbegin(); it != FPids.rend(); ++it) Stop(*it);
    }

    bool Start(std::string& why)
    {
        const std::string d = FFolder;
        QDir().mkpath(QString::fromStdString(d + "/state"));
        QDir().mkpath(QString::fromStdString(d + "/spool"));
        TOutput key = Shell("mungekey --create --keyfile=" + d + "/munge.key");
        if (key.Status != 0) return Fail(why, "mungekey: " + key.Text);
        if (!Spawn({"munged", "--foreground", "--force", "--socket=" + d + "/munge.sock",
                    "--key-file=" + d + "/munge.key", "--log-file=" + d + "/munged.log",
                    "--pid-file=" + d + "/munged.pid", "--seed-file=" + d + "/munged.seed"}))
            return Fail(why, "munged did not start");
        if (!WaitFor([&] { return QFile::exists(QString::fromStdString(d + "/munge.sock")); }, 20s))
            return Fail(why, "munged made no socket");

        // The README's one-machine configuration, as a user installs it,
        // with this test's folder, ports and user in place of the system's.
        const std::string host = ShortHostName();
        const std::string cpus = std::to_string(sysconf(_SC_NPROCESSORS_ONLN));
        const std::map<std::string, std::string> here{
            {"SlurmctldHost", host + "(127.0.0.1)"},    {"SlurmUser", "root"},
            {"StateSaveLocation", d + "/state"},        {"SlurmdSpoolDir", d + "/spool"},
            {"SlurmctldPidFile", d + "/slurmctld.pid"}, {"SlurmdPidFile", d + "/slurmd.pid"}};
        std::string conf;
        std::istringstream shipped(ReadAll(SPIRELLE_SLURM_CONF));
        for (std::string line; std::getline(shipped, line);) {
            for (const auto& [from, to] : {std::pair{"@HOST@", host}, std::pair{"@CPUS@", cpus}})
                for (size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, strlen(from), to);
            const std::string key = line.substr(0, line.find('='));
            if (here.count(key)) line = key + "=" + here.at(key);
            if (key == "NodeName") line += " NodeAddr=127.0.0.1";
            conf += line + "\n";
        }
        conf += "SlurmctldPort=" + std::to_string(FreePort()) + "\nSlurmdPort=" + std::to_string(FreePort()) +
                "\nSlurmctldLogFile=" + d + "/slurmctld.log\nSlurmdLogFile=" + d + "/slurmd.log\nSlurmdUser=root\n" +
                "AuthInfo=socket=" + d + "/munge.sock\nCredType=cred/munge\nMpiDefault=none\nMailProg=/bin/true\n";
        QFile file(QString::fromStdString(d + "/slurm.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::fromStdString(conf)) != qint64(conf.size()))
            return Fail(why, "cannot write slurm.conf");
        file.close();
        setenv("SLURM_CONF", (d + "/slurm.conf").c_str(), 1);
        if (!Spawn({"slurmctld", "-D", "-i"})) return Fail(why, "slurmctld did not start");
        if (!Spawn({"slurmd", "-D", "-N", host})) return Fail(why, "slurmd did not start");
        if (!WaitFor([] { return Shell("sinfo -h -o %T").Text.find("idle") != std::string::npos; }, 60s))
            return Fail(
                why, "the node never became idle:\n" + Shell("sinfo").Text + Log("slurmctld.log") + Log("slurmd.log"));
        return true;
    }

    // Gives the last 3000 bytes under a heading, enough for a failure message; a log that can't be
    // opened leaves only the heading.
    std::string Log(const std::string& name) const
    {
        QFile f(QString::fromStdString(FFolder + "/" + name));
        f.open(QIODevice::ReadOnly);
        return "\n--- " + name + "\n" + f.readAll().right(3000).toStdString();
    }

    template <typename F>
    static bool WaitFor(F&& pred, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (pred()) return true;
            std::this_thread::sleep_for(200ms);
        }
        // One more look after the deadline, so a condition that came true during the last sleep
        // still counts.
        return pred();
    }

private:
    static bool Fail(std::string& why, const std::string& text)
    {
        why = text;
        return false;
    }

    // True only means that the process was started. One that exits soon afterwards shows up in the
    // WaitFor calls of Start.
    bool Spawn(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        // The pointers borrow the strings in args, which outlive the posix_spawnp call; the list
        // must end in a null pointer.
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string log = FFolder + "/" + args[0] + ".out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Has to come after the open: descriptor 2 copies what 1 is at that moment, the .out file.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) return false;
        FPids.push_back(pid);
        return true;
    }

    // Allows 100 waits of 100 ms, about ten seconds, for an orderly end before SIGKILL. waitpid
    // also reaps the child, so no zombie remains.
    static void Stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(100ms);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    std::string FFolder;
    std::vector<pid_t> FPids;
};

// Both sides of a comparison get the same pixel format, so only colours count. A missing file
// gives a null image, and two null images are equal, hence the isNull check in the test.
QImage Frame(const QString& folder, int k)
{
    return QImage(QDir(folder).filePath(FrameFileName(k))).convertToFormat(QImage::Format_RGB32);
}

// The job id sbatch --parsable printed.
std::string JobId(const TOutput& submitted) { return submitted.Text.substr(0, submitted.Text.find_first_of(";\n")); }

// An empty squeue listing says that the job left the queue, not that it succeeded; the logs and
// frames show that.
bool Finished(const std::string& job)
{
    return TCluster::WaitFor([&] { return Shell("squeue -h -j " + job).Text.empty(); }, 300s);
}
}  // namespace

// The README's commands as written, each in a shell of its own: the zoom
// submitted with ZOOM only in the submit's environment, one task submitted
// again from a clean environment after two of its frames were lost, a
// re-submit with another zoom refused, and the video queued behind them.
// No finished frame changes, every frame equals one local run, and the
// video plays at the zoom's rate.
TEST(SlurmCluster, TheReadmeRecipeKeepsEveryFinishedFrame)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Starting slurmd and slurmctld needs root; run the suite as root to include "
                        "the cluster test.";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string d = temp.path().toStdString();
    TCluster cluster(d + "/cluster");
    std::string why;
    ASSERT_TRUE(cluster.Start(why)) << why;

    // The user's folder with the shipped script, and the renderer on the PATH.
    const std::string work = d + "/work";
    QDir().mkpath(QString::fromStdString(work));
    QDir().mkpath(QString::fromStdString(d + "/bin"));
    ASSERT_TRUE(QFile::copy(SPIRELLE_ZOOM_SCRIPT, QString::fromStdString(work + "/zoom.sbatch")));
    ASSERT_TRUE(QFile::link(SPIRELLE_RENDER, QString::fromStdString(d + "/bin/spirelle-render")));
    // A new shell: nothing of the test's environment but where the cluster is.
    // The suite's own instruments go along (a sanitizer build's options,
    // the event dispatcher ThreadSanitizer can see): they are no part of
    // what a user's shell would hold.
    std::string instruments;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "QT_NO_GLIB"})
        if (const char* value = getenv(name)) instruments += std::string(name) + "='" + value + "' ";
    auto shell = [&](const std::string& line) {
        return Shell("env -i " + instruments + "HOME='" + d + "' PATH='" + d + "/bin:/usr/bin:/bin' SLURM_CONF='" + d +
                     "/cluster/slurm.conf' sh -c \"cd '" + work + "' && " + line + "\"");
    };
    const std::string zoom =
        "--kind mandelbrot --centre -0.7756837680090537974694835,0.1364673682946901247332744 --width 1e-22 "
        "--frames 16 --fps 12 --size 64x36";

    const TOutput submitted = shell("ZOOM='" + zoom + "' sbatch --parsable zoom.sbatch");
    ASSERT_EQ(submitted.Status, 0) << submitted.Text;
    ASSERT_TRUE(Finished(JobId(submitted))) << "the array did not finish within five minutes:\n"
                                            << Shell("squeue").Text << cluster.Log("slurmctld.log");
    for (int task = 0; task < 8; ++task)
        EXPECT_NE(ReadAll(work + "/zoom-" + std::to_string(task) + ".log").find("完了: 新たに 2 コマ"),
                  std::string::npos)
            << task << ReadAll(work + "/zoom-" + std::to_string(task) + ".log");
    const QString frames = QString::fromStdString(work + "/frames");
    std::map<int, std::pair<QByteArray, QDateTime>> before;
    for (int k = 0; k < 16; ++k) {
        QFile f(QDir(frames).filePath(FrameFileName(k)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << k;
        before[k] = {f.readAll(), QFileInfo(f).fileTime(QFileDevice::FileModificationTime)};
    }

    // Frames 3 and 11 lost: task 3 owns both and is submitted again, in a
    // new shell without ZOOM; then a re-submit that names another zoom.
    QFile::remove(QDir(frames).filePath(FrameFileName(3)));
    QFile::remove(QDir(frames).filePath(FrameFileName(11)));
    const TOutput again = shell("sbatch --parsable --array=3 zoom.sbatch");
    ASSERT_EQ(again.Status, 0) << again.Text;
    const TOutput other = shell(
        "ZOOM='--kind mandelbrot --centre -0.75,0.1 --width 1e-5 --frames 16 --size 64x36' "
        "sbatch --parsable --array=5 zoom.sbatch");
    ASSERT_EQ(other.Status, 0) << other.Text;
    const TOutput video = shell("sbatch --parsable --dependency=afterok:" + JobId(again) +
                                " --wrap 'spirelle-render video frames -o zoom.mp4'");
    ASSERT_EQ(video.Status, 0) << video.Text;
    ASSERT_TRUE(Finished(JobId(again)) && Finished(JobId(other)) && Finished(JobId(video))) << Shell("squeue").Text;
    const std::string redo = ReadAll(work + "/zoom-3.log");
    EXPECT_NE(redo.find("完了: 新たに 2 コマ、既にあった 0 コマ"), std::string::npos) << redo;
    const std::string refused = ReadAll(work + "/zoom-5.log");
    EXPECT_NE(refused.find("には別のコマがあります（最初の違い: "), std::string::npos) << refused;
    EXPECT_EQ(refused.find(" 描画 "), std::string::npos) << refused;

    const std::string local = d + "/local";
    const TOutput single =
        Shell("'" + std::string(SPIRELLE_RENDER) + "' zoom " + zoom + " -o " + local + " --threads 2");
    ASSERT_EQ(single.Status, 0) << single.Text;
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const QImage a = Frame(frames, k);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a, Frame(QString::fromStdString(local), k));
        if (k == 3 || k == 11) continue;
        QFile f(QDir(frames).filePath(FrameFileName(k)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before[k].first);
        EXPECT_EQ(QFileInfo(f).fileTime(QFileDevice::FileModificationTime), before[k].second);
    }
    const TDecoded decoded = Decode(work + "/zoom.mp4");
    EXPECT_EQ(decoded.Codec, AV_CODEC_ID_H264);
    EXPECT_EQ(int(decoded.Frames.size()), 16) << ReadAll(work + "/slurm-" + JobId(video) + ".out");
    EXPECT_EQ(decoded.Width, 64);
    EXPECT_EQ(decoded.Height, 36);
    EXPECT_EQ(decoded.Rate.num, 12);
    EXPECT_EQ(decoded.Rate.den, 1);
}
