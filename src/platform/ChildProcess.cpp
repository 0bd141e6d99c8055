#include "platform/ChildProcess.h"

#include <QFile>
#include <QProcess>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ChildProcess {

namespace {

constexpr int kFirstOwnDescriptor = 3;
constexpr int kExecFailed = 127;

// The descriptor numbers to go through where the kernel cannot mark them all at once; asked
// before forking, since the child may only make system calls.
int descriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return int(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

// In the child, between fork and exec. Marked close-on-exec rather than closed, so that the
// pipe on which a failed exec is reported stays usable until the exec.
void keepStandardDescriptorsOnly(int limit)
{
    if (::close_range(kFirstOwnDescriptor, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = kFirstOwnDescriptor; fd < limit; ++fd)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

} // namespace

void Prepare(QProcess &process)
{
    const int limit = descriptorLimit();
    process.setChildProcessModifier([limit] {
        ::setpgid(0, 0);
        keepStandardDescriptorsOnly(limit);
    });
}

void EndGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
}

// Qt's own detached start takes no child modifier, so the double fork is done here: the middle
// child ends at once and is reaped, and the program it leaves behind belongs to no one.
bool StartDetached(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int limit = descriptorLimit();

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = ::fork();
    if (middle == 0) {
        ::setsid();
        const pid_t started = ::_Fork();
        if (started == 0) {
            keepStandardDescriptorsOnly(limit);
            ::execv(argv.front(), argv.data());
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(kExecFailed);
        }
        ::_exit(started > 0 ? 0 : 1);
    }
    ::close(report[1]);
    int status = 1;
    if (middle > 0) {
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Nothing arrives when the exec went through: the pipe closed with it.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return middle > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace ChildProcess
