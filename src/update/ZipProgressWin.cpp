/*
 * Shows the progress of an unpacking and takes the user's Cancel, with values crossing from the
 * unpacking thread to the controls through fields under one lock. Update stores a name and a bar
 * position there, and updateCtrls, run by the timer or by a queued call, moves them into the label
 * and the bar. Cancel travels the other way: the button or a refused close sets a flag, which the
 * next Update or Cancelled hands to the caller. Finish only asks for the close; the next
 * updateCtrls carries it out.
 */
#include "update/ZipProgressWin.h"

#include "app/HelpTags.h"
#include "update/BetterProgressBar.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {
constexpr qint64 kTicksPerSecond = 60;
constexpr qint64 kMillisecondsPerSecond = 1000;
constexpr int kButtonTextSize = 12;
} // namespace

ZipProgressWin::ZipProgressWin()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    // An accepted close also deletes the window, so it must be made with new and left alone after
    // Finish.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ZipProgressWin"));
    setWindowTitle(QStringLiteral("Extracting..."));
    setFixedSize(kWidth, kHeight);

    nameTxt = new QLabel(this);
    nameTxt->setObjectName(QStringLiteral("nameTxt"));
    nameTxt->setGeometry(13, 14, 320, 20);
    QFont bold = nameTxt->font();
    bold.setBold(true);
    nameTxt->setFont(bold);
    nameTxt->setTextInteractionFlags(Qt::NoTextInteraction);
    nameTxt->setTextFormat(Qt::PlainText);

    progBar = new BetterProgressBar(this);
    progBar->setObjectName(QStringLiteral("progBar"));
    progBar->setGeometry(13, 41, 230, 27);

    cancelBut = new QPushButton(QStringLiteral("Cancel"), this);
    cancelBut->setObjectName(QStringLiteral("cancelBut"));
    cancelBut->setGeometry(264, 41, 69, 20);
    QFont buttonFont = cancelBut->font();
    // Pixels, as the layout's rectangles count them.
    buttonFont.setPixelSize(kButtonTextSize);
    cancelBut->setFont(buttonFont);
    cancelBut->setAutoDefault(false);
    connect(cancelBut, &QPushButton::clicked, this, &ZipProgressWin::cancelBut_Action);
    // The cancel button: Escape presses it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cancelBut, &QPushButton::click);

    CloseAndUpdateTimer.setInterval(kTimerPeriodMs);
    connect(&CloseAndUpdateTimer, &QTimer::timeout, this, &ZipProgressWin::CloseAndUpdateTimer_Action);
    CloseAndUpdateTimer.start();
}

ZipProgressWin::~ZipProgressWin() = default;

qint64 ZipProgressWin::Ticks()
{
    static QElapsedTimer clock;
    // The static's initialiser starts the clock on the first call only, once even when two threads
    // arrive together. After 500 ms the result is 500 * 60 / 1000 = 30 ticks.
    static const bool started = (clock.start(), true);
    Q_UNUSED(started)
    return clock.elapsed() * kTicksPerSecond / kMillisecondsPerSecond;
}

void ZipProgressWin::Setup(messenger *receiver)
{
    {
        QMutexLocker lock(&mLock);
        cancelled = false;
        m = receiver;
    }
    nameTxt->setText(QString());
    progBar->setValue(0);
    progBar->setMaximum(0);
    show();
}

void ZipProgressWin::Update(const QString &name, qint64 maximum, qint64 value, bool &cancel)
{
    QMutexLocker lock(&mLock);
    if (cancelled) {
        cancel = true;
        return;
    }
    bool changed = false;
    // While a bar change is pending later values are dropped, but the name below is still
    // replaced, so the two may come from different calls.
    if (!setBar && maximum > 0) {
        newMax = maximum;
        newVal = value;
        setBar = true;
        changed = true;
    }
    // newName keeps its text after it is shown, so further reports for the same entry post nothing
    // for the label.
    if (name.compare(newName, Qt::CaseInsensitive) != 0) {
        newName = name;
        setName = true;
        changed = true;
    }
    // Posted while the lock is held: once the lock is let go the window may close and go.
    if (changed && lastUpdate + kTicksBetweenApplications < Ticks())
        QMetaObject::invokeMethod(this, &ZipProgressWin::updateCtrls, Qt::QueuedConnection);
}

void ZipProgressWin::Finish()
{
    QMutexLocker lock(&mLock);
    wantToClose = true;
}

bool ZipProgressWin::Cancelled()
{
    QMutexLocker lock(&mLock);
    return cancelled;
}

void ZipProgressWin::cancelBut_Action()
{
    QMutexLocker lock(&mLock);
    cancelled = true;
}

void ZipProgressWin::CloseAndUpdateTimer_Action()
{
    updateCtrls();
}

void ZipProgressWin::updateCtrls()
{
    QMutexLocker lock(&mLock);
    if (closing)
        return;
    if (wantToClose) {
        closing = true;
        // closeEvent takes this same non-recursive lock, so calling close() while holding it would
        // deadlock.
        lock.unlock();
        CloseAndUpdateTimer.stop();
        close();
        return;
    }
    if (setBar) {
        setBar = false;
        progBar->SetMaximum(newMax);
        progBar->SetValue(newVal);
        progBar->repaint();
    }
    if (setName) {
        setName = false;
        // A long path keeps its beginning and its file name.
        nameTxt->setText(nameTxt->fontMetrics().elidedText(newName, Qt::ElideMiddle, nameTxt->width()));
        nameTxt->setToolTip(HelpTags::PlainTip(newName));
        nameTxt->repaint();
    }
    lastUpdate = Ticks();
}

void ZipProgressWin::closeEvent(QCloseEvent *event)
{
    QMutexLocker lock(&mLock);
    if (closing) {
        event->accept();
        return;
    }
    // Nothing closes here: the window stays up until the unpacking thread has seen the flag and
    // called Finish.
    cancelled = true;
    event->ignore();
}
