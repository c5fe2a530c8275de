#pragma once
// spirelle-render as a child process for the tests: its exit status and
// what it said on standard error.

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

struct TRun {
    int Status = -1;
    QString Err;
};

// The renderer as a child process with its standard error in a pipe.
// Started with fork(), which ThreadSanitizer follows; the toolkit's process
// class starts children in a way the sanitizer's bookkeeping does not
// survive while our threads run.
class TChild {
public:
    // `inChild` runs in the child before the renderer starts (set a limit,
    // join a control group): system calls only, nothing that allocates.
    // `locale` ("LANG=en_US.UTF-8", ...) replaces the locale variables the
    // child would inherit.
    explicit TChild(const QStringList& args, const std::function<void()>& inChild = {}, const QStringList& locale = {})
    {
        std::vector<QByteArray> bytes{QByteArray(SPIRELLE_RENDER)};
        for (const QString& a : args) bytes.push_back(a.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes) argv.push_back(b.data());
        argv.push_back(nullptr);
        std::vector<QByteArray> envBytes;
        for (char** e = environ; *e; ++e) {
            const QByteArray v(*e);
            if (locale.isEmpty() || !(v.startsWith("LANG=") || v.startsWith("LC_ALL=") ||
                                      v.startsWith("LC_MESSAGES=") || v.startsWith("LANGUAGE=")))
                envBytes.push_back(v);
        }
        for (const QString& v : locale) envBytes.push_back(v.toUtf8());
        std::vector<char*> envp;
        for (QByteArray& b : envBytes) envp.push_back(b.data());
        envp.push_back(nullptr);
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        FPid = fork();
        if (FPid == 0) {
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            if (inChild) inChild();
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(fds[1]);
        FErr = fds[0];
        fcntl(FErr, F_SETFL, O_NONBLOCK);
    }
    ~TChild()
    {
        if (FPid > 0 && !FDone) {
            ::kill(FPid, SIGKILL);
            waitpid(FPid, nullptr, 0);
        }
        close(FErr);
    }
    pid_t Pid() const { return FPid; }
    // What it has written so far.
    QString Err()
    {
        char buffer[4096];
        for (ssize_t n; (n = read(FErr, buffer, sizeof buffer)) > 0;) FText.append(buffer, n);
        return QString::fromUtf8(FText);
    }
    // Its exit status once it has ended (-1 when killed by a signal or
    // still running after timeoutMs).
    int Wait(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (waitpid(FPid, &status, WNOHANG) == 0) {
            Err();
            if (clock.elapsed() > timeoutMs) return -1;
            QTest::qWait(5);
        }
        FDone = true;
        Err();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t FPid = -1;
    int FErr = -1;
    bool FDone = false;
    QByteArray FText;
};

inline TRun Render(const QStringList& args, int timeoutMs = 180000, const std::function<void()>& inChild = {},
                   const QStringList& locale = {})
{
    TChild child(args, inChild, locale);
    TRun r;
    r.Status = child.Wait(timeoutMs);
    EXPECT_NE(r.Status, -1) << args.join(' ').toStdString();
    r.Err = child.Err();
    return r;
}

inline QImage Rgb32(const QString& file)
{
    QImage image(file);
    EXPECT_FALSE(image.isNull()) << file.toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

inline QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
