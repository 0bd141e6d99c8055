-- The nine tables of the first library format, as every fixture library starts.
CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName varchar, registrar varchar, registrarUrl varchar, Owner varchar, Expiring Date, Created Date, FTPServer varchar, FTPLogin varchar, FTPPassword varchar, HostingCompany varchar, HostingcompanyURL varchar, MonthlyhostingPrice Currency, HostingPackage varchar, checkDomain Integer, Notes varchar, LastUpdated Date,totalTags double, totalLinks double, currentPageRank Integer, currentAlexaRank Integer, thumbnail binary, pageTitle string, favicon binary, pageDescription string );
CREATE TABLE nameServers (_rowid INTEGER PRIMARY KEY, domainID integer, dnsServer varchar );
CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName varchar, groupSql varchar, sortOrder integer );
CREATE TABLE groupRelations (_rowid INTEGER PRIMARY KEY, groupId integer, domainId integer, groupSql varchar );
CREATE TABLE downTime ( domainId integer, dateDown TimeStamp, errorString varchar );
CREATE TABLE tags (domainId integer, tagName varchar, count Integer );
CREATE TABLE pageRanks ( domainId integer, dateRetrieved TimeStamp, pageRank Integer );
CREATE TABLE alexaRanks ( domainId integer, dateRetrieved TimeStamp, alexaRank Integer );
CREATE TABLE backLinks ( domainId integer, dateRetrieved TimeStamp, backLinkUrl varchar, backClickLinkUrl varchar, backLinkTitle varchar );
