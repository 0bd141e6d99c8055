#include "mainwindow/WNDLoadProgress.h"

#include "app/Localizable.h"
#include "app/SystemFonts.h"
#include "controls/cAppIcon.h"
#include "windowing/ButtonKeys.h"
#include "windowing/WindowList.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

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
    : WindowMenuWindow(parent)
{
    setFrame(WindowList::kSheetFrame);
    setTitle(Localizable::Filled(kReading(), {entryName}));
    setCentralWidget(new QWidget(this));
    setFixedSize(kSize);
    makeControls(entryName, explanation.isEmpty() ? kReadingExpl() : explanation);
}

void WNDLoadProgress::makeControls(const QString &entryName, const QString &explanation)
{
    QWidget *content = centralWidget();

    cAppIcon1 = new cAppIcon(content);
    cAppIcon1->setObjectName(QStringLiteral("cAppIcon1"));
    cAppIcon1->setGeometry(20, 17, cAppIcon::kIconSize, cAppIcon::kIconSize);

    // The entry's name is the user's text: shown as it is, never as markup.
    StaticText1 = new QLabel(Localizable::Filled(kReading(), {entryName}), content);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setFont(SystemFonts::Named(QStringLiteral("System"), 0, true));
    StaticText1->setGeometry(96, 17, 343, 20);

    StaticText2 = new QLabel(explanation, content);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setTextFormat(Qt::PlainText);
    StaticText2->setFont(SystemFonts::SmallSystem());
    StaticText2->setWordWrap(true);
    StaticText2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines of the small font.
    StaticText2->setGeometry(96, 42, 343, 52);

    PushButton1 = new QPushButton(kStop(), content);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(359, 100, 80, 20);
    ButtonKeys::MakeCancel(PushButton1);
    connect(PushButton1, &QPushButton::clicked, this, &WNDLoadProgress::PushButton1_Action);
}

void WNDLoadProgress::PushButton1_Action()
{
    mStopped = true;
    PushButton1->setEnabled(false);
}

void WNDLoadProgress::Finished()
{
    mFinished = true;
    close();
}

void WNDLoadProgress::closeEvent(QCloseEvent *event)
{
    // The window goes when the load has ended; until then closing it is Stop.
    if (!mFinished) {
        event->ignore();
        PushButton1_Action();
        return;
    }
    WindowMenuWindow::closeEvent(event);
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
