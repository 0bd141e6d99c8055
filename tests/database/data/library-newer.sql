-- A library whose stored version is newer than the running one, in the custom-field format.
-- after: library-custom-fields.sql
UPDATE options SET keyvalue = '9.9' WHERE key = 'version';
