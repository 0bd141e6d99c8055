-- A library with the name-server column, without the address and label columns and the custom fields.
-- after: blog-columns.sql
ALTER TABLE domains ADD nameservers STRING;
CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);
INSERT INTO options (key, keyvalue) VALUES ('version', '1.7');
INSERT INTO domains (domainId, domainName, nameservers) VALUES (1, 'http://epsilon.com', 'ns1.e.com,ns2.e.com');
INSERT INTO nameServers (domainID, dnsServer) VALUES (1, 'ns.old.com');
