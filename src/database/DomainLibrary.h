#pragma once

#include "app/cDisplayObject.h"
#include "database/cDB.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The library file: the schema of domains, groups, their history and custom fields on top of
// the database wrapper, its default groups, the upgrades from older versions, and the domain,
// group and custom-field operations every other part of the program calls on DBGlobals::MyDB.
// Custom fields keep MGlobals::ColumnHeaders and MGlobals::DBNames in step with the file.
class DomainLibrary : public cDB {
public:
    DomainLibrary();
    ~DomainLibrary() override;

    // The operations that write answer whether the library took the change: false when a
    // statement or the commit failed, which the library has told the user; nothing of the
    // change is then left, in the file or pending (with `commit` false, DeleteDomain leaves
    // the caller's transaction open, and answers for its statements alone).
    bool DeleteDomain(qint64 id, bool commit);
    bool DeleteGroup(qint64 id);
    // With `commit` false, as DeleteDomain: the caller ends the transaction of many.
    bool RemoveFromGroup(qint64 domainId, qint64 groupId, bool commit = true);
    bool AddDomainToGroup(qint64 domainId, qint64 groupId);
    // The same for many domains at once, in one transaction: all of them, or none when the
    // library could not.
    bool AddDomainsToGroup(const QList<qint64> &domainIds, qint64 groupId);
    // Stores a new domain of each name, in one transaction, and answers their ids in the names'
    // order: 0 for a name the file's rules refuse (the others are then stored in a transaction
    // of their own) and for every name when the library fails otherwise (a full disk, the
    // commit): then none is stored. The first failure is told, the rest logged.
    QList<qint64> InsertDomains(const QStringList &names);
    // False for a null picture, which is not stored.
    bool AssignPictureToDomain(const QImage &picture, qint64 domainId);
    // The domain's stored home-page thumbnail, decoded (no larger than `fitIn`, as
    // StoredPicture::Decode reduces it); a null picture when it has none (or none that decodes).
    // Read by id through a statement kept prepared, as a tile reads it when it is first drawn: a
    // group's load leaves the thumbnails in the file.
    QImage ReadThumbnail(qint64 domainId, QSize fitIn = QSize());
    // The same in two steps: the text as the file keeps it (empty when there is none), read
    // under the library's lock, and its decoding, which needs no lock and may run on any thread.
    // Nothing when the text could not be read: a tile asks on every paint, so that is only
    // logged, once until a read succeeds again.
    std::optional<QByteArray> ReadThumbnailText(qint64 domainId);
    static QImage DecodeThumbnail(const QByteArray &text, QSize fitIn = QSize());
    // A domain's stored name, answering whether the library could be read (told when not): `name`
    // is empty for an id without a row, and left as it was when the read failed.
    [[nodiscard]] bool GetDomainNameForId(qint64 id, QString &name);
    int GetDomainCount();
    // Writes the values of one displayed domain back into its row and commits. With `commit`
    // false the caller ends the transaction, so many domains can be written as one.
    // False, writing nothing, also when the domains table's columns could not be read.
    bool UpdateDomain(const cDisplayObjectRef &object, bool commit = true);
    // `has` tells whether domains has a column of that name (letter case ignored). False when the
    // columns could not be read, which the library has told the user: `has` is then no answer.
    [[nodiscard]] bool SchemeHasField(const QString &name, bool &has);
    bool DBErrorOccured();
    void Add18Columns();
    bool SetLabelForId(qint64 id, int label, bool commit = true);
    // The custom-field operations act on the whole set of fields: while it is not known (its load
    // failed), they load it first, and answer false, changing nothing, when that fails again.
    bool CustomFieldCreate(const QString &heading, const QString &defaultValue, QString &columnName);
    bool CustomFieldRemove(const QString &heading);
    bool CustomFieldRename(const QString &oldHeading, const QString &newHeading);
    // Puts the active custom fields into the column tables, in place of those held there. False
    // when they could not all be read, which the library has told the user: the tables then keep
    // what they held (at the start, none) and the set counts as not known.
    bool CustomFieldsLoad();
    // Whether the column tables hold every active custom field: a load has succeeded.
    bool CustomFieldsKnown() const { return mCustomFieldsKnown; }
    // Loads the custom fields when they are not known; whether they are known now. What lists or
    // changes the fields asks this first.
    bool LoadCustomFieldsIfUnknown() { return mCustomFieldsKnown || CustomFieldsLoad(); }
    // The reads below answer whether the library could be read: false when the query failed,
    // which the library has told the user, and the answer is then no answer at all (never "none").
    //
    // Every domain whose name (without a leading "http://" and then "www.", letter case ignored)
    // an earlier domain already has: its id and shortened name, and with `lastUpdated` its
    // LastUpdated text, all in step. The domain with the lowest id of each name is not listed.
    // The lists are left empty when the library could not be read.
    [[nodiscard]] bool GetDuplicateDomains(QList<qint64> &ids, QStringList &names, QStringList *lastUpdated = nullptr);
    // `exists` tells whether a domain has exactly that name (letter case counts).
    [[nodiscard]] bool DomainNameExists(const QString &name, bool &exists);
    void ResetAllLastUpdatedDates();

    // Custom-field columns are "ckcustomfield" followed by digits, and nothing else.
    static bool IsCustomFieldColumn(const QString &name);
    // A picture as the domains table keeps its thumbnails and favicons: JPEG data as base64 text
    // in lines of 76 characters; transparent parts turn white, since JPEG holds no transparency.
    // Empty for a null picture.
    static QString PictureText(const QImage &picture);

protected:
    void CreateTables() override;
    void SetFileType() override;
    void VersionUpdated() override;
    QStringList RequiredTables() const override;
    void Add20Tables();

private:
    void Add12Columns();
    void Add17Columns();
    void Add19Data();
    [[nodiscard]] bool domainColumns(QStringList &columns);
    [[nodiscard]] bool lookAtSchema(const QString &table, const QString &column, bool &has);
    bool endOperation(bool succeeded);
    int headerIndex(const QString &heading) const;
    [[nodiscard]] bool freeCustomFieldColumn(int count, QString &name);

    bool mQuitRequested = false;
    // A step of the upgrade could not read the library: the upgrade stops there.
    bool mUpgradeUnread = false;
    bool mCustomFieldsKnown = false;
    // The last thumbnail read failed, and has been logged.
    bool mThumbnailReadFailing = false;
    QStringList mColumns;
    qint64 mColumnsSchemaVersion = -1;
    const void *mColumnsHandle = nullptr;
    QString mColumnsFile;
};
