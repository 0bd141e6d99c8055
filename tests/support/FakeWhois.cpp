/*
 * Installs a shell script named whois in a temporary folder at the front of PATH and steers it
 * through small files there. The setters write files such as answer, delay and exitcode, which the
 * script looks for afresh on each run, so a change counts from the next run on. The script leaves
 * args.log, descriptors and pause behind, and the getters read those back.
 */
#include "FakeWhois.h"

#include "ChildProbe.h"

#include <QDir>
#include <QFile>

namespace {
// args.log is appended to, so it keeps all runs, while descriptors and pause are overwritten. The
// general delay sleeps in the background so that its process id can be written before the script
// waits for it. For delay-for, one leading "=" is stripped, so "=example.com" finds the file
// example.com; arguments with a slash or a leading dot are skipped.
const char kScript[] = R"SH(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a" >> "$dir/args.log"; done
printf '%s\n' '--run-end--' >> "$dir/args.log"
LISTING > "$dir/descriptors"
if [ -f "$dir/delay" ]; then
  sleep "$(cat "$dir/delay")" &
  echo "$!" > "$dir/pause"
  wait "$!"
fi
if [ -d "$dir/delay-for" ]; then
  for a in "$@"; do
    n=${a#=}
    case "$n" in
      */*|.*|'') ;;
      *) if [ -f "$dir/delay-for/$n" ]; then sleep "$(cat "$dir/delay-for/$n")"; fi ;;
    esac
  done
fi
if [ -f "$dir/answer" ]; then cat "$dir/answer"; fi
if [ -f "$dir/errors" ]; then cat "$dir/errors" >&2; fi
if [ -f "$dir/exitcode" ]; then exit "$(cat "$dir/exitcode")"; fi
exit 0
)SH";

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}
} // namespace

FakeWhois::FakeWhois()
    : mOldPath(qgetenv("PATH"))
{
    const QString script = mDir.filePath(QStringLiteral("whois"));
    writeFile(script, QByteArray(kScript).replace("LISTING", ChildProbe::kListDescriptors));
    // Without the execute bit a PATH search would pass over this script and go on to the next
    // whois.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", mDir.path().toLocal8Bit() + ':' + mOldPath);
}

FakeWhois::~FakeWhois()
{
    qputenv("PATH", mOldPath);
}

void FakeWhois::setAnswer(const QByteArray &answer)
{
    writeFile(mDir.filePath(QStringLiteral("answer")), answer);
}

void FakeWhois::setAnswerFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        setAnswer(file.readAll());
}

void FakeWhois::setDelaySeconds(double seconds)
{
    writeFile(mDir.filePath(QStringLiteral("delay")), QByteArray::number(seconds));
}

void FakeWhois::setDelaySecondsFor(const QString &name, double seconds)
{
    QDir(mDir.path()).mkpath(QStringLiteral("delay-for"));
    writeFile(mDir.filePath(QStringLiteral("delay-for/") + name), QByteArray::number(seconds));
}

void FakeWhois::setFailure(int exitCode, const QByteArray &errorOutput)
{
    writeFile(mDir.filePath(QStringLiteral("exitcode")), QByteArray::number(exitCode));
    writeFile(mDir.filePath(QStringLiteral("errors")), errorOutput);
}

QList<QStringList> FakeWhois::runs() const
{
    QList<QStringList> result;
    QFile file(mDir.filePath(QStringLiteral("args.log")));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QStringList current;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Runs with the arguments "a b" and then "c" give the lists [a, b] and [c]. Arguments
        // still without an end marker are left out.
        if (line == "--run-end--") {
            result << current;
            current.clear();
        } else if (!line.isEmpty()) {
            current << QString::fromUtf8(line);
        }
    }
    return result;
}

QList<int> FakeWhois::descriptors() const
{
    QFile file(mDir.filePath(QStringLiteral("descriptors")));
    return file.open(QIODevice::ReadOnly) ? ChildProbe::Descriptors(file.readAll()) : QList<int>();
}

qint64 FakeWhois::pausePid() const
{
    QFile file(mDir.filePath(QStringLiteral("pause")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}
