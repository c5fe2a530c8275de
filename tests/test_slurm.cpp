// A real single-node Slurm cluster on this machine (munge, slurmctld and
// slurmd from Debian's packages, configured in a temporary folder, stopped
// by their process ids however the test ends) runs the zoom job script the
// package ships: every frame equals the one of a single local run, a task
// submitted again redoes only its lost frames, and the video step queued
// behind it makes an MP4 that libavformat reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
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

    // The order matters: the key before munged, its socket and slurm.conf before the Slurm
    // daemons. On failure why holds the reason, and whatever was already started stays in FPids
    // for the destructor to stop.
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

        const std::string host = ShortHostName();
        const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
        FILE* conf = fopen((d + "/slurm.conf").c_str(), "w");
        // The arguments follow the placeholders by position: host, two ports, the folder seven
        // times, then host, CPU count and host. A line added to the text needs its argument at the
        // same place.
        fprintf(conf,
                "ClusterName=spirelle\nSlurmctldHost=%s(127.0.0.1)\nSlurmctldPort=%d\nSlurmdPort=%d\n"
                "SlurmUser=root\nSlurmdUser=root\nStateSaveLocation=%s/state\nSlurmdSpoolDir=%s/spool\n"
                "SlurmctldPidFile=%s/slurmctld.pid\nSlurmdPidFile=%s/slurmd.pid\n"
                "SlurmctldLogFile=%s/slurmctld.log\nSlurmdLogFile=%s/slurmd.log\n"
                "AuthType=auth/munge\nAuthInfo=socket=%s/munge.sock\nCredType=cred/munge\n"
                "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\nJobAcctGatherType=jobacct_gather/none\n"
                "AccountingStorageType=accounting_storage/none\nJobCompType=jobcomp/none\nMpiDefault=none\n"
                "SchedulerType=sched/backfill\nSelectType=select/cons_tres\nSelectTypeParameters=CR_CPU\n"
                "ReturnToService=2\nMailProg=/bin/true\n"
                "NodeName=%s NodeAddr=127.0.0.1 CPUs=%ld State=UNKNOWN\n"
                "PartitionName=render Nodes=%s Default=YES MaxTime=INFINITE State=UP\n",
                host.c_str(), FreePort(), FreePort(), d.c_str(), d.c_str(), d.c_str(), d.c_str(), d.c_str(), d.c_str(),
                d.c_str(), host.c_str(), cpus, host.c_str());
        // Closing flushes the text to disk; the daemons read the file as soon as they start.
        fclose(conf);
        setenv("SLURM_CONF", (d + "/slurm.conf").c_str(), 1);
        if (!Spawn({"slurmctld", "-D", "-i"})) return Fail(why, "slurmctld did not start");
        // The name given with -N has to match NodeName in slurm.conf, so both come from the same
        // host string.
        if (!Spawn({"slurmd", "-D", "-N", host})) return Fail(why, "slurmd did not start");
        // While the controller is still coming up, sinfo prints something without "idle", and the
        // question is simply asked again.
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

std::string ReadAll(const std::string& file)
{
    QFile f(QString::fromStdString(file));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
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

// The job script the package ships, as the README shows it: four shards of
// a zoom that crosses the wall, one task submitted again after two of its
// frames were lost, and the video queued behind it with afterok.
TEST(SlurmCluster, TheShippedJobScriptRendersTheSameFramesAsOneLocalRun)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Starting slurmd and slurmctld needs root; run the suite as root to include "
                        "the cluster test.";
    // Declared before the cluster and so destroyed after it: the daemons have stopped by the time
    // their folder is removed.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::string d = temp.path().toStdString();
    const std::string render = SPIRELLE_RENDER;
    const std::string zoom =
        "--kind mandelbrot --centre -0.7756837680090537974694835,0.1364673682946901247332744 --width 1e-22 "
        "--frames 16 --size 64x36";

    TCluster cluster(d + "/cluster");
    std::string why;
    ASSERT_TRUE(cluster.Start(why)) << why;

    const std::string frames = d + "/frames";
    // What the user sets, passed on by sbatch; the array as the script
    // says for four shards.
    const std::string env = "SPIRELLE_RENDER='" + render + "' SHARDS=4 FRAMES='" + frames + "' ZOOM='" + zoom + "' ";
    const std::string sbatch = env + "sbatch --parsable --chdir=" + d + " ";
    const TOutput submitted = Shell(sbatch + "--array=0-3 " + SPIRELLE_ZOOM_SCRIPT);
    ASSERT_EQ(submitted.Status, 0) << submitted.Text;
    ASSERT_TRUE(Finished(JobId(submitted))) << "the array did not finish within five minutes:\n"
                                            << Shell("squeue").Text << cluster.Log("slurmctld.log");
    // 16 frames over 4 tasks make 4 each, and each log must report 4 newly made frames.
    for (int task = 0; task < 4; ++task)
        EXPECT_NE(ReadAll(d + "/zoom-" + std::to_string(task) + ".log").find("完了: 新たに 4 コマ"), std::string::npos)
            << task << ReadAll(d + "/zoom-" + std::to_string(task) + ".log");

    // Frames 5 and 9 lost: task 1 owns both and is submitted again alone.
    QFile::remove(QDir(QString::fromStdString(frames)).filePath(FrameFileName(5)));
    // 5 and 9 both leave 1 when divided by the 4 shards; in consecutive blocks of four they would
    // belong to tasks 1 and 2.
    QFile::remove(QDir(QString::fromStdString(frames)).filePath(FrameFileName(9)));
    const TOutput again = Shell(sbatch + "--array=1 " + SPIRELLE_ZOOM_SCRIPT);
    ASSERT_EQ(again.Status, 0) << again.Text;
    const std::string mp4 = d + "/zoom.mp4";
    // Submitted without waiting for the redo: afterok holds the video back until that job has
    // ended with exit code 0.
    const TOutput video =
        Shell("sbatch --parsable --chdir=" + d + " --dependency=afterok:" + JobId(again) + " -o " + d +
              "/video.log --wrap \"'" + render + "' video " + frames + " -o " + mp4 + " --fps 30\"");
    ASSERT_EQ(video.Status, 0) << video.Text;
    ASSERT_TRUE(Finished(JobId(again)) && Finished(JobId(video))) << Shell("squeue").Text;
    const std::string redo = ReadAll(d + "/zoom-1.log");
    // Two new frames and two already there add up to the task's four, so the surviving ones were
    // not rendered again.
    EXPECT_NE(redo.find("完了: 新たに 2 コマ、既にあった 2 コマ"), std::string::npos) << redo;

    const std::string local = d + "/local";
    // Uses the same zoom options as the array, so a differing frame can only come from how the
    // work was split or run.
    const TOutput single = Shell("'" + render + "' zoom " + zoom + " -o " + local + " --threads 2");
    ASSERT_EQ(single.Status, 0) << single.Text;
    for (int k = 0; k < 16; ++k) {
        const QImage a = Frame(QString::fromStdString(frames), k);
        ASSERT_FALSE(a.isNull()) << k;
        EXPECT_EQ(a, Frame(QString::fromStdString(local), k)) << k;
    }
    const TDecoded decoded = Decode(mp4);
    EXPECT_EQ(decoded.Codec, AV_CODEC_ID_H264);
    EXPECT_EQ(int(decoded.Frames.size()), 16) << ReadAll(d + "/video.log");
    EXPECT_EQ(decoded.Width, 64);
    EXPECT_EQ(decoded.Height, 36);
}
