-- A library of the custom-field format, and two custom fields, one retired.
ALTER TABLE domains ADD blogName varchar;
ALTER TABLE domains ADD blogUrl varchar;
ALTER TABLE domains ADD nameservers STRING;
ALTER TABLE domains ADD ip STRING;
ALTER TABLE domains ADD label STRING;
ALTER TABLE domains ADD ckcustomfield0 varchar;
ALTER TABLE domains ADD ckcustomfield1 varchar;
ALTER TABLE domains ADD ckcustomfield2 varchar;
CREATE TABLE customFields (_rowid INTEGER PRIMARY KEY, ColumnHeader varchar, DBName varchar, defaultValue varchar, active boolean);
INSERT INTO customFields (ColumnHeader, DBName, defaultValue, active) VALUES ('Account', 'ckcustomfield0', '', 1);
INSERT INTO customFields (ColumnHeader, DBName, defaultValue, active) VALUES ('Old', 'ckcustomfield1', '', 0);
INSERT INTO customFields (ColumnHeader, DBName, defaultValue, active) VALUES ('Renewal''s note', 'ckcustomfield2', '', 1);
CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);
INSERT INTO options (key, keyvalue) VALUES ('version', '1.9');
INSERT INTO domains (domainId, domainName, LastUpdated) VALUES (1, 'http://zeta.com', '2020-01-01 00:00:00');
