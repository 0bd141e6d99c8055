/*
 * Runs the whois command for one domain and turns its output into the result fields. GetInfo
 * checks the name and starts the process; its output gathers in mAnswer until the process
 * finishes, fails to start or is ended by the timer. All three lead to Completed, which judges how
 * the command ended, has the answer read and calls HandleDone. mProcess is the sign of a look-up
 * under way: it is set in GetInfo and cleared before HandleDone, so a handler may start the next
 * one.
 */
#include "whois/DomainQuery.h"

#include "app/Localizable.h"
#include "app/Presenter.h"
#include "app/Resources.h"
#include "platform/ChildProcess.h"
#include "platform/RuntimeException.h"
#include "prefs/Preferences.h"
#include "whois/URLFunctions.h"
#include "whois/WhoisSettings.h"
#include "whois/mURLs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

DomainQuery::DomainQuery(QObject *parent)
    : QObject(parent)
{
    mTimeout.setSingleShot(true);
    connect(&mTimeout, &QTimer::timeout, this, [this] {
        if (!mProcess)
            return;
        // Noted before the group is ended, so that ReadFailure can tell a time-out from a crash.
        mTimedOut = true;
        // A whois that is a script leaves its own children behind unless the whole group goes.
        ChildProcess::EndGroup(*mProcess); // finished() follows and reads what was printed so far
    });
}

DomainQuery::~DomainQuery()
{
    if (mProcess) {
        // Disconnected first, so that the process ending cannot call Completed on an object being
        // destroyed.
        mProcess->disconnect(this);
        ChildProcess::EndGroup(*mProcess);
        mProcess->waitForFinished(1000);
    }
}

QString DomainQuery::DefaultRulesFolder()
{
    // Looked up without Resources::GetFile, which ends the program for a missing file: without
    // rule files a look-up still ends, with empty fields, and the user is told once.
    static bool told = false;
    // Stays an empty item when the lookup throws, which the test below treats like a missing
    // folder.
    FolderItem folder;
    try {
        folder = Resources::GetResourceFolder().Child(QStringLiteral("tlds"));
    } catch (const RuntimeException &) {
    }
    if (!folder.Directory() && !told) {
        told = true;
        Presenter::Tell(QStringLiteral("Important resource files are missing"),
                        QStringLiteral("The file \"tlds\" could not be found in the application's "
                                       "resources. Registration data cannot be read until Sitemarq is "
                                       "installed again."),
                        Presenter::Icon::Stop);
    }
    return folder.NativePath();
}

bool DomainQuery::IsRunning() const
{
    return mProcess != nullptr;
}

QString DomainQuery::NormalisedName(const QString &domain)
{
    if (!URLFunctions::ValidURL(domain))
        return {};
    const QString name = mURLs::GetDomainNoSubDomain(domain);
    const QString ascii = QString::fromLatin1(QUrl::toAce(name));
    // Host-name labels only: letters, digits and inner hyphens, so nothing can read as an option.
    static const QRegularExpression allowed(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (ascii.isEmpty() || !allowed.match(ascii).hasMatch())
        return {};
    return ascii;
}

void DomainQuery::readSettings()
{
    // Read for every look-up, not when the object is made: the windows make theirs before the
    // preferences file is read, and a changed setting holds from the next look-up on.
    Preferences &settings = Preferences::instance();
    CommandOptions = settings.Value(WhoisSettings::kCommandOptions).split(QChar(' '), Qt::SkipEmptyParts);
    TimeoutMs = settings.Value(WhoisSettings::kCommandTimeout);
}

void DomainQuery::resetResult()
{
    Owner.clear();
    CreationDate = QDate();
    ExpiredDate = QDate();
    nameServers.clear();
    Registrar.clear();
    ReferralUrl.clear();
    LastError = 0;
    LastFailure = Failure::None;
    FailureReason.clear();
    mTimedOut = false;
}

// A refused name is finished inside this call, so HandleDone can run before GetInfo returns;
// BatchDomainQuery's loop is built for that.
void DomainQuery::GetInfo(const QString &domain)
{
    resetResult();
    MyDomain = domain;
    const QString name = NormalisedName(domain);
    if (name.isEmpty())
        LastFailure = Failure::NotADomainName;
    if (name.isEmpty() || IsRunning()) {
        HandleDone();
        return;
    }
    // The registrable name in its readable form is what the answer is read against; the ASCII form
    // goes to the command.
    MyDomain = mURLs::GetDomainNoSubDomain(domain);

    QString query = name;
    // "example.com" is asked for as "=example.com"; other endings are sent unchanged.
    if (GetTLDFromURL(name).compare(QStringLiteral("com"), Qt::CaseInsensitive) == 0)
        query.prepend(QChar('='));

    mAnswer.clear();
    mProcess = new QProcess(this);
    mProcess->setProcessChannelMode(QProcess::SeparateChannels);
    // With no input to read, the command cannot sit waiting for some.
    mProcess->setStandardInputFile(QProcess::nullDevice());
    ChildProcess::Prepare(*mProcess);
    connect(mProcess, &QProcess::readyReadStandardOutput, this, &DomainQuery::collectOutput);
    connect(mProcess, &QProcess::finished, this, &DomainQuery::Completed);
    connect(mProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started emits no finished(). Other errors are left alone, since a
        // crash is followed by finished().
        if (error == QProcess::FailedToStart)
            Completed();
    });

    QString program = QStandardPaths::findExecutable(Program);
    if (program.isEmpty())
        program = Program; // QProcess reports it as failing to start
    readSettings();
    QStringList arguments = CommandOptions;
    // "--" closes the options, so the command line reads, for example, "whois --no-recursion --
    // =example.com".
    arguments << QStringLiteral("--") << query;
    // Started before the process, so that a failure reported from within start() finds the timer
    // running and stops it.
    mTimeout.start(TimeoutMs);
    mProcess->start(program, arguments, QIODevice::ReadOnly);
}

void DomainQuery::collectOutput()
{
    if (!mProcess)
        return;
    // Read even when there is no room left, so that surplus output is thrown away instead of
    // piling up in the process object.
    const QByteArray chunk = mProcess->readAllStandardOutput();
    const qint64 room = kMaxAnswerBytes - mAnswer.size();
    if (room > 0)
        mAnswer.append(chunk.left(room));
}

void DomainQuery::Stop()
{
    if (!mProcess)
        return;
    mTimeout.stop();
    QProcess *process = mProcess;
    // Cleared before the process is ended, so IsRunning() is false at once and a late call to
    // Completed or collectOutput returns early.
    mProcess = nullptr;
    process->disconnect(this);
    ChildProcess::EndGroup(*process);
    process->waitForFinished(1000);
    process->deleteLater();
}

void DomainQuery::ReadFailure(QProcess &process)
{
    // Tested first: a command ended by the timer would otherwise be reported as a crash or an
    // error code.
    if (mTimedOut) {
        LastFailure = Failure::TimedOut;
        return;
    }
    if (process.error() == QProcess::FailedToStart) {
        LastFailure = Failure::CommandFailed;
        FailureReason = Localizable::Lookup("DomainQuery", "kWhoisNotStarted",
                                            QStringLiteral("it could not be started (is whois installed?)"));
        return;
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return;
    LastFailure = Failure::CommandFailed;
    // The command's own first words on the error output say best what went wrong.
    const QByteArray said = process.readAllStandardError().left(kMaxReasonBytes);
    for (const QByteArray &line : said.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty()) {
            FailureReason = text;
            return;
        }
    }
    FailureReason = process.exitStatus() == QProcess::CrashExit
                        ? Localizable::Lookup("DomainQuery", "kWhoisCrashed", QStringLiteral("it ended abnormally"))
                        : Localizable::Filled(Localizable::Lookup("DomainQuery", "kWhoisExitCode",
                                                                  QStringLiteral("it ended with code ^0")),
                                              {QString::number(process.exitCode())});
}

void DomainQuery::Completed()
{
    // A second call for the same process finds mProcess cleared and does nothing, so each look-up
    // is finished once.
    if (!mProcess)
        return;
    // Takes the last output while mProcess is still set; collectOutput returns early without it.
    collectOutput();
    mTimeout.stop();
    QProcess *process = mProcess;
    mProcess = nullptr;
    process->disconnect(this);
    process->deleteLater();
    ReadFailure(*process);

    if (mAnswer.isEmpty()) {
        // Set beside LastFailure, not in place of it: a command that failed after printing
        // something keeps 0 here and its answer is still read.
        LastError = 100;
        HandleDone();
        return;
    }

    WhoisAnswerReader reader;
    reader.GetDetails(QString::fromUtf8(mAnswer), MyDomain, RulesFolder);
    reader.CopyFieldsTo(*this);
    HandleDone();
    // The handler has had its turn, so the fields are emptied; an owner that needs them later must
    // copy them in its handler.
    CreationDate = QDate();
    ExpiredDate = QDate();
    nameServers.clear();
    ReferralUrl.clear();
    Registrar.clear();
}
