-- A library with the blog columns but without the name-server, address and label columns.
-- after: blog-columns.sql
CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);
INSERT INTO options (key, keyvalue) VALUES ('version', '1.2');
INSERT INTO options (key, keyvalue) VALUES ('other', 'kept');
INSERT INTO domains (domainId, domainName, blogName) VALUES (1, 'http://delta.com', 'Delta Blog');
INSERT INTO nameServers (domainID, dnsServer) VALUES (1, 'ns.delta.com');
