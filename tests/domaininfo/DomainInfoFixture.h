#pragma once

#include "app/MGlobals.h"
#include "app/Updater.h"
#include "app/cDisplayObject.h"
#include "database/DBGlobals.h"
#include "domaininfo/WNDDomainInfo.h"
#include "domaininfo/WNDOSXFloatingWindow.h"
#include "platform/FolderItem.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// What the domain info window tests share: a library of their own with two custom fields and a
// few domains, default window preferences, and an Updater that records what it is told.
namespace DomainInfoFixture {

struct Message {
    QString name;
    qint64 value = 0;
    cDisplayObjectRef object;
};

class RecordingUpdater : public Updater {
public:
    QList<Message> messages;
    void SendMessage(const QVariant &message, const QVariant &value, const QVariant &object) override
    {
        messages.append({message.toString(), value.toLongLong(), object.value<cDisplayObjectRef>()});
    }
};

inline const QString kFile = QStringLiteral("Sitemarq Database");

// Opens a new library in `dir` as the program's one library, with the custom fields "Account" and
// "Renewal"; answers their two columns.
inline QStringList openLibrary(const QTemporaryDir &dir)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
    WNDOSXFloatingWindow::CloseFadeMs = 0;
    MGlobals::SetColumnHeaders();
    DBGlobals::MyDB = std::make_shared<DomainLibrary>();
    DBGlobals::MyDB->NewDB(kFile, FolderItem(dir.path()));
    QStringList columns;
    for (const QString &heading : {QStringLiteral("Account"), QStringLiteral("Renewal")}) {
        QString column;
        if (!DBGlobals::MyDB->CustomFieldCreate(heading, QString(), column))
            qFatal("custom field not created");
        columns << column;
    }
    return columns;
}

inline void closeLibrary()
{
    if (WNDDomainInfo *open = WNDDomainInfo::Current())
        delete open;
    DBGlobals::MyDB.reset();
}

// The window preferences back at their defaults.
inline void defaultPreferences()
{
    Preferences &settings = Preferences::instance();
    settings.TestSetup();
    settings.SetValue(PreferenceKeys::kDomainInfoLeft, -1);
    settings.SetValue(PreferenceKeys::kDomainInfoTop, -1);
    for (const auto *key : {&PreferenceKeys::kSection1, &PreferenceKeys::kSection2, &PreferenceKeys::kSection3,
                            &PreferenceKeys::kSection4, &PreferenceKeys::kSection5})
        settings.SetValue(*key, key->Default);
}

// One value of the library's file, read apart from the program's connection.
inline QString value(const QString &sql, const QVariantList &values = {})
{
    RecordSetRef rows = DBGlobals::MyDB->SQLSelect(sql, values);
    return rows && !rows->AtEnd() ? rows->IdxField(1) : QStringLiteral("<none>");
}

inline QByteArray fileBytes(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(kFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace DomainInfoFixture
