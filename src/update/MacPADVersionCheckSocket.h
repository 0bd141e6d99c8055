#pragma once

#include "sitedata/TimeOutSocket.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// Fetches the published version file (a PAD-style property list) and reads the newest version,
// its release notes, the product page and the download addresses from it by substring search;
// compares the newest version with the one it was given and ends every check with one result
// code through Finished. Shows nothing itself: a subclass decides what the user sees.
//
// Only https addresses are fetched (also after a redirect, of which at most kMaxRedirects are
// followed), certificates are always verified, and the file may not exceed kMaxFileSize.
class MacPADVersionCheckSocket : public TimeOutSocket {
    Q_OBJECT
public:
    // Result codes passed to Finished.
    enum ResultCode {
        kNoNewVersion = 0,
        kMissingArgument = 1, // no URL, no current version, or an address that is not https
        kSocketError = 2,
        kNotVersionFile = 3,  // an error status, or a reply that is not a version file
        kVersionMissing = 4,
        kNewVersionFound = 5,
        // The server could not be reached, or stopped answering: the check may be tried again
        // soon, unlike after the failures above.
        kNoAnswer = 6,
    };
    // Kinds of version parts, as getCharType answers them.
    enum CharType { kNumber = 1, kText = 2, kPeriod = 3 };

    static constexpr int kConnectTimeoutMs = 3000;
    static constexpr qint64 kMaxFileSize = 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    explicit MacPADVersionCheckSocket(QObject *parent = nullptr);

    // Starts a check of the version file at `url` against `currentVersion`. A missing argument
    // ends the check before this returns; every other result comes later from the event loop.
    virtual void CheckVersion(const QString &url, const QString &currentVersion);

    QString ErrorMessage() const { return pErrorMessage; }
    QString ReleaseNotes() const { return pReleaseNotes; }
    // Lower-cased, as read from the file.
    QString NewVersion() const { return pNewVersion; }
    QString ProductPageURL() const { return pProductPageURL; }
    // The download address at a 0-based index; empty outside the list.
    QString DownloadURL(int index) const;
    int DownloadURLCount() const { return int(pDownloadURLs.size()); }

    // Version texts are cut into runs of digits (numbers), single periods and runs of anything
    // else (text); parts are compared pairwise by kind (number above period above text), numbers
    // by value and texts in dictionary order. After an equal beginning, a longer version going on
    // with a number or a period is newer, one going on with text (a "b1" or "rc2") is older.
    static int getCharType(const QString &part);
    static void splitVersion(const QString &version, QStringList &parts);
    // True when newVersion is newer than currentVersion. Letter case counts: the check passes
    // both lower-cased.
    static bool compareVersion(const QString &newVersion, const QString &currentVersion);
    // "&lt;", "&gt;", "&quot;" and then "&amp;" decoded, in any letter case; nothing else.
    static QString translateEntities(const QString &text);

signals:
    void finished(int code);

protected:
    // The end of every check; the default tells whoever connected.
    virtual void Finished(int code);
    // The one way a check ends: keeps the message, closes the socket, raises Finished.
    void returnError(int code, const QString &message);

    void PageReceived(const QString &url, int httpStatus, const InternetHeaders &headers,
                      const QByteArray &content) override;
    void DownloadComplete(const QString &, int, const InternetHeaders &, const QString &) override {}
    void Error(int code) override;
    void TimedOut() override;
    bool SendProgress(qint64, qint64) override { return false; }

    QString pNewVersion;
    QString pCurrentVersion;
    QString pReleaseNotes;
    QString pErrorMessage;
    QString pProductPageURL;
    QStringList pDownloadURLs;

private:
    void request(const QUrl &url);
    void readVersionFile(const QByteArray &content);

    QUrl mURL;
    int mRedirects = 0;
};
