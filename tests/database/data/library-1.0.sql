-- A library of the first format: the nine original tables, name servers in their own table,
-- no blog, name-server, address or label columns and no custom fields.
CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);
INSERT INTO options (key, keyvalue) VALUES ('version', '1.0');
INSERT INTO groups (groupName) VALUES ('My Domains');
INSERT INTO groups (groupName, groupSql) VALUES ('High PageRank Sites', 'SELECT * FROM Domains WHERE currentPageRank  > 6');
INSERT INTO domains (domainId, domainName, Notes, LastUpdated) VALUES (1, 'http://www.alpha.com', 'it''s mine', '2007-01-02 03:04:05');
INSERT INTO domains (domainId, domainName, LastUpdated) VALUES (2, 'http://beta.org', NULL);
INSERT INTO domains (domainId, domainName) VALUES (3, 'http://gamma.net');
INSERT INTO nameServers (domainID, dnsServer) VALUES (1, 'ns1.alpha.com');
INSERT INTO nameServers (domainID, dnsServer) VALUES (3, 'ns.gamma.net');
INSERT INTO nameServers (domainID, dnsServer) VALUES (1, 'ns2.alpha.com');
INSERT INTO nameServers (domainID, dnsServer) VALUES (99, 'ns.gone.com');
