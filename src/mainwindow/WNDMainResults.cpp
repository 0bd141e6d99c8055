// Results of the background workers: site statistics and WHOIS answers, stored in the library
// and shown on the domain's object, and the availability check of every domain (which the window
// keeps switched off).

#include "mainwindow/WNDMain.h"

#include "app/Clock.h"
#include "app/Presenter.h"
#include "app/SystemLog.h"
#include "controls/txtCounter.h"
#include "database/DBGlobals.h"
#include "mainwindow/DomainTile.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/ResultStorage.h"
#include "mainwindow/StatusCheckSchedule.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "sitedata/HTTPDomainTester.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "whois/BatchDomainQuery.h"
#include "whois/BatchWhois.h"

#include <QTimer>

cDisplayObjectRef WNDMain::ShownObject(qint64 id)
{
    return Displayer()->GetObject(Displayer()->GetIndexForDomainId(id));
}

void WNDMain::SEOSock_FinishedQueries(WebSiteDetails *socket)
{
    const QDateTime stamp = Clock::Now();
    const ResultStorage::Statistics statistics = ResultStorage::StatisticsOf(*socket);
    if (WaitForLibrary([this, statistics, stamp] { StoreStatistics(statistics, stamp); },
                       MainWindowTexts::kWaitingStatistics()))
        return;
    StoreStatistics(statistics, stamp);
}

void WNDMain::StoreStatistics(const ResultStorage::Statistics &statistics, const QDateTime &stamp)
{
    const qint64 id = statistics.domainId;
    const auto library = DBGlobals::MyDB;
    // Shown only once stored: a result the library could not keep, or did not take, leaves the
    // viewer as the file is.
    const bool stored = library && ResultStorage::StoreStatistics(*library, statistics, stamp) ==
                                       ResultStorage::Outcome::Written;
    if (const cDisplayObjectRef object = stored ? ShownObject(id) : nullptr) {
        ResultStorage::ShowStatistics(*object, statistics);
        Displayer()->RefreshObject(object);
    }
    NotePageRead(statistics);
    // The mark ends after the result is committed, stored or not: the animator's end shows the
    // page the library holds.
    if (mHandling.statisticsMarked.remove(id))
        TMRAnimateDisplayer()->RemoveDomainID(qint32(id));
}

void WNDMain::StatisticsNamesNotRead(const QList<qint64> &ids)
{
    for (const qint64 id : ids)
        if (mHandling.statisticsMarked.remove(id))
            TMRAnimateDisplayer()->RemoveDomainID(qint32(id));
}

void WNDMain::NotePageRead(const ResultStorage::Statistics &statistics)
{
    const qint64 id = statistics.domainId;
    if (statistics.read.page) {
        // The page read at last: the note that it could not be is no longer true.
        if (mHandling.pageNoteDomainId == id) {
            txtTotal()->SetNote(kPageNote, QString());
            mHandling.pageNoteDomainId = -1;
        }
        return;
    }
    const QString name = DomainNameShown(id);
    // A domain deleted meanwhile has nothing to be told about.
    if (name.isEmpty())
        return;
    txtTotal()->SetNote(kPageNote, ResultStorage::PageNote(statistics, DomainTile::ShownText(name, true)));
    mHandling.pageNoteDomainId = id;
}

QString WNDMain::DomainNameShown(qint64 id)
{
    if (const cDisplayObjectRef object = ShownObject(id))
        return object->GetPropertyAsString(QStringLiteral("domainName"));
    QString name;
    const auto library = DBGlobals::MyDB;
    if (!library || !library->GetDomainNameForId(id, name))
        return {};
    return name;
}

void WNDMain::ShellWhoisDetails_GotDetailsForId(BatchDomainQuery *queue, qint64 id)
{
    StoreWhoisAnswer(id, ResultStorage::AnswerOf(*queue),
                     mHandling.markedWork.Answered(MarkedWork::Kind::Whois, id));
}

void WNDMain::BatchWhoisLookup_GotDetailsForId(BatchWhois *queue, qint64 id)
{
    StoreWhoisAnswer(id, ResultStorage::AnswerOf(*queue),
                     mHandling.markedWork.Answered(MarkedWork::Kind::Whois, id));
}

void WNDMain::StoreWhoisAnswer(qint64 id, const ResultStorage::WhoisAnswer &answer, bool endsMark)
{
    if (WaitForLibrary([this, id, answer, endsMark] { StoreWhoisAnswer(id, answer, endsMark); },
                       MainWindowTexts::kWaitingWhois()))
        return;
    const auto library = DBGlobals::MyDB;
    const ResultStorage::Outcome outcome =
        library ? ResultStorage::StoreWhois(*library, id, answer) : ResultStorage::Outcome::DomainGone;
    const cDisplayObjectRef object = ShownObject(id);
    // Shown only once stored: a result the library could not keep leaves the viewer as the file is.
    if (object && outcome != ResultStorage::Outcome::Failed) {
        ResultStorage::ShowWhois(*object, answer);
        Displayer()->RefreshObject(object);
    }
    if (answer.IsEmpty() && outcome != ResultStorage::Outcome::DomainGone) {
        // Many registries answer with every field withheld, and a look-up can run out of time or
        // fail: the user learns which.
        if (const QString name = DomainNameShown(id); !name.isEmpty()) {
            txtTotal()->SetNote(kWhoisNote, ResultStorage::WhoisNote(answer, DomainTile::ShownText(name, true)));
            mHandling.noteDomainId = id;
        }
    } else if (mHandling.noteDomainId == id) {
        // The domain has been looked up again, and there is nothing to say.
        txtTotal()->SetNote(kWhoisNote, QString());
        mHandling.noteDomainId = -1;
    }
    if (endsMark)
        TMRAnimateDisplayer()->RemoveDomainID(qint32(id));
}

void WNDMain::WhoisNamesNotRead(const QList<qint64> &ids)
{
    for (const qint64 id : ids)
        if (mHandling.markedWork.Answered(MarkedWork::Kind::Whois, id))
            TMRAnimateDisplayer()->RemoveDomainID(qint32(id));
    txtTotal()->SetNote(kWhoisNote, ResultStorage::NamesNotReadNote(int(ids.size())));
    mHandling.noteDomainId = -1;
}

// ---- The availability check ---------------------------------------------------------------

void WNDMain::TMRCheckDomains_Action(QTimer *)
{
    Preferences &preferences = Preferences::instance();
    const double now = Clock::TotalSecondsNow();
    if (!StatusCheckSchedule::Due(preferences.Value(PreferenceKeys::kLastCheckDate), now,
                                  preferences.Value(PreferenceKeys::kCheckStatusInterval)))
        return;
    preferences.SetValue(PreferenceKeys::kLastCheckDate, now);
    checkDomains();
}

bool WNDMain::FileCheckServerStatus()
{
    checkDomains();
    return false;
}

void WNDMain::checkDomains()
{
    // A check under way would lose the domains it has not reached yet, and leave them marked.
    if (mHandling.statusCheckRunning) {
        Presenter::instance().Beep();
        return;
    }
    domainsDown.clear();
    QList<int> ids;
    if (const auto library = DBGlobals::MyDB) {
        auto lock = library->Lock();
        RecordSetRef rows = library->SQLSelect(QStringLiteral("SELECT domainId FROM domains"));
        for (; rows && !rows->AtEnd(); rows->MoveNext())
            ids << int(rows->Int64Field(1));
        // Part of the library is no library to check: the library has said why it could not be read.
        if (!library->ReadToEnd(rows)) {
            SystemLog::Write(QStringLiteral("The server status check did not start: the domains could not be read."));
            return;
        }
    }
    for (const int id : std::as_const(ids))
        TMRAnimateDisplayer()->AddDomainId(id);
    mHandling.statusCheckRunning = true;
    HTTPDomainTester1()->AddWebSites(ids);
}

void WNDMain::HTTPDomainTester1_DomainDown(HTTPDomainTester *, int id)
{
    domainsDown << id;
}

void WNDMain::HTTPDomainTester1_CheckComplete(HTTPDomainTester *)
{
    mHandling.statusCheckRunning = false;
    if (domainsDown.isEmpty())
        return;
    Presenter::Tell(QStringLiteral("Some of your web sites did not respond"),
                    QStringLiteral("The highlighted web sites could be not be accessed. Make sure that they are "
                                   "working correctly by visiting them in your web browser. You can disable "
                                   "automatic server checking in the Preferences. \n\nYou can get more details "
                                   "by clicking on each domain."),
                    Presenter::Icon::Caution, this);
}

void WNDMain::HTTPDomainTester1_DomainChecked(HTTPDomainTester *, int id)
{
    TMRAnimateDisplayer()->RemoveDomainID(id);
}
