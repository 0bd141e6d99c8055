#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the system whois command, first on PATH while it lives: it records the
// arguments of every run and the descriptors a program it starts inherits, and prints the answer
// it was given (or nothing), optionally after a pause (for every name, a child process of its own
// as a wrapper script's would be, or for one name only), then the error output and exit code it
// was given (none and 0 by default). PATH comes back on destruction.
class FakeWhois {
public:
    FakeWhois();
    ~FakeWhois();
    FakeWhois(const FakeWhois &) = delete;
    FakeWhois &operator=(const FakeWhois &) = delete;

    void setAnswer(const QByteArray &answer);
    void setAnswerFile(const QString &path);
    void setDelaySeconds(double seconds);
    // A pause only for the runs that look up `name` (a plain name, without slashes), also when
    // it is asked for as an exact match ("=name").
    void setDelaySecondsFor(const QString &name, double seconds);
    void setFailure(int exitCode, const QByteArray &errorOutput);
    // The argument lists of the runs so far, oldest first.
    QList<QStringList> runs() const;
    // The descriptors that a program started by the last run inherited, in order.
    QList<int> descriptors() const;
    // The process id of the last run's pause; 0 before a run has paused.
    qint64 pausePid() const;
    QString folder() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    QByteArray mOldPath;
};
