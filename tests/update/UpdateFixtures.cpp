/*
 * Builds in memory what the update tests feed to the updater, and sets up the state the https
 * tests run in. MakeRelease lists a release's entries and has MakeZip write them through libzip,
 * while MakeStatedZip lays out the archive bytes itself so that the stated sizes can be false.
 * WithStatedSize and PatchBytes then alter finished archive bytes in place. A Signer's signature
 * holds only against its own public key. StartProcess has to succeed before StartTest, because
 * each test's server is configured from the certificate made there.
 */
#include "UpdateFixtures.h"

#include "TestFiles.h"

#include "update/UpdateInstaller.h"
#include "update/UpdateSignature.h"

#include "prefs/Preferences.h"
#include "update/UpdateKeys.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <sys/stat.h>
#include <zip.h>

namespace UpdateFixtures {

using TestFiles::ReadFile;
using TestFiles::WriteFile;

namespace {
// The program of a test release tells that it was started by writing its version, and the
// arguments it was given, into the home.
QByteArray programScript(const QByteArray &marker)
{
    // The marker goes into the shell line unquoted, so it should be a plain word such as a
    // version. Marker 2.0 with argument --x leaves "2.0 --x" in the file, and a second start
    // overwrites the first.
    return "#!/bin/sh\necho " + marker + " \"$@\" > \"$HOME/launched\"\n";
}

// Appends the lowest byte first and drops whatever does not fit: 0x04034b50 in 4 bytes becomes 50
// 4b 03 04, which begins with "PK". At most 8 bytes can be asked for, since a shift by 64 is
// undefined.
void putLittle(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// The CRC-32 that Zip uses, worked out bit by bit without a table. Empty data gives 0.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffff;
    for (const char byte : data) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // would disturb the upper bits of the sum.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}
} // namespace

QByteArray MakeZip(const QList<ZipItem> &items)
{
    // The folder is deleted when the function returns, so the archive has to be read back before
    // that.
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("test.zip")));
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    // The sources read the data when the archive is written, so it is kept until then.
    QList<QByteArray> kept;
    for (const ZipItem &item : items) {
        const QByteArray name = item.name.toUtf8();
        zip_int64_t index = -1;
        if (item.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The copy shares its bytes with the item, and they stay at the same address when the
            // list grows, so the pointer given to libzip remains valid. The final 0 below tells
            // libzip not to free them.
            kept << item.data;
            zip_source_t *source = zip_source_buffer(archive, kept.last().constData(), zip_uint64_t(item.data.size()), 0);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index >= 0 && !item.compress)
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        // Unix keeps the mode in the upper 16 bits: a regular file with 0755 is 0x81ed, stated as
        // 0x81ed0000.
        if (index >= 0 && item.mode != 0)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(item.mode) << 16);
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be released.
        zip_discard(archive);
        return {};
    }
    return ReadFile(QFile::decodeName(path));
}

QByteArray MakeStatedZip(const QList<StatedItem> &items)
{
    constexpr quint32 kLocalHeader = 0x04034b50;
    constexpr quint32 kCentralHeader = 0x02014b50;
    constexpr quint32 kEndRecord = 0x06054b50;
    constexpr quint16 kZip64Version = 45;
    constexpr quint16 kZip64Field = 1;
    constexpr quint32 kSizeInZip64Field = 0xffffffff;
    QByteArray archive;
    QByteArray directory;
    for (const StatedItem &item : items) {
        const QByteArray name = item.name.toUtf8();
        // The zip64 field is 20 bytes: its id, the length 16 of what follows, then the unpacked
        // size before the packed one.
        QByteArray extra;
        putLittle(extra, kZip64Field, 2);
        putLittle(extra, 16, 2);
        putLittle(extra, item.size, 8);
        putLittle(extra, item.packedSize, 8);
        // Version, flags, method (stored), time, date, CRC, both sizes, name and extra lengths.
        QByteArray common;
        putLittle(common, 0, 2);
        putLittle(common, 0, 2);
        putLittle(common, 0, 2);
        putLittle(common, 0, 2);
        putLittle(common, crc32(item.data), 4);
        // The value 0xffffffff in both 32-bit sizes sends a reader to the zip64 field for the real
        // ones.
        putLittle(common, kSizeInZip64Field, 4);
        putLittle(common, kSizeInZip64Field, 4);
        putLittle(common, quint64(name.size()), 2);
        putLittle(common, quint64(extra.size()), 2);
        // Taken before the local header is appended, because the central header must point at that
        // header's first byte; the first entry gets 0.
        const quint64 offset = quint64(archive.size());
        putLittle(archive, kLocalHeader, 4);
        putLittle(archive, kZip64Version, 2);
        archive += common + name + extra + item.data;
        putLittle(directory, kCentralHeader, 4);
        putLittle(directory, kZip64Version, 2);
        putLittle(directory, kZip64Version, 2);
        directory += common;
        // Comment length, disk, internal and external attributes, then where the entry starts.
        putLittle(directory, 0, 2);
        putLittle(directory, 0, 2);
        putLittle(directory, 0, 2);
        putLittle(directory, 0, 4);
        putLittle(directory, offset, 4);
        directory += name + extra;
    }
    const quint64 directoryOffset = quint64(archive.size());
    archive += directory;
    putLittle(archive, kEndRecord, 4);
    // Two disk numbers, the entry count for this disk and in total, the directory's size and
    // start, and an empty comment.
    putLittle(archive, 0, 2);
    putLittle(archive, 0, 2);
    putLittle(archive, quint64(items.size()), 2);
    putLittle(archive, quint64(items.size()), 2);
    putLittle(archive, quint64(directory.size()), 4);
    putLittle(archive, directoryOffset, 4);
    putLittle(archive, 0, 2);
    return archive;
}

// Overwrites 4 bytes with 4, so no offset in the archive moves. A name that is not found leaves
// the archive as it was.
QByteArray WithStatedSize(QByteArray zip, const QString &name, quint32 size)
{
    // Where the name and the unpacked size lie in a local and a central header.
    const QList<QPair<QByteArray, QPair<int, int>>> headers{{"PK\x03\x04", {30, 22}}, {"PK\x01\x02", {46, 24}}};
    const QByteArray wanted = name.toUtf8();
    for (const auto &[signature, places] : headers) {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 1)) {
            if (zip.mid(at + places.first, wanted.size()) != wanted)
                continue;
            QByteArray stated;
            putLittle(stated, size, 4);
            zip.replace(at + places.second, 4, stated);
        }
    }
    return zip;
}

QByteArray PatchBytes(QByteArray zip, const QByteArray &from, const QByteArray &to)
{
    // A different length would shift the entries away from the offsets and name lengths that the
    // headers state. Matches inside file data are replaced too, without updating the checksum.
    Q_ASSERT(from.size() == to.size());
    return zip.replace(from, to);
}

QByteArray MakeRelease(const QString &top, const QByteArray &marker, const QList<ZipItem> &extra)
{
    QList<ZipItem> items{
        {top + QStringLiteral("/"), {}, S_IFDIR | 0755},
        {top + QStringLiteral("/bin/sitemarq"), programScript(marker), S_IFREG | 0755},
        {top + QStringLiteral("/share/sitemarq/VERSION"), marker, S_IFREG | 0644},
        {top + QLatin1Char('/') + UpdateInstaller::kBundleMarker, {}, S_IFREG | 0644},
    };
    items += extra;
    return MakeZip(items);
}

void MakeInstallFolder(const QString &path, const QByteArray &marker, bool bundle)
{
    WriteFile(path + QStringLiteral("/bin/sitemarq"), programScript(marker));
    // Permissions can only be set once the file exists; these amount to 0750, so the script can be
    // run.
    QFile::setPermissions(path + QStringLiteral("/bin/sitemarq"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    WriteFile(path + QStringLiteral("/share/sitemarq/VERSION"), marker);
    if (bundle)
        WriteFile(path + QLatin1Char('/') + UpdateInstaller::kBundleMarker, {});
}

QByteArray InstalledVersion(const QString &path)
{
    return ReadFile(path + QStringLiteral("/share/sitemarq/VERSION"));
}

// The values are inserted as they are, so a caller who wants well-formed XML must escape
// characters such as & itself. An empty page leaves its key out, whereas no downloads still gives
// an empty array.
QByteArray VersionFile(const QString &version, const QString &notes, const QString &page, const QStringList &downloads)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                      "<key>productName</key><string>Sitemarq</string>\n";
    text += "<key>productVersion</key><string>" + version.toUtf8() + "</string>\n";
    text += "<key>productReleaseNotes</key><string>" + notes.toUtf8() + "</string>\n";
    if (!page.isEmpty())
        text += "<key>productPageURL</key><string>" + page.toUtf8() + "</string>\n";
    text += "<key>productDownloadURL</key><array>";
    for (const QString &url : downloads)
        text += "<string>" + url.toUtf8() + "</string>";
    text += "</array>\n</dict></plist>\n";
    return text;
}

struct Signer::Key {
    // Starts as null so that EVP_PKEY_keygen allocates the key itself.
    EVP_PKEY *key = nullptr;
};

Signer::Signer()
    : mKey(std::make_unique<Key>())
{
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(context);
    EVP_PKEY_keygen(context, &mKey->key);
    EVP_PKEY_CTX_free(context);
}

// The unique_ptr frees only the Key struct, so the OpenSSL key inside is released by hand. The
// destructor is defined here because Key is incomplete in the header.
Signer::~Signer()
{
    EVP_PKEY_free(mKey->key);
}

QByteArray Signer::PublicKey() const
{
    // A raw Ed25519 public key is 32 bytes; the length passed in is the room available.
    QByteArray key(32, '\0');
    size_t length = size_t(key.size());
    EVP_PKEY_get_raw_public_key(mKey->key, reinterpret_cast<unsigned char *>(key.data()), &length);
    return key;
}

// Signs a statement holding the file's SHA-512 hash rather than the file itself, along with the
// name and version. The 64 raw signature bytes become 88 base64 characters.
QByteArray Signer::SignRelease(const QByteArray &file, const QString &name, const QString &version) const
{
    const QByteArray statement
        = UpdateSignature::Statement(name, version, QCryptographicHash::hash(file, QCryptographicHash::Sha512));
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing; it also takes the message in one
    // call, not in pieces.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, mKey->key);
    EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                   reinterpret_cast<const unsigned char *>(statement.constData()), size_t(statement.size()));
    EVP_MD_CTX_free(context);
    return signature.toBase64();
}

bool HttpsTest::StartProcess()
{
    QApplication::setApplicationName(QStringLiteral("Sitemarq"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Https addresses opened through QDesktopServices now reach the recorder's open method, which
    // is looked up by name at run time.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &mBrowser, "open");
    mIdentity = TestTls::MakeIdentity();
    if (mIdentity.isNull())
        return false;
    TestTls::TrustOnly(mIdentity.certificate);
    return true;
}

void HttpsTest::EndProcess()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void HttpsTest::StartTest()
{
    mHome = std::make_unique<TestHome>();
    mPresenter = std::make_unique<FakePresenter>();
    mServer = std::make_unique<LoopbackHttpServer>(TestTls::ServerConfiguration(mIdentity));
    // The recorder outlives the single test, so addresses from the one before are dropped.
    mBrowser.opened.clear();
    // The one store lives for the whole run: each test starts from the defaults it relies on.
    Preferences::instance().TestSetup();
    Preferences::instance().SetValue(UpdateKeys::kStallTimeout, UpdateKeys::kStallTimeout.Default);
    Preferences::instance().SetValue(UpdateKeys::kVersionFileURL, QString());
}

void HttpsTest::EndTest()
{
    // These two settings are made through static calls and would outlast the members reset below,
    // which go in the reverse of the order StartTest made them.
    UpdateInstaller::SetInstallFolderForTesting({});
    UpdateSignature::SetPublicKeyForTesting({});
    mServer.reset();
    mPresenter.reset();
    mHome.reset();
}

} // namespace UpdateFixtures
