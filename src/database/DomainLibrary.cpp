#include "database/DomainLibrary.h"

#include "app/Clock.h"
#include "app/MGlobals.h"
#include "app/Presenter.h"
#include "app/StoredPicture.h"
#include "app/SystemLog.h"
#include "platform/Base64.h"
#include "platform/Basic.h"

#include <QBuffer>
#include <QPainter>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <sqlite3.h>

namespace {

const QString kDomains = QStringLiteral("domains");
const QString kTwoLineEnds = QStringLiteral("\r\r");

// The tables as a new library creates them; their text is the file format.
const char *const kCreateStatements[] = {
    "CREATE TABLE domains (domainId INTEGER PRIMARY KEY, domainName varchar, registrar varchar, registrarUrl varchar, "
    "Owner varchar, Expiring Date, Created Date, FTPServer varchar, FTPLogin varchar, FTPPassword varchar, "
    "HostingCompany varchar, HostingcompanyURL varchar, MonthlyhostingPrice Currency, HostingPackage varchar, "
    "checkDomain Integer, Notes varchar, LastUpdated Date,totalTags double, totalLinks double, currentPageRank Integer, "
    "currentAlexaRank Integer, thumbnail binary, pageTitle string, favicon binary, pageDescription string )",
    "CREATE TABLE nameServers (_rowid INTEGER PRIMARY KEY, domainID integer, dnsServer varchar )",
    "CREATE TABLE groups (groupid INTEGER PRIMARY KEY, groupName varchar, groupSql varchar, sortOrder integer )",
    "CREATE TABLE groupRelations (_rowid INTEGER PRIMARY KEY, groupId integer, domainId integer, groupSql varchar )",
    "CREATE TABLE downTime ( domainId integer, dateDown TimeStamp, errorString varchar )",
    "CREATE TABLE tags (domainId integer, tagName varchar, count Integer )",
    "CREATE TABLE pageRanks ( domainId integer, dateRetrieved TimeStamp, pageRank Integer )",
    "CREATE TABLE alexaRanks ( domainId integer, dateRetrieved TimeStamp, alexaRank Integer )",
    "CREATE TABLE backLinks ( domainId integer, dateRetrieved TimeStamp, backLinkUrl varchar, backClickLinkUrl varchar, "
    "backLinkTitle varchar )",
};

const char *const kCreateCustomFields =
    "CREATE TABLE customFields (_rowid INTEGER PRIMARY KEY, ColumnHeader varchar, DBName varchar, defaultValue varchar, "
    "active boolean)";

struct DefaultGroup {
    const char *name;
    const char *sql; // nullptr for a plain group
};

// The groups of a new library; the smart-group texts are stored exactly so, double blanks
// included, since the smart group editor reads them back.
const DefaultGroup kDefaultGroups[] = {
    {"My Domains", nullptr},
    {"Watching", nullptr},
    {"Favorites", nullptr},
    {"Expiring", "SELECT * FROM Domains WHERE Expiring <= date( 'now', '+60 days' )AND Expiring>= date('now') "},
    {"Top Performing", "SELECT * FROM Domains WHERE totalLinks  > 5000 AND currentPageRank  > 5"},
    {"Popular Blogs", "SELECT * FROM Domains WHERE pageTitle  LIKE '%blog%' AND totalLinks  > 10000"},
    {"Popular Forums", "SELECT * FROM Domains WHERE pageTitle  LIKE '%forum%' AND totalLinks  > 10000"},
    {"High PageRank Sites", "SELECT * FROM Domains WHERE currentPageRank  > 6"},
    {"Up And Comers", "SELECT * FROM Domains WHERE currentPageRank  < 4 AND totalLinks  > 15000"},
};

const QString kBlogTextColumns = QStringLiteral("blogName,blogUrl,rssUrl,atomUrl,foafUrl");
const QString kBlogNumberColumns = QStringLiteral(
    "blogRank,inBoundLinksBlog,inBoundBlogsBlog,inBoundLinksSite,inBoundBlogsSite,fb_hits,fb_reach,fb_circulation,"
    "diggStories");

// Every table that holds rows of a domain, in the order they are cleared.
const char *const kDomainTables[] = {"domains",  "groupRelations", "downTime",  "nameServers",
                                     "tags",     "pageRanks",      "backLinks", "alexaRanks"};

// The statistics of every domain count as due again after a change of version: the main window
// refetches them when LastUpdated is more than a day (86,401 s) old.
constexpr int kStatisticsDueAge = 90000;
constexpr int kThumbnailLineLength = 76;
constexpr int kJpegQuality = 85;

const QString kCustomFieldPrefix = QStringLiteral("ckcustomfield");
const QString kPasswordColumn = QStringLiteral("FTPPassword");

} // namespace

DomainLibrary::DomainLibrary() = default;

DomainLibrary::~DomainLibrary()
{
    // The options are written while this is still a library, so SetFileType is its own.
    Destructor();
}

bool DomainLibrary::IsCustomFieldColumn(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^ckcustomfield[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// Ends the operation's transaction: committed when its statements succeeded, else rolled back
// (the library has refused the rest of it since the failure, and kept none of it).
bool DomainLibrary::endOperation(bool succeeded)
{
    if (succeeded)
        return CommitDB();
    RollBackDB();
    return false;
}

// The schema -------------------------------------------------------------------------------------

void DomainLibrary::CreateTables()
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    for (const char *statement : kCreateStatements) {
        db.SQLExecute(QString::fromLatin1(statement));
        LastErrorCode = db.ErrorCode();
        if (LastErrorCode != 0)
            return;
    }
    for (const DefaultGroup &group : kDefaultGroups) {
        DatabaseRecord record;
        record.Column(QStringLiteral("groupName"), QString::fromLatin1(group.name));
        if (group.sql)
            record.Column(QStringLiteral("groupSql"), QString::fromLatin1(group.sql));
        db.InsertRecord(QStringLiteral("groups"), record);
        LastErrorCode = db.ErrorCode();
        if (LastErrorCode != 0)
            RollBackDB();
    }
    Add12Columns();
    Add17Columns();
    Add18Columns();
    Add19Data();
    CommitDB();
}

// Every table the first library format had; later formats only add to them, and the upgrades
// make what they add.
QStringList DomainLibrary::RequiredTables() const
{
    QStringList tables;
    for (const char *statement : kCreateStatements)
        tables << QString::fromLatin1(statement).section(QLatin1Char(' '), 2, 2);
    return tables;
}

void DomainLibrary::SetFileType()
{
    // Files here carry no type and creator codes; the name and content say what the file is.
}

// Upgrades ---------------------------------------------------------------------------------------

void DomainLibrary::VersionUpdated()
{
    auto lock = Lock();
    mQuitRequested = false;
    mUpgradeUnread = false;
    Add12Columns();
    // The user has been told that the library cannot be changed and the program ends: the rest
    // of the sequence would only fail the same way.
    if (mQuitRequested)
        return;
    Add17Columns();
    Add18Columns();
    Add19Data();
    Add20Tables();
    // A step that could not read the library kept nothing, and the ones after it looked no more.
    if (mUpgradeUnread)
        return;
    ResetAllLastUpdatedDates();
    if (LastErrorCode == 0)
        CommitDB();
}

void DomainLibrary::Add12Columns()
{
    auto lock = Lock();
    bool present = false;
    if (!lookAtSchema(kDomains, QStringLiteral("blogUrl"), present) || present)
        return;
    for (const QString &name : kBlogTextColumns.split(QLatin1Char(','))) {
        SQLExecute(QStringLiteral("ALTER TABLE domains ADD ") + name + QStringLiteral(" varchar"));
        if (LastErrorCode != 0)
            return;
    }
    for (const QString &name : kBlogNumberColumns.split(QLatin1Char(','))) {
        SQLExecute(QStringLiteral("ALTER TABLE domains ADD ") + name + QStringLiteral(" integer"));
        if (LastErrorCode != 0) {
            ShowMessageText(QStringLiteral("Error updating Database") + kTwoLineEnds +
                            QStringLiteral("Your database could not be modified. You may not have the correct file "
                                           "Permissions or your disk may be full. Sitemarq will now quit."));
            mQuitRequested = true;
            QuitApplication();
            return;
        }
    }
    SQLExecute(QStringLiteral("ALTER TABLE domains ADD blogLastUpdate date"));
    CommitDB();
}

void DomainLibrary::Add17Columns()
{
    auto lock = Lock();
    bool present = false;
    if (!lookAtSchema(kDomains, QStringLiteral("nameservers"), present))
        return;
    if (!present) {
        SQLExecute(QStringLiteral("ALTER TABLE domains ADD nameservers STRING"));
        // Fold the rows of the old table into one list per domain, in the order of the rows.
        // The column is kept only with every row folded into it: once it is there, no later
        // opening folds again.
        RecordSetRef rows = SQLSelect(QStringLiteral("SELECT * FROM nameservers"));
        const int idField = rows ? rows->FieldIndex(QStringLiteral("domainID")) : 0;
        const int serverField = rows ? rows->FieldIndex(QStringLiteral("dnsServer")) : 0;
        for (; rows && !rows->AtEnd(); rows->MoveNext()) {
            const qint64 domainId = rows->Int64Field(idField);
            const QString server = rows->IdxField(serverField);
            RecordSetRef current =
                SQLSelect(QStringLiteral("SELECT nameservers FROM domains WHERE domainId=? LIMIT 1"), {domainId});
            if (!current) {
                mUpgradeUnread = true;
                return;
            }
            if (current->AtEnd())
                continue;
            QString list = current->IdxField(1);
            current.reset();
            if (!list.isEmpty())
                list += QLatin1Char(',');
            list += server;
            SQLExecute(QStringLiteral("UPDATE domains SET nameservers=? WHERE domainId=?"), {list, domainId});
        }
        if (!ReadToEnd(rows)) {
            mUpgradeUnread = true;
            return;
        }
    }
    CommitDB();
}

void DomainLibrary::Add18Columns()
{
    auto lock = Lock();
    bool present = false;
    if (!lookAtSchema(kDomains, QStringLiteral("ip"), present))
        return;
    if (!present) {
        SQLExecute(QStringLiteral("ALTER TABLE domains ADD ip STRING"));
        if (LastErrorCode != 0)
            return;
        CommitDB();
    }
    if (!lookAtSchema(kDomains, QStringLiteral("label"), present))
        return;
    if (!present) {
        SQLExecute(QStringLiteral("ALTER TABLE domains ADD label STRING"));
        if (LastErrorCode == 0)
            CommitDB();
    }
}

void DomainLibrary::Add19Data()
{
    auto lock = Lock();
    bool present = false;
    if (!lookAtSchema(QStringLiteral("customFields"), QString(), present) || present)
        return;
    SQLExecute(QString::fromLatin1(kCreateCustomFields));
    if (LastErrorCode != 0)
        RollBackDB();
}

void DomainLibrary::Add20Tables()
{
    // Kept as the place for the next format change; nothing is added yet.
    bool present = false;
    (void)lookAtSchema(QStringLiteral("history"), QString(), present);
}

void DomainLibrary::ResetAllLastUpdatedDates()
{
    auto lock = Lock();
    const QDateTime due = Clock::Now().addSecs(-kStatisticsDueAge);
    SQLExecute(QStringLiteral("UPDATE domains SET LastUpdated=?"),
               {due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

// Whether `table` has `column` (or, for an empty column, the library has `table`), for a step
// of the upgrade. A look that cannot read the library has been told, and ends the upgrade: no
// later step looks again, so nothing is changed on a guess and the user hears of it once.
bool DomainLibrary::lookAtSchema(const QString &table, const QString &column, bool &has)
{
    has = false;
    if (mUpgradeUnread)
        return false;
    const bool read = column.isEmpty() ? HasTable(table, has) : HasColumnForTable(table, column, has);
    mUpgradeUnread = !read;
    return read;
}

// The columns of domains. The list is read again whenever the schema has changed since, which
// SQLite counts in the file itself, whoever changed it; a list that could not be read is not kept.
bool DomainLibrary::domainColumns(QStringList &columns)
{
    auto lock = Lock();
    SQLiteDatabase &db = connection();
    // Read and told as the columns are: a look that cannot read the library ends here, so the
    // user waits once for another program holding it, not once more for the columns.
    RecordSetRef version = SQLSelect(QStringLiteral("PRAGMA schema_version"));
    const qint64 schemaVersion = version && !version->AtEnd() ? version->Int64Field(1) : -1;
    if (!ReadToEnd(version))
        return false;
    version.reset();
    const QString file = DataBaseFile.NativePath();
    if (schemaVersion >= 0 && schemaVersion == mColumnsSchemaVersion && db.Handle() == mColumnsHandle &&
        file == mColumnsFile) {
        columns = mColumns;
        return true;
    }
    mColumnsSchemaVersion = -1;
    if (!ColumnNames(kDomains, columns))
        return false;
    mColumns = columns;
    mColumnsSchemaVersion = schemaVersion;
    mColumnsHandle = db.Handle();
    mColumnsFile = file;
    return true;
}

bool DomainLibrary::SchemeHasField(const QString &name, bool &has)
{
    QStringList columns;
    const bool read = domainColumns(columns);
    has = std::any_of(columns.begin(), columns.end(), [&](const QString &c) { return Basic::SameText(c, name); });
    return read;
}

bool DomainLibrary::DBErrorOccured()
{
    if (LongVersion() != QStringLiteral("1.6"))
        return false;
    Add12Columns();
    return true;
}

// Domains and groups -----------------------------------------------------------------------------

bool DomainLibrary::DeleteDomain(qint64 domainId, bool commit)
{
    if (domainId < 0)
        return true;
    auto lock = Lock();
    for (const char *table : kDomainTables) {
        SQLExecute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table) + QStringLiteral(" WHERE domainId=?"),
                   {domainId});
        if (LastErrorCode != 0)
            break;
    }
    const bool deleted = LastErrorCode == 0;
    return commit ? endOperation(deleted) : deleted;
}

bool DomainLibrary::DeleteGroup(qint64 groupId)
{
    if (groupId < 0)
        return true;
    auto lock = Lock();
    SQLExecute(QStringLiteral("DELETE FROM groups WHERE groupid=?"), {groupId});
    if (LastErrorCode == 0)
        SQLExecute(QStringLiteral("DELETE FROM groupRelations WHERE groupid=?"), {groupId});
    return endOperation(LastErrorCode == 0);
}

bool DomainLibrary::RemoveFromGroup(qint64 domainId, qint64 groupId, bool commit)
{
    if (domainId < 0)
        return true;
    auto lock = Lock();
    SQLExecute(QStringLiteral("DELETE FROM groupRelations WHERE domainId=? AND groupId=?"), {domainId, groupId});
    const bool removed = LastErrorCode == 0;
    return commit ? endOperation(removed) : removed;
}

bool DomainLibrary::AddDomainToGroup(qint64 domainId, qint64 groupId)
{
    return AddDomainsToGroup({domainId}, groupId);
}

bool DomainLibrary::AddDomainsToGroup(const QList<qint64> &domainIds, qint64 groupId)
{
    auto lock = Lock();
    for (const qint64 domainId : domainIds) {
        RecordSetRef rs = SQLSelect(QStringLiteral("SELECT _rowid FROM groupRelations WHERE domainId=? AND groupId=?"),
                                    {domainId, groupId});
        const bool missing = rs && rs->AtEnd();
        rs.reset();
        if (missing && LastErrorCode == 0)
            SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId,domainId) VALUES(?,?)"),
                       {groupId, domainId});
        if (LastErrorCode != 0) {
            RollBackDB();
            Presenter::instance().Beep();
            return false;
        }
    }
    return CommitDB();
}

QList<qint64> DomainLibrary::InsertDomains(const QStringList &names)
{
    auto lock = Lock();
    QList<qint64> ids(names.size(), 0);
    QList<qsizetype> left(names.size());
    std::iota(left.begin(), left.end(), 0);
    // Every pass is quiet; the call tells one failure at its end: the one that kept every name
    // out, or else the first name the file's rules refused. The rest are in the log.
    const bool wasQuiet = std::exchange(inHibitMsgBox, true);
    std::optional<Failure> ended;
    std::optional<Failure> refusedName;
    while (!left.isEmpty()) {
        QList<qint64> stored;
        for (const qsizetype i : std::as_const(left)) {
            DatabaseRecord record;
            record.Column(QStringLiteral("domainName"), names.at(i));
            InsertRecord(QStringLiteral("domains"), record);
            if (LastErrorCode != 0)
                break;
            stored << LastRowID();
        }
        if (stored.size() == left.size()) {
            if (!CommitDB()) {
                ended = CurrentFailure(QString());
                break;
            }
            for (qsizetype k = 0; k < left.size(); ++k)
                ids[left.at(k)] = stored.at(k);
            break;
        }
        // The failure took the whole transaction with it. A name the file's own rules refuse is
        // left out and the others are stored again, in a transaction of their own; anything else
        // (a full disk) ends the call.
        const Failure failed = CurrentFailure(currentSQL);
        RollBackDB();
        if ((failed.code & 0xff) != SQLITE_CONSTRAINT) {
            ended = failed;
            break;
        }
        if (!refusedName)
            refusedName = failed;
        left.removeAt(stored.size());
    }
    inHibitMsgBox = wasQuiet;
    if (ended || refusedName)
        TellLater(ended ? *ended : *refusedName);
    return ids;
}

QString DomainLibrary::PictureText(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage opaque = picture;
    if (picture.hasAlphaChannel()) {
        opaque = QImage(picture.size(), QImage::Format_RGB32);
        opaque.setDevicePixelRatio(picture.devicePixelRatio());
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    opaque.save(&buffer, "JPEG", kJpegQuality);
    const QByteArray base64 = jpeg.toBase64();
    QString text;
    text.reserve(base64.size() + base64.size() / kThumbnailLineLength + 1);
    for (qsizetype at = 0; at < base64.size(); at += kThumbnailLineLength) {
        if (at > 0)
            text += QLatin1Char('\n');
        text += QLatin1String(base64.mid(at, kThumbnailLineLength));
    }
    return text;
}

bool DomainLibrary::AssignPictureToDomain(const QImage &picture, qint64 domainId)
{
    if (picture.isNull())
        return false;
    const QString text = PictureText(picture);
    auto lock = Lock();
    SQLExecute(QStringLiteral("UPDATE domains SET thumbnail=? WHERE domainId=?"), {text, domainId});
    if (LastErrorCode != 0) {
        Presenter::instance().Beep();
        RollBackDB();
        return false;
    }
    return CommitDB();
}

QImage DomainLibrary::ReadThumbnail(qint64 domainId, QSize fitIn)
{
    return DecodeThumbnail(ReadThumbnailText(domainId).value_or(QByteArray()), fitIn);
}

std::optional<QByteArray> DomainLibrary::ReadThumbnailText(qint64 domainId)
{
    auto lock = Lock();
    if (!LinksDb)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT thumbnail FROM domains WHERE domainId=?");
    SQLiteDatabase::ReadFailure failure;
    std::optional<QByteArray> text = LinksDb->PeekValueKept(sql, {domainId}, &failure);
    if (!text && !mThumbnailReadFailing) {
        SystemLog::Write(LibraryErrors::Headline(LibraryErrors::Action::Read, failure.code) + kTwoLineEnds +
                         LibraryErrors::Detail(failure.message, failure.code, sql, false));
    }
    mThumbnailReadFailing = !text;
    return text;
}

QImage DomainLibrary::DecodeThumbnail(const QByteArray &text, QSize fitIn)
{
    return text.isEmpty() ? QImage() : StoredPicture::Decode(Base64::Decode(text), fitIn);
}

bool DomainLibrary::GetDomainNameForId(qint64 domainId, QString &name)
{
    auto lock = Lock();
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT domainname FROM domains WHERE domainid=?"), {domainId});
    if (!rs)
        return false;
    name = rs->AtEnd() ? QString() : rs->IdxField(1);
    return true;
}

int DomainLibrary::GetDomainCount()
{
    auto lock = Lock();
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT COUNT(rowid) FROM domains"));
    return rs && !rs->AtEnd() ? int(rs->Int64Field(1)) : 0;
}

namespace {

// A value as UpdateDomain writes it: dates as SQL date text, numbers in decimal, nothing empty.
QString updateText(const QVariant &value, int type)
{
    switch (type) {
    case Basic::TypeDate:
        return (value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date())
            .toString(QStringLiteral("yyyy-MM-dd"));
    case Basic::TypeDouble:
        return Basic::Str(value.toDouble());
    case Basic::TypeBoolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Basic::TypeNil:
        return {};
    default:
        return value.toString();
    }
}

} // namespace

bool DomainLibrary::UpdateDomain(const cDisplayObjectRef &object, bool commit)
{
    if (!object)
        return true;
    auto lock = Lock();
    // The column list cannot change during the call, so it is read once for all the values. A
    // list that cannot be read writes nothing: no value is left out on a guess.
    QStringList names;
    if (!domainColumns(names))
        return false;
    QHash<QString, QString> columns; // folded name -> the column's own name
    for (const QString &column : std::as_const(names))
        columns.insert(column.toCaseFolded(), column);
    QStringList assignments;
    QVariantList values;
    QString rowId;
    bool hasId = false;
    for (int i = 0; i < object->PropertyCount(); ++i) {
        const int type = object->GetPropertyType(i);
        if (type == Basic::TypeObject)
            continue;
        const QString key = object->GetKey(i);
        const auto column = columns.constFind(key.toCaseFolded());
        // Passwords are kept in the Secret Service, never written into the library.
        if (column == columns.constEnd() || Basic::SameText(*column, kPasswordColumn))
            continue;
        const QString text = updateText(object->GetPropertyById(i), type);
        if (Basic::SameText(key, QStringLiteral("domainId"))) {
            rowId = text;
            hasId = true;
            continue;
        }
        // Zero means "not fetched" in a displayed domain: what is stored is kept.
        if (type != Basic::TypeDate && (text == QStringLiteral("0") || text == QStringLiteral("0.0")))
            continue;
        assignments << SQLiteDatabase::Identifier(*column) + QStringLiteral("=?");
        values << text;
    }
    bool validId = false;
    const qint64 domainId = rowId.toLongLong(&validId);
    if (!hasId || !validId || assignments.isEmpty())
        return true;
    values << domainId;
    SQLExecute(QStringLiteral("UPDATE domains SET ") + assignments.join(QLatin1Char(',')) +
                   QStringLiteral(" WHERE domainId=?"),
               values);
    const bool updated = LastErrorCode == 0;
    return commit ? endOperation(updated) : updated;
}

bool DomainLibrary::SetLabelForId(qint64 domainId, int label, bool commit)
{
    auto lock = Lock();
    SQLExecute(QStringLiteral("UPDATE domains SET label=? WHERE domainid=?"), {label, domainId});
    const bool labelled = LastErrorCode == 0;
    return commit ? endOperation(labelled) : labelled;
}

namespace {

// A domain name without "http://" and then "www." in front, as duplicates are compared.
QByteArrayView reducedName(QByteArrayView name)
{
    const auto startsWith = [](QByteArrayView text, QByteArrayView start) {
        return text.size() >= start.size() && qstrnicmp(text.data(), start.data(), start.size()) == 0;
    };
    if (startsWith(name, "http://"))
        name = name.sliced(7);
    if (startsWith(name, "www."))
        name = name.sliced(4);
    return name;
}

// The names seen so far, packed: their bytes one after another behind their lengths, and an
// open-addressing table of where each starts, so that a library's names take a few blocks of
// memory instead of two allocations each.
class SeenNames {
public:
    // True when the name was seen before; otherwise it is kept.
    bool Insert(QByteArrayView name)
    {
        if (2 * (mCount + 1) > qsizetype(mSlots.size()))
            grow();
        const quint32 hash = quint32(qHash(name));
        const size_t mask = mSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = mSlots[i];
            if (slot.at == 0) {
                slot = {hash, quint32(mBytes.size()) + 1};
                const quint32 length = quint32(name.size());
                mBytes.append(reinterpret_cast<const char *>(&length), sizeof length);
                mBytes.append(name);
                ++mCount;
                return false;
            }
            if (slot.hash == hash && stored(slot) == name)
                return true;
        }
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 at = 0; // 1 + where the name's length starts; 0 for an empty slot
    };
    QByteArrayView stored(const Slot &slot) const
    {
        quint32 length = 0;
        std::memcpy(&length, mBytes.constData() + slot.at - 1, sizeof length);
        return QByteArrayView(mBytes.constData() + slot.at - 1 + sizeof length, length);
    }
    void grow()
    {
        std::vector<Slot> old = std::exchange(mSlots, std::vector<Slot>(std::max<size_t>(1024, mSlots.size() * 2)));
        const size_t mask = mSlots.size() - 1;
        for (const Slot &slot : old) {
            if (slot.at == 0)
                continue;
            size_t i = slot.hash & mask;
            while (mSlots[i].at != 0)
                i = (i + 1) & mask;
            mSlots[i] = slot;
        }
    }

    std::vector<Slot> mSlots;
    QByteArray mBytes;
    qsizetype mCount = 0;
};

// The name as duplicates are told apart, letter case folded: most names are ASCII, which is
// folded in place without making a text of it.
void foldedName(QByteArrayView name, QByteArray &folded)
{
    folded.resize(name.size());
    char *out = folded.data();
    for (const char c : name) {
        if (c & 0x80) {
            folded = QString::fromUtf8(name).toCaseFolded().toUtf8();
            return;
        }
        *out++ = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
}

} // namespace

bool DomainLibrary::GetDuplicateDomains(QList<qint64> &ids, QStringList &names, QStringList *lastUpdated)
{
    auto lock = Lock();
    // In id order, so the copy that stays is always the one added first, whatever index the
    // query planner would otherwise walk.
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT domainId,domainName,LastUpdated FROM domains ORDER BY domainId"));
    // The names as SQLite holds them; only a duplicate's values become texts.
    std::vector<RecordSet::FieldRead> row(1);
    row[0].field = 2;
    row[0].asText = true;
    SeenNames seen;
    QByteArray folded;
    for (; rs && !rs->AtEnd(); rs->MoveNext()) {
        rs->ReadFields(row);
        const QByteArrayView reduced = reducedName(row[0].utf8);
        foldedName(reduced, folded);
        if (!seen.Insert(folded))
            continue;
        ids << rs->Int64Field(1);
        names << QString::fromUtf8(reduced);
        if (lastUpdated)
            *lastUpdated << rs->IdxField(3);
    }
    if (ReadToEnd(rs))
        return true;
    ids.clear();
    names.clear();
    if (lastUpdated)
        lastUpdated->clear();
    return false;
}

bool DomainLibrary::DomainNameExists(const QString &name, bool &exists)
{
    auto lock = Lock();
    exists = false;
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT domainname FROM domains WHERE domainname=?"), {name});
    for (; rs && !rs->AtEnd() && !exists; rs->MoveNext())
        exists = rs->IdxField(1) == name;
    // A name found is there, whatever a later row would have said.
    return exists || ReadToEnd(rs);
}

// Custom fields ----------------------------------------------------------------------------------

int DomainLibrary::headerIndex(const QString &heading) const
{
    for (int i = 0; i < MGlobals::ColumnHeaders.size(); ++i)
        if (Basic::SameText(MGlobals::ColumnHeaders.at(i), heading))
            return i;
    return -1;
}

// "ckcustomfield" and the count of rows; should a file already use that name (rows removed by
// another program), the next number nobody uses, so two fields never share a column. False when
// the names in use could not all be read.
bool DomainLibrary::freeCustomFieldColumn(int count, QString &name)
{
    QSet<QString> used;
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT DBName FROM customFields"));
    for (; rs && !rs->AtEnd(); rs->MoveNext())
        used.insert(rs->IdxField(1).toCaseFolded());
    if (!ReadToEnd(rs))
        return false;
    name = kCustomFieldPrefix + QString::number(count);
    while (used.contains(name.toCaseFolded()))
        name = kCustomFieldPrefix + QString::number(++count);
    return true;
}

bool DomainLibrary::CustomFieldCreate(const QString &heading, const QString &defaultValue, QString &columnName)
{
    auto lock = Lock();
    if (!LoadCustomFieldsIfUnknown())
        return false;
    QString column;
    [&] {
        // A retired field's row and column are taken over before a new one is made.
        RecordSetRef retired = SQLSelect(
            QStringLiteral("SELECT DBName,active,ColumnHeader,defaultValue,_rowid FROM customFields WHERE active=0"));
        if (LastErrorCode != 0)
            return;
        for (; retired && !retired->AtEnd(); retired->MoveNext()) {
            if (IsCustomFieldColumn(retired->IdxField(1))) {
                column = retired->IdxField(1);
                const qint64 rowId = retired->Int64Field(5);
                retired.reset();
                SQLExecute(QStringLiteral("UPDATE customFields SET active=1,ColumnHeader=?,defaultValue=? WHERE _rowid=?"),
                           {heading, defaultValue, rowId});
                break;
            }
        }
        // Retired rows that could not all be read may hold one to take over.
        if (column.isEmpty() && !ReadToEnd(retired))
            return;
        retired.reset();
        if (column.isEmpty()) {
            RecordSetRef rows = SQLSelect(QStringLiteral("SELECT _rowid FROM customFields"));
            if (LastErrorCode != 0)
                return;
            int count = 0;
            for (; rows && !rows->AtEnd(); rows->MoveNext())
                ++count;
            if (!ReadToEnd(rows))
                return;
            rows.reset();
            if (!freeCustomFieldColumn(count, column))
                return;
            DatabaseRecord record;
            record.Column(QStringLiteral("ColumnHeader"), heading);
            record.Column(QStringLiteral("DBName"), column);
            record.Column(QStringLiteral("defaultValue"), defaultValue);
            record.Column(QStringLiteral("active"), 1);
            InsertRecord(QStringLiteral("customFields"), record);
            if (LastErrorCode != 0)
                return;
        }
        bool present = false;
        if (LastErrorCode == 0 && HasColumnForTable(kDomains, column, present) && !present)
            AddColumnToTable(kDomains, column, QStringLiteral("varchar"));
    }();
    // A field the library could not keep is not shown either.
    if (!endOperation(LastErrorCode == 0))
        return false;
    columnName = column;
    MGlobals::ColumnHeaders.append(heading);
    MGlobals::DBNames.append(column);
    return true;
}

bool DomainLibrary::CustomFieldRemove(const QString &heading)
{
    auto lock = Lock();
    if (!LoadCustomFieldsIfUnknown())
        return false;
    const int index = headerIndex(heading);
    // Only a custom field's own column may be emptied; a built-in heading is not a custom field.
    if (index < 0 || index >= MGlobals::DBNames.size() || !IsCustomFieldColumn(MGlobals::DBNames.at(index))) {
        Presenter::instance().Beep();
        ShowMessageText(QStringLiteral("Fatal error.") + kTwoLineEnds +
                        QStringLiteral("Trying to delete a column that does not exist"));
        return false;
    }
    const QString column = MGlobals::DBNames.at(index);
    // The field is the one found in the column tables (letter case ignored), so its row is
    // picked by its column, which no other field shares.
    SQLExecute(QStringLiteral("UPDATE customFields SET active=0 WHERE DBName=?"), {column});
    if (LastErrorCode == 0)
        SQLExecute(QStringLiteral("UPDATE domains SET ") + SQLiteDatabase::Identifier(column) + QStringLiteral("=''"));
    if (!endOperation(LastErrorCode == 0))
        return false;
    MGlobals::ColumnHeaders.removeAt(index);
    MGlobals::DBNames.removeAt(index);
    return true;
}

bool DomainLibrary::CustomFieldRename(const QString &oldHeading, const QString &newHeading)
{
    auto lock = Lock();
    if (!LoadCustomFieldsIfUnknown())
        return false;
    RecordSetRef taken =
        SQLSelect(QStringLiteral("SELECT _rowid FROM customFields WHERE ColumnHeader=? LIMIT 1"), {newHeading});
    if (LastErrorCode != 0)
        return false;
    if (taken && !taken->AtEnd()) {
        ShowMessageText(QStringLiteral("A custom field with this name already exists.") + kTwoLineEnds +
                        QStringLiteral("Custom fields must be unique. Please provide a unique name for your custom "
                                       "field."));
        return false;
    }
    taken.reset();
    // The field in use is the one renamed when a retired field once had the same heading.
    RecordSetRef field = SQLSelect(QStringLiteral("SELECT DBName,active,ColumnHeader,_rowid FROM customFields "
                                                  "WHERE ColumnHeader=? ORDER BY active DESC LIMIT 1"),
                                   {oldHeading});
    if (LastErrorCode != 0)
        return false;
    if (!field || field->AtEnd()) {
        Presenter::instance().Beep();
        return false;
    }
    const qint64 rowId = field->Int64Field(4);
    field.reset();
    const int index = headerIndex(oldHeading);
    if (index < 0) {
        Presenter::instance().Beep();
        return false;
    }
    SQLExecute(QStringLiteral("UPDATE customFields SET ColumnHeader=? WHERE _rowid=?"), {newHeading, rowId});
    // A heading that could not be stored is not shown either: the tables stay as the file is.
    if (!endOperation(LastErrorCode == 0))
        return false;
    MGlobals::ColumnHeaders[index] = newHeading;
    return true;
}

bool DomainLibrary::CustomFieldsLoad()
{
    auto lock = Lock();
    QStringList names;
    QStringList headings;
    RecordSetRef rs = SQLSelect(QStringLiteral("SELECT ColumnHeader, DBName FROM customFields WHERE active=1"));
    for (; rs && !rs->AtEnd(); rs->MoveNext()) {
        const QString column = rs->IdxField(2);
        if (!IsCustomFieldColumn(column)) {
            SystemLog::Write(QStringLiteral("Custom field skipped: its column name is not valid: ") + column);
            continue;
        }
        names << column;
        headings << rs->IdxField(1);
    }
    // Part of the fields would pass for all of them, and the rest would go missing everywhere.
    if (!ReadToEnd(rs))
        return false;
    for (qsizetype i = MGlobals::DBNames.size() - 1; i >= 0; --i) {
        if (IsCustomFieldColumn(MGlobals::DBNames.at(i))) {
            MGlobals::DBNames.removeAt(i);
            if (i < MGlobals::ColumnHeaders.size())
                MGlobals::ColumnHeaders.removeAt(i);
        }
    }
    MGlobals::DBNames << names;
    MGlobals::ColumnHeaders << headings;
    mCustomFieldsKnown = true;
    return true;
}
