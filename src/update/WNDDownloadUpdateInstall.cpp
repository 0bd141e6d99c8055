/*
 * Turns a verified archive into an installed program. UnZip() opens and checks the archive and
 * gives it to a worker thread, whose result comes back through SendMessage(); a success starts
 * TMRDoUpdate, whose action checks the unpacked folder and the install folder, installs, and lets
 * showReady() offer the relaunch. The steps share mWorkFolder and finalFile, and a failed step
 * ends in AskDownloadOnline().
 */
#include "update/WNDDownloadUpdate.h"

#include "platform/Basic.h"
#include "update/BetterProgressBar.h"
#include "update/CheckVersionStrings.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateRelaunch.h"
#include "update/ZipArchive.h"
#include "update/ZipThread.h"
#include "windowing/ButtonKeys.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {
// Starts at 195, while txtTransfer spans 113 to 267, so the two overlap; showReady() hides that
// label for this reason.
const QRect kReadyButtonFrame(195, 71, 165, 20);
const QString kUnpackFolder = QStringLiteral("unpacked");
} // namespace

void WNDDownloadUpdate::UnZip(const FolderItem &file)
{
    auto archive = std::make_unique<ZipArchive>();
    if (!archive->Open(file)) {
        AskDownloadOnline(archive->ErrorMessage());
        return;
    }
    // Judged from the entry list, before anything is written to disk; TMRDoUpdate_Action() checks
    // the unpacked folder again.
    if (!UpdateInstaller::HoldsProgram(*archive)) {
        AskDownloadOnline(CheckVersionStrings::kArchiveNoProgram());
        return;
    }
    // Unpacked into a folder of its own, apart from the archive file.
    const FolderItem destination = mWorkFolder.Child(kUnpackFolder);
    if (destination.IsNull() || !destination.CreateAsFolder()) {
        AskDownloadOnline(QString());
        return;
    }
    mPhase = Phase::Unpacking;
    auto *thread = new ZipThread;
    mThread = thread;
    // release() hands the archive over, so the unique_ptr frees it only on the early returns
    // above.
    thread->Decompress(archive.release(), destination, true, this);
}

bool WNDDownloadUpdate::SendMessage(const QString &message, const QVariant &value)
{
    if (Basic::SameText(message, QStringLiteral("Uncompressed"))) {
        finalFile = FolderItem(value.toString());
        // The timer lets this call return to its sender before the installation begins.
        TMRDoUpdate.start();
    } else if (Basic::SameText(message, QStringLiteral("Error"))) {
        // What was unpacked before the failure is never used: an archive found wrong part-way
        // leaves none of it behind.
        QDir(mWorkFolder.Child(kUnpackFolder).NativePath()).removeRecursively();
        AskDownloadOnline(QString());
    }
    return false;
}

void WNDDownloadUpdate::TMRDoUpdate_Action()
{
    // Ends the busy display that the range 0 to 0 had set, and shows a full bar.
    PBTransfer->setRange(0, 1);
    PBTransfer->setValue(1);
    if (!finalFile.Exists()) {
        AskDownloadOnline(QString());
        return;
    }
    if (!UpdateInstaller::IsProgramFolder(finalFile)) {
        AskDownloadOnline(CheckVersionStrings::kArchiveNoProgram());
        return;
    }
    const FolderItem installFolder = UpdateInstaller::InstallFolder();
    const UpdateInstaller::Refusal refusal = UpdateInstaller::CanUpdateInPlace(installFolder);
    if (refusal != UpdateInstaller::Refusal::None) {
        AskDownloadOnline(UpdateInstaller::RefusalText(refusal, installFolder));
        return;
    }
    FolderItem newProgram;
    QString error;
    if (!UpdateInstaller::Install(finalFile, installFolder, newProgram, error)) {
        AskDownloadOnline(CheckVersionStrings::kCouldNotMove() + QLatin1Char(' ') + error);
        return;
    }
    // Recorded before the button changes its meaning, so that a press on it finds the program to
    // start.
    UpdateRelaunch::SetUpdateFile(newProgram);
    showReady();
}

void WNDDownloadUpdate::showReady()
{
    mPhase = Phase::Ready;
    TXTLabel->setText(CheckVersionStrings::kReadytoInstall());
    PBMainButton->setGeometry(kReadyButtonFrame);
    PBMainButton->setText(CheckVersionStrings::kinstallandRelaunch());
    // Return presses it too; Escape keeps doing so.
    ButtonKeys::MakeDefault(PBMainButton);
    txtTransfer->hide();
}
