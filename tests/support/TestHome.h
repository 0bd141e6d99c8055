#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh home for one test: HOME and the XDG data, config and cache folders point into a
// temporary folder that is removed afterwards; the old values come back on destruction.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return mDir.path(); }
    QString dataHome() const;
    QString configHome() const;
    QString cacheHome() const;

private:
    QTemporaryDir mDir;
    QByteArray mOld[4];
};
