#pragma once

#include "app/CrashReporterUI.h"

// The crash windows as the unhandled-error flow uses them: a new report window for each error,
// then a new after-crash window whose choice it answers.
class CrashWindows final : public CrashReporterUI {
public:
    std::unique_ptr<Reporter> createReporter() override;
    int afterCrashChoice() override;
};

// Installs the crash windows for unhandled errors and binds Help > About Sitemarq to the About
// window. The start-up calls it once, after the menu bar is in place.
void RegisterCrashWindows();
