#include "mainwindow/WNDLoadProgress.h"

#include "app/Localizable.h"
#include "windowing/ButtonKeys.h"

#include <QCoreApplication>

namespace {

// How often the window is let answer while the query runs: often enough for a click to be felt
// at once, seldom enough to leave the query its time.
constexpr int kAnswerEveryMs = 30;

QString Text(const char *name, const char *english)
{
    return Localizable::Lookup("WNDLoadProgress", name, QString::fromUtf8(english));
}

} // namespace

int LoadWatch::ShowAfterMs = 1500;

QString WNDLoadProgress::kReading() { return Text("kReading", "Reading \"^0\"..."); }
QString WNDLoadProgress::kReadingExpl()
{
    return Text("kReadingExpl", "Its query is taking a while. Stop ends the reading, and the list shows no domains "
                                "until you choose the entry again.");
}
QString WNDLoadProgress::kExportingExpl()
{
    return Text("kExportingExpl", "Its query is taking a while. Stop ends the export, and no file is written.");
}
QString WNDLoadProgress::kStop() { return Text("kStop", "Stop"); }
QString WNDLoadProgress::kStoppedNote() { return Text("kStoppedNote", "reading stopped"); }

WNDLoadProgress::WNDLoadProgress(const QString &entryName, QWidget *parent, const QString &explanation)
    : ProgressSheet({.size = kSize,
                     .title = Localizable::Filled(kReading(), {entryName}),
                     .heading = Localizable::Filled(kReading(), {entryName}),
                     .explanation = explanation.isEmpty() ? kReadingExpl() : explanation,
                     // Room for three lines of the small font.
                     .explanationHeight = 52,
                     .buttonCaption = kStop(),
                     .buttonFrame = QRect(359, 100, 80, 20)},
                    WhileWorking::Stay, parent)
{
    // Stop is the window's only button, so it is also the one Return and Enter press.
    ButtonKeys::MakeDefault(PushButton1);
}

// ---- LoadWatch ------------------------------------------------------------------------------------

LoadWatch::LoadWatch(const QString &entryName, QWidget *parent, const QString &explanation)
    : mEntryName(entryName), mExplanation(explanation), mParent(parent)
{
    mRunning.start();
}

LoadWatch::~LoadWatch()
{
    if (mWindow) {
        mWindow->Finished();
        delete mWindow.data();
    }
}

bool LoadWatch::Check()
{
    if (!mWindow) {
        if (mRunning.elapsed() < ShowAfterMs)
            return false;
        mWindow = new WNDLoadProgress(mEntryName, nullptr, mExplanation);
        if (mParent)
            mWindow->setParent(mParent, mWindow->windowFlags());
        // Nothing else is done in the program until the load ends or is stopped.
        mWindow->setWindowModality(Qt::ApplicationModal);
        mWindow->show();
        mSinceEvents.invalidate();
    }
    if (!mSinceEvents.isValid() || mSinceEvents.elapsed() >= kAnswerEveryMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        mSinceEvents.start();
    }
    return Stopped();
}

bool LoadWatch::Stopped() const
{
    return mWindow && mWindow->Stopped();
}
