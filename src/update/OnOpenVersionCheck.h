#pragma once

#include "update/MacPADVersionCheckSocket.h"

#include <QStringList>

// A version check that shows its result: the new-version window for a newer version the user
// has not skipped, a message for "up to date" and for a failure unless SurpressMessages is set.
// Whatever the result, it stores when the check ended ("Last_Update_Check"), except when the
// server could not be reached, so that a check due at start-up is tried again next time.
class OnOpenVersionCheck : public MacPADVersionCheckSocket {
    Q_OBJECT
public:
    explicit OnOpenVersionCheck(QObject *parent = nullptr);

    // No message for "up to date" or for a failure (the quiet check at start-up).
    bool SurpressMessages = false;
    // Offer a newer version even when the user chose to skip it (the menu command).
    bool AlwaysCheckForNewVersion = false;

    // The first address ending in ".zip", else the first ending in ".dmg" (letter case ignored),
    // else an empty text.
    static QString ChooseDownloadURL(const QStringList &urls);

protected:
    void Finished(int code) override;

private:
    void offerNewVersion();
};
