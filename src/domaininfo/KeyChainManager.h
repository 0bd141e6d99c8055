#pragma once

#include <QString>

class cDB;

// FTP passwords in the desktop's Secret Service (the keyring), never in the library file. An item
// is keyed by the FTP server and the login, so two logins on one server keep two passwords; no
// login is a login of its own, whose item is never another login's. A domain without an FTP server
// keys its item by the domain's name instead. No password ever appears in an error text, a log line or
// the library.
namespace KeyChainManager {

// The password stored for exactly the server and login (an empty login included), or an empty
// text when the keyring holds none. A keyring that cannot be reached or refuses gives the empty
// text, and `error` (when given) says why.
QString GetPasswordForFTPServer(const QString &server, const QString &login, QString *error = nullptr);

// Stores the password for the server and login, replacing what was stored for that pair. An empty
// password changes nothing and succeeds. False, with `error` saying why, when there is no server
// to key the item by or the keyring cannot be reached or refuses the item.
bool StoreFTPPassword(const QString &server, const QString &login, const QString &password,
                      QString *error = nullptr);

// A domain's password: under its FTP server and login as above, or, for a domain without an FTP
// server, under the domain's name (as stored) and the login, so that no domain's password needs
// the library. An empty password changes nothing and succeeds.
QString GetPasswordOfDomain(const QString &domain, const QString &server, const QString &login,
                            QString *error = nullptr);
bool StorePasswordOfDomain(const QString &domain, const QString &server, const QString &login,
                           const QString &password, QString *error = nullptr);

// Removes the item of the server and login (of the domain and login, for a domain without a
// server); true when none is left.
bool RemoveFTPPassword(const QString &server, const QString &login, QString *error = nullptr);
bool RemovePasswordOfDomain(const QString &domain, const QString &server, const QString &login,
                            QString *error = nullptr);

struct MoveReport {
    int moved = 0;    // passwords now in the keyring and blanked in the library
    int left = 0;     // passwords still in the library (the keyring refused, or they were read
                      // before the read failed)
    QString error;    // why the last refused password stayed
    // The library could not be read to the end: none was moved, every password stays in the
    // library, and how many it keeps is not known.
    bool unread = false;
};

// Moves the passwords that an older library still keeps in its FTPPassword column into the
// keyring, once, when the library opens, each under its FTP server or, without one, its domain.
// Each row is blanked only after its own password is safely stored (or the keyring already holds
// one for exactly that server or domain and login, which wins, as the domain info window shows
// the keyring's); a row whose password could not be stored keeps it. Commits what was blanked; when
// the library cannot commit, nothing counts as moved and the error says why. When the passwords
// cannot all be read, none is moved (the rows read are not all there are) and the report says so.
// Either failure is for the caller to tell: the library shows no message of its own then.
MoveReport MoveLibraryPasswords(cDB &library);

} // namespace KeyChainManager
