#pragma once

// The scratch folder of a fuzz target. It serves every input of the run, and neither libFuzzer nor
// the replay driver unwinds the target's own objects at the end, so the folder is removed at exit
// (by path only: no Qt object is touched then).

#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <string>

inline QString FuzzScratchFolder()
{
    static const std::string *folder = nullptr;
    if (!folder) {
        QTemporaryDir made;
        if (!made.isValid())
            std::abort();
        made.setAutoRemove(false);
        folder = new std::string(made.path().toStdString());
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
    }
    return QString::fromStdString(*folder);
}
