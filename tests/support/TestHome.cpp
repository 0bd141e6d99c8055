/*
 * Points the home and XDG variables at folders inside a temporary one and restores them on
 * destruction. One list of names drives both halves, so slot i of the saved values belongs to name
 * i.
 */
#include "TestHome.h"

#include <QDir>

namespace {
const char *const kVariables[4] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
}

TestHome::TestHome()
{
    for (int i = 0; i < 4; ++i)
        mOld[i] = qgetenv(kVariables[i]);
    QDir(mDir.path()).mkpath(QStringLiteral("data"));
    QDir(mDir.path()).mkpath(QStringLiteral("config"));
    QDir(mDir.path()).mkpath(QStringLiteral("cache"));
    qputenv("HOME", mDir.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cacheHome().toLocal8Bit());
}

TestHome::~TestHome()
{
    for (int i = 0; i < 4; ++i) {
        // qgetenv gives a null value for a variable that was not set, so that one is unset again
        // instead of coming back as an empty string.
        if (mOld[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], mOld[i]);
    }
}

QString TestHome::dataHome() const { return mDir.path() + QStringLiteral("/data"); }
QString TestHome::configHome() const { return mDir.path() + QStringLiteral("/config"); }
QString TestHome::cacheHome() const { return mDir.path() + QStringLiteral("/cache"); }
