/*
 * Makes the inputs and probes of handler tests and holds the library they run on. ScratchLibrary
 * is a base class: openLibrary must run before its other helpers, which use the folder and library
 * it makes. Writes go through the open library, while value and rows are given the file's path, so
 * a test checks what reached the file. The free functions build pictures, display objects and
 * columns, and compare pixels of a drawn tile.
 */
#pragma once

// What the tests of the main window's handler logic share: a scratch library opened for each test
// with the fake presenter installed, display objects and columns made in one line, and the
// probes of a drawn tile.

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "RenderProbe.h"
#include "app/MGlobals.h"
#include "app/cDisplayObject.h"
#include "database/DomainLibrary.h"
#include "prefs/PreferenceKeys.h"
#include "viewer/cDisplayColumn.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace HandlerTestSupport {

inline const QString kFile = QStringLiteral("Sitemarq Database");
inline const QString kDefaultColumns = PreferenceKeys::kDefaultColumns;

inline const QList<QColor> kLabelColors = {QColor(0, 0, 0),          QColor(0xFF, 0x9F, 0x98), QColor(0xFB, 0xC7, 0x88),
                                           QColor(0xF7, 0xEA, 0x96), QColor(0xD0, 0xE4, 0x94), QColor(0x8B, 0xC5, 0xFA),
                                           QColor(0xDD, 0xBB, 0xE5), QColor(0xC5, 0xC5, 0xC5)};

inline QImage solid(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Every object gets domainId 1 and its name first; the entries of `values` follow in key order, as
// QVariantMap iterates.
inline cDisplayObjectRef domain(const QString &name, const QVariantMap &values = {})
{
    auto object = std::make_shared<cDisplayObject>();
    object->AddProperty(QStringLiteral("domainId"), 1);
    object->AddProperty(QStringLiteral("domainName"), name);
    for (auto it = values.begin(); it != values.end(); ++it)
        object->AddProperty(it.key(), it.value());
    return object;
}

inline cDisplayColumn column(const QString &heading, const QString &tag, int width, int offset = 0)
{
    cDisplayColumn made(heading, width);
    made.ColumnTag = tag;
    made.ColumnAlignmentOffset = offset;
    return made;
}

inline QRgb at(const QImage &tile, int x, int y)
{
    return RenderProbe::At(tile, x, y);
}

// QColor::rgb() drops the alpha of `b`, so the pixel is compared with an opaque colour.
inline bool near(QRgb a, QColor b, int tolerance = 12)
{
    return !RenderProbe::Differs(a, b.rgb(), tolerance);
}

// A test class's scratch library: opened by its init, closed by its cleanup.
class ScratchLibrary {
protected:
    // Members are destroyed in reverse order, so the library goes before the folder holding its
    // file, even if closeLibrary was not reached.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<DomainLibrary> mLibrary;

    void openLibrary()
    {
        mDir = std::make_unique<QTemporaryDir>(LibraryFixture::scratchTemplate());
        mPresenter = std::make_unique<FakePresenter>();
        MGlobals::SetColumnHeaders();
        mLibrary = std::make_unique<DomainLibrary>();
        mLibrary->NewDB(kFile, FolderItem(mDir->path()));
    }
    void closeLibrary()
    {
        // The folder stays until the next openLibrary replaces it or the object ends, so path()
        // still works after closing.
        mLibrary.reset();
        mPresenter.reset();
    }

    QString path() const { return mDir->filePath(kFile); }
    QString value(const QString &sql) const { return LibraryFixture::value(path(), sql); }
    QStringList rows(const QString &sql) const { return LibraryFixture::rows(path(), sql); }
    void execute(const QString &sql, const QVariantList &values = {})
    {
        mLibrary->SQLExecute(sql, values);
        // A failed comparison returns from this helper only: the commit is skipped, but the
        // calling test runs on.
        QCOMPARE(mLibrary->LastErrorCode, 0);
        mLibrary->CommitDB();
    }
};

} // namespace HandlerTestSupport
