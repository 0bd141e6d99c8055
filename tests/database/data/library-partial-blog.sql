-- A library whose domains table has blogUrl but none of the other blog columns.
ALTER TABLE domains ADD blogUrl varchar;
CREATE TABLE options (_rowid INTEGER PRIMARY KEY, key varchar, keyvalue varchar);
INSERT INTO options (key, keyvalue) VALUES ('version', '1.1');
