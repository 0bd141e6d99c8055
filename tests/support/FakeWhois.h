#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the system whois command, first on PATH while it lives: it records the
// arguments of every run and prints the answer it was given (or nothing), optionally after a
// pause, then the error output and exit code it was given (none and 0 by default). PATH comes
// back on destruction.
class FakeWhois {
public:
    FakeWhois();
    ~FakeWhois();
    FakeWhois(const FakeWhois &) = delete;
    FakeWhois &operator=(const FakeWhois &) = delete;

    void setAnswer(const QByteArray &answer);
    void setAnswerFile(const QString &path);
    void setDelaySeconds(double seconds);
    void setFailure(int exitCode, const QByteArray &errorOutput);
    // The argument lists of the runs so far, oldest first.
    QList<QStringList> runs() const;
    QString folder() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    QByteArray mOldPath;
};
