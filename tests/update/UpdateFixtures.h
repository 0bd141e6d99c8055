#pragma once

#include "FakePresenter.h"
#include "LoopbackHttpServer.h"
#include "TestHome.h"
#include "TestTls.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// Archives, signatures, version files and install folders for the update tests.
namespace UpdateFixtures {

// One entry of a test archive. `mode` holds the Unix type and permission bits (0 states none);
// a name ending in "/" is a folder.
struct ZipItem {
    QString name;
    QByteArray data;
    unsigned mode = 0;
    bool compress = true;
};

// The bytes of a Zip archive holding the items in order.
QByteArray MakeZip(const QList<ZipItem> &items);
// One entry of a hand-made archive that states its sizes itself, in the zip64 form, whatever its
// data holds; the data is stored unpacked.
struct StatedItem {
    QString name;
    QByteArray data;
    quint64 size;
    quint64 packedSize;
};
// The bytes of a Zip archive holding the items in order, each stating the sizes it was given.
QByteArray MakeStatedZip(const QList<StatedItem> &items);
// Sets the unpacked size that the entry named `name` states, in both of its headers (an archive
// made by MakeZip, without zip64 fields).
QByteArray WithStatedSize(QByteArray zip, const QString &name, quint32 size);
// Replaces every occurrence of `from` by `to` (same length) in the archive's bytes: names the
// archive writer refuses to write (a repeated name) are made this way.
QByteArray PatchBytes(QByteArray zip, const QByteArray &from, const QByteArray &to);

// A release archive: the top folder with bin/sitemarq (a script that writes `marker` into
// $HOME/launched),
// share/sitemarq/VERSION holding `marker`, and the bundle marker file; `extra` items follow.
QByteArray MakeRelease(const QString &top, const QByteArray &marker, const QList<ZipItem> &extra = {});

// An install folder at `path` like the one a release leaves: bin/sitemarq, share/sitemarq/VERSION
// holding `marker`, and the bundle marker when `bundle` is set.
void MakeInstallFolder(const QString &path, const QByteArray &marker, bool bundle = true);
// The VERSION text of the install folder at `path`.
QByteArray InstalledVersion(const QString &path);

// A version file naming `version` with the notes, the product page and the download addresses.
QByteArray VersionFile(const QString &version, const QString &notes = QStringLiteral("Fixes."),
                       const QString &page = {}, const QStringList &downloads = {});

// An Ed25519 key pair made for one test.
class Signer {
public:
    Signer();
    ~Signer();
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;

    QByteArray PublicKey() const;
    // The base64 signature of the update statement for those bytes, name and version.
    QByteArray SignRelease(const QByteArray &file, const QString &name, const QString &version) const;

private:
    struct Key;
    std::unique_ptr<Key> mKey;
};

// Stands in for the browser or the file manager: records every address it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    Q_INVOKABLE void open(const QUrl &url) { opened << url; }
};

// What the https tests of the update share: the program named "Sitemarq" at version 1.0.0, a
// certificate that the process trusts alone, the browser stand-in, and for each test a fresh
// home, a recording presenter and an https server.
class HttpsTest : public QObject {
protected:
    // From initTestCase; false when openssl could not make the certificate.
    bool StartProcess();
    void EndProcess();
    // From init and cleanup.
    void StartTest();
    void EndTest();

    TestTls::Identity mIdentity;
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<LoopbackHttpServer> mServer;
    UrlRecorder mBrowser;
};

} // namespace UpdateFixtures
