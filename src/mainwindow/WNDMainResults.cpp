// Results of the background workers: site statistics, WHOIS answers and the availability test.
// Nothing here acts yet.

#include "mainwindow/WNDMain.h"

#include "sitedata/HTTPDomainTester.h"
#include "sitedata/WebSiteDetails.h"
#include "whois/BatchDomainQuery.h"
#include "whois/BatchWhois.h"
#include <QTimer>

void WNDMain::SEOSock_FinishedQueries(WebSiteDetails *) {}
void WNDMain::ShellWhoisDetails_GotDetailsForId(BatchDomainQuery *, qint64) {}
void WNDMain::BatchWhoisLookup_GotDetailsForId(BatchWhois *, qint64) {}
void WNDMain::TMRCheckDomains_Action(QTimer *) {}
void WNDMain::HTTPDomainTester1_DomainDown(HTTPDomainTester *, int) {}
void WNDMain::HTTPDomainTester1_CheckComplete(HTTPDomainTester *) {}
void WNDMain::HTTPDomainTester1_DomainChecked(HTTPDomainTester *, int) {}
void WNDMain::checkDomains() {}
