#include "sitedata/HTTPDomainTester.h"

#include "app/Clock.h"
#include "app/SystemLog.h"
#include "database/DBGlobals.h"
#include "prefs/Preferences.h"
#include "sitedata/MonitoringKeys.h"
#include "whois/URLFunctions.h"

#include <utility>

namespace {

// Statuses from 199 to 399 count as up; the redirects among them are not followed.
constexpr int kLowestUpStatus = 199;
constexpr int kHighestUpStatus = 399;

} // namespace

HTTPDomainTester::HTTPDomainTester(QObject *parent)
    : TimeOutSocket(parent)
{
    mConnectTimer.setSingleShot(true);
    connect(&mConnectTimer, &QTimer::timeout, this, &TimeOutSocket::mTimeOut);
}

void HTTPDomainTester::AddWebSites(const QList<int> &ids)
{
    webSites = ids;
    checkNextURL();
}

void HTTPDomainTester::checkNextURL()
{
    const quint64 step = ++mStep;
    mConnectTimer.stop();
    // CurrentID is cleared before the event, so a handler that hands over a new list does not
    // report this domain a second time.
    const int finished = std::exchange(CurrentID, -1);
    if (finished >= 0) {
        emit DomainChecked(finished);
        if (step != mStep)
            return;
    }
    Disconnect();
    currentURL.clear();
    if (webSites.isEmpty()) {
        emit CheckComplete();
        return;
    }
    CurrentID = webSites.takeLast();
    mJudged = false;
    QString name;
    if (!DBGlobals::MyDB || !DBGlobals::MyDB->GetDomainNameForId(CurrentID, name)) {
        skipUnread();
        return;
    }
    currentURL = URLFunctions::DomainAddress(name);

    Preferences &prefs = Preferences::instance();
    SetTransferTimeout(prefs.Value(MonitoringKeys::kAvailabilityTransferTimeout));
    GetHeaders(currentURL);
    const int connectTimeout = prefs.Value(MonitoringKeys::kAvailabilityConnectTimeout);
    if (connectTimeout > 0)
        mConnectTimer.start(connectTimeout);
}

// A name that could not be read is no address to judge: checking what is left of it ("http://")
// would give a verdict on nothing. The domain counts as checked, without one, and the next starts
// once this step has returned.
void HTTPDomainTester::skipUnread()
{
    SystemLog::Write(QStringLiteral("The availability of domain %1 was not checked: its name could not be read "
                                    "from the library.")
                         .arg(CurrentID));
    mJudged = true;
    const quint64 step = mStep;
    QTimer::singleShot(0, this, [this, step] {
        if (step == mStep && !WillBeDestroyed)
            checkNextURL();
    });
}

// The first event of a request decides; anything its request reports afterwards is ignored.
bool HTTPDomainTester::takeVerdict()
{
    if (CurrentID < 0 || mJudged)
        return false;
    mJudged = true;
    mConnectTimer.stop();
    return true;
}

void HTTPDomainTester::judge(bool down, int code)
{
    const quint64 step = mStep;
    if (down)
        WriteError(code);
    // The next domain starts once the socket has finished with this answer, never inside one of
    // its own events; a DomainDown handler may meanwhile have handed over a new list or closed
    // the tester.
    QTimer::singleShot(0, this, [this, step] {
        if (step == mStep && !WillBeDestroyed)
            checkNextURL();
    });
}

// A server that asks for credentials answers, so the site is up; none are given.
bool HTTPDomainTester::AuthenticationRequired(const InternetHeaders &, const QString &, QString &, QString &)
{
    if (takeVerdict())
        judge(false, 0);
    return false;
}

void HTTPDomainTester::HeadersReceived(const InternetHeaders &, int httpStatus)
{
    if (takeVerdict())
        judge(httpStatus < kLowestUpStatus || httpStatus > kHighestUpStatus, httpStatus);
}

void HTTPDomainTester::Error(int code)
{
    if (takeVerdict())
        judge(true, code);
}

void HTTPDomainTester::TimedOut()
{
    if (takeVerdict())
        judge(true, kErrorTimedOut);
}

bool HTTPDomainTester::PassEvent(Event event)
{
    const bool pass = TimeOutSocket::PassEvent(event);
    if (pass && event == Event::Connected)
        mConnectTimer.stop();
    return pass;
}

namespace {

// Whether the domain still has its row; false too when the library could not be read (told).
bool stillStored(DomainLibrary &library, int domainId)
{
    auto lock = library.Lock();
    RecordSetRef rs = library.SQLSelect(QStringLiteral("SELECT domainId FROM domains WHERE domainId = ? LIMIT 1"),
                                        {domainId});
    return library.LastErrorCode == 0 && rs && !rs->AtEnd() && rs->Int64Field(1) != 0;
}

} // namespace

// Logs the down verdict for the domain being checked, as long as it is still in the library.
// The row is written when the library is free: never inside another operation's transaction.
void HTTPDomainTester::WriteError(int code)
{
    const std::shared_ptr<DomainLibrary> db = DBGlobals::MyDB;
    if (!db || !stillStored(*db, CurrentID))
        return;
    const std::function<void()> write = [id = CurrentID, when = Clock::Now(), code] { storeDownTime(id, when, code); };
    if (!HoldWrite || !HoldWrite(write))
        write();
    emit DomainDown(CurrentID);
}

void HTTPDomainTester::storeDownTime(int domainId, const QDateTime &when, int code)
{
    const std::shared_ptr<DomainLibrary> db = DBGlobals::MyDB;
    // A domain deleted while its row waited gets none.
    if (!db || !stillStored(*db, domainId))
        return;
    auto lock = db->Lock();
    db->SQLExecute(QStringLiteral("INSERT INTO downTime (domainId, dateDown, errorString) VALUES (?, ?, ?)"),
                   {domainId, when, QString::number(code)});
    if (db->LastErrorCode == 0)
        db->CommitDB();
    else
        db->RollBackDB();
}
