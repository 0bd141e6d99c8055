#include "domaininfo/KeyChainManager.h"

#include "database/LibraryErrors.h"
#include "database/cDB.h"

#include <QList>
#include <QVariantList>

// libsecret's GLib headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>
#include <optional>

namespace {

const char kServer[] = "server";
const char kDomain[] = "domain";
const char kUser[] = "user";
const char kProtocol[] = "protocol";
const char kFtp[] = "ftp";

// An item holds either a server or, for a domain without an FTP server, a domain; the two never
// answer for each other.
const SecretSchema *ftpSchema()
{
    static const SecretSchema schema = {
        "com.velkweb.sitemarq.FTPPassword",
        SECRET_SCHEMA_NONE,
        {{kServer, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {kDomain, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {kUser, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {kProtocol, SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

struct HashTableDeleter {
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableDeleter>;

// The attributes of an item: the server (or, with `place` kDomain, the domain), the login and the
// protocol. Every look-up gives the login too, an empty one included, so that no item of another
// login answers for it.
Attributes attributes(const QByteArray &server, const QByteArray &user, const char *place = kServer)
{
    GHashTable *table = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
    g_hash_table_insert(table, const_cast<char *>(place), g_strdup(server.constData()));
    g_hash_table_insert(table, const_cast<char *>(kUser), g_strdup(user.constData()));
    g_hash_table_insert(table, const_cast<char *>(kProtocol), g_strdup(kFtp));
    return Attributes(table);
}

// The keyring's reason, taken over and freed; never holds a password.
QString takeError(GError *error)
{
    if (!error)
        return QStringLiteral("The keyring gave no reason.");
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    return text;
}

void setError(QString *target, const QString &text)
{
    if (target)
        *target = text;
}

// The stored password for the attributes; nothing found gives an empty text and no error.
QString lookup(const Attributes &query, bool *failed, QString *error)
{
    GError *gerror = nullptr;
    gchar *secret = secret_password_lookupv_sync(ftpSchema(), query.get(), nullptr, &gerror);
    if (gerror) {
        *failed = true;
        setError(error, takeError(gerror));
        return {};
    }
    *failed = false;
    if (!secret)
        return {};
    const QString password = QString::fromUtf8(secret);
    secret_password_free(secret);
    return password;
}

// Stores the password under `key`, replacing the item with the same attributes.
bool store(const Attributes &key, const QString &label, const QString &password, QString *error)
{
    bool failed = false;
    if (lookup(key, &failed, error) == password)
        return true; // the same password again: nothing to change
    if (failed)
        return false;

    QByteArray secret = password.toUtf8();
    const QByteArray name = label.toUtf8();
    GError *gerror = nullptr;
    const gboolean stored = secret_password_storev_sync(ftpSchema(), key.get(), SECRET_COLLECTION_DEFAULT,
                                                        name.constData(), secret.constData(), nullptr, &gerror);
    secret.fill('\0');
    if (!stored || gerror) {
        setError(error, takeError(gerror));
        return false;
    }
    return true;
}

} // namespace

namespace KeyChainManager {

QString GetPasswordForFTPServer(const QString &server, const QString &login, QString *error)
{
    const QByteArray serverName = server.toUtf8();
    const QByteArray user = login.toUtf8();
    bool failed = false;
    return lookup(attributes(serverName, user), &failed, error);
}

bool StoreFTPPassword(const QString &server, const QString &login, const QString &password, QString *error)
{
    if (password.isEmpty())
        return true;
    if (server.isEmpty()) {
        setError(error, QStringLiteral("No FTP server is given to keep the password under."));
        return false;
    }
    const QByteArray serverName = server.toUtf8();
    const QByteArray user = login.toUtf8();
    // An item with the same attributes is replaced, so a server and login keep one password.
    return store(attributes(serverName, user), QStringLiteral("FTP password for %1@%2").arg(login, server), password,
                 error);
}

QString GetPasswordOfDomain(const QString &domain, const QString &server, const QString &login, QString *error)
{
    const QByteArray place = (server.isEmpty() ? domain : server).toUtf8();
    const QByteArray user = login.toUtf8();
    bool failed = false;
    return lookup(attributes(place, user, server.isEmpty() ? kDomain : kServer), &failed, error);
}

bool StorePasswordOfDomain(const QString &domain, const QString &server, const QString &login,
                           const QString &password, QString *error)
{
    if (!server.isEmpty() || password.isEmpty())
        return StoreFTPPassword(server, login, password, error);
    if (domain.isEmpty()) {
        setError(error, QStringLiteral("No FTP server or domain is given to keep the password under."));
        return false;
    }
    const QByteArray domainName = domain.toUtf8();
    const QByteArray user = login.toUtf8();
    return store(attributes(domainName, user, kDomain),
                 QStringLiteral("FTP password for %1 of %2").arg(login, domain), password, error);
}

bool RemoveFTPPassword(const QString &server, const QString &login, QString *error)
{
    return RemovePasswordOfDomain(QString(), server, login, error);
}

bool RemovePasswordOfDomain(const QString &domain, const QString &server, const QString &login, QString *error)
{
    const QByteArray place = (server.isEmpty() ? domain : server).toUtf8();
    const QByteArray user = login.toUtf8();
    GError *gerror = nullptr;
    secret_password_clearv_sync(ftpSchema(), attributes(place, user, server.isEmpty() ? kDomain : kServer).get(),
                                nullptr, &gerror);
    if (gerror) {
        setError(error, takeError(gerror));
        return false;
    }
    return true;
}

namespace {

// The caller tells a failure once, together with the passwords it concerns: the library only logs it.
template <typename Work>
auto quietly(cDB &library, Work work)
{
    auto lock = library.Lock();
    const bool quiet = library.inHibitMsgBox;
    library.inHibitMsgBox = true;
    const auto result = work();
    library.inHibitMsgBox = quiet;
    return result;
}

} // namespace

MoveReport MoveLibraryPasswords(cDB &library)
{
    struct Row {
        qint64 id;
        QString domain;
        QString server;
        QString login;
        QString password;
    };
    QList<Row> rows;
    // The library's code when the rows could not all be read.
    const std::optional<int> unread = quietly(library, [&library, &rows]() -> std::optional<int> {
        RecordSetRef found = library.SQLSelect(QStringLiteral(
            "SELECT domainId, domainName, FTPServer, FTPLogin, FTPPassword FROM domains "
            "WHERE FTPPassword IS NOT NULL AND FTPPassword <> ''"));
        for (; found && !found->AtEnd(); found->MoveNext())
            rows.append({found->Int64Field(1), found->IdxField(2), found->IdxField(3), found->IdxField(4),
                         found->IdxField(5)});
        if (library.ReadToEnd(found))
            return std::nullopt;
        return library.LastErrorCode;
    });

    MoveReport report;
    if (unread) {
        for (Row &row : rows)
            row.password.fill(QChar(0));
        report.left = int(rows.size());
        report.unread = true;
        report.error = LibraryErrors::Headline(LibraryErrors::Action::Read, *unread);
        return report;
    }
    bool blanked = false;
    for (Row &row : rows) {
        QString error;
        // Only the row's own server and login count as held, so that no other login's password
        // stands in for the row's, which would be blanked and lost.
        QString held = GetPasswordOfDomain(row.domain, row.server, row.login, &error);
        const bool safe = error.isEmpty()
                          && (!held.isEmpty()
                              || StorePasswordOfDomain(row.domain, row.server, row.login, row.password, &error));
        row.password.fill(QChar(0));
        held.fill(QChar(0));
        if (!safe) {
            ++report.left;
            report.error = error;
            continue;
        }
        library.SQLExecute(QStringLiteral("UPDATE domains SET FTPPassword='' WHERE domainId=?"), {row.id});
        if (library.LastErrorCode != 0) {
            ++report.left;
            continue;
        }
        ++report.moved;
        blanked = true;
    }
    if (!blanked && library.LinksDb && library.LinksDb->TransactionFailed()) {
        // A refused blanking with nothing to commit ends its failed transaction here, so the next
        // change made to the library is not turned away for it.
        library.LinksDb->Rollback();
    } else if (blanked && !quietly(library, [&library] { return library.CommitDB(); })) {
        // Safe in the keyring, but still in the library file too: they count as left, and the
        // next opening moves them again.
        report.left += report.moved;
        report.moved = 0;
        report.error = LibraryErrors::Headline(LibraryErrors::Action::Save, library.LastErrorCode);
    }
    return report;
}

} // namespace KeyChainManager
