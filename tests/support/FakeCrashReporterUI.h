#pragma once

#include "app/CrashReporterUI.h"

#include <QQueue>
#include <QStringList>
#include <functional>

// Stands in for the crash windows: records each report shown, runs `whileReportOpen` while the
// report window is "open" (to raise a second error there), and answers the after-crash choice
// from a queue (Keep Open when empty). Installs itself for its lifetime.
class FakeCrashReporterUI final : public CrashReporterUI {
public:
    FakeCrashReporterUI() { CrashReporterUI::setInstance(this); }
    ~FakeCrashReporterUI() override { CrashReporterUI::setInstance(nullptr); }

    QStringList reportsShown;
    int reportersMade = 0;
    int choicesAsked = 0;
    QQueue<int> choices;
    std::function<void()> whileReportOpen;

    std::unique_ptr<Reporter> createReporter() override
    {
        ++reportersMade;
        return std::make_unique<FakeReporter>(*this);
    }

    int afterCrashChoice() override
    {
        ++choicesAsked;
        return choices.isEmpty() ? KeepOpen : choices.dequeue();
    }

private:
    class FakeReporter final : public Reporter {
    public:
        explicit FakeReporter(FakeCrashReporterUI &owner) : mOwner(owner) {}
        void setReportText(const QString &text) override { mText = text; }
        void showModal() override
        {
            mOwner.reportsShown << mText;
            if (mOwner.whileReportOpen)
                mOwner.whileReportOpen();
        }

    private:
        FakeCrashReporterUI &mOwner;
        QString mText;
    };
};
