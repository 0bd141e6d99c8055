/*
 * Maps one row of the domains table to a Fields value and back, and works out where the info
 * window opens. ReadRow fills Fields by way of ReadStoredDate and SplitNameServers; BuildUpdate
 * and MakeDisplayObject each take such a Fields, the first to write the row and the second to
 * report it. BuildUpdate lists the custom columns it left out, while MakeDisplayObject must be
 * told which ones were written. The functions keep no state between calls.
 */
#include "domaininfo/DomainInfoRecord.h"

#include "app/DomainNameRule.h"
#include "database/DomainLibrary.h"
#include "database/RecordSet.h"
#include "database/SQLiteDatabase.h"

#include <QDate>

namespace DomainInfoRecord {

namespace {
const QString kScheme = QStringLiteral("http://");
const QString kDefaultEnding = QStringLiteral(".com");
} // namespace

QStringList SplitNameServers(const QString &stored)
{
    // Splitting an empty string would give a list with one empty entry, so it is caught first.
    // Entries are neither trimmed nor dropped: "a,,b" gives three, the middle one empty.
    if (stored.isEmpty())
        return {};
    return stored.split(QLatin1Char(','));
}

QDateTime ReadStoredDate(const QString &stored)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return {};
    // The whole text must match this form, so a bare "2024-03-10" fails here and is read by its
    // first ten characters below. Text with a different time part also lands there and keeps only
    // its day.
    QDateTime value = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.isValid())
        return value;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    // startOfDay gives the first moment that exists on that day, which is not 00:00 where a clock
    // change skips midnight.
    return date.isValid() ? date.startOfDay() : QDateTime();
}

Fields ReadRow(const RecordSet &row, const QStringList &customColumns)
{
    Fields fields;
    fields.domainName = row.Field(QStringLiteral("domainName"));
    fields.registrar = row.Field(QStringLiteral("registrar"));
    fields.registrarUrl = row.Field(QStringLiteral("registrarUrl"));
    fields.owner = row.Field(QStringLiteral("Owner"));
    fields.expiring = ReadStoredDate(row.Field(QStringLiteral("Expiring")));
    fields.created = ReadStoredDate(row.Field(QStringLiteral("Created")));
    fields.ftpServer = row.Field(QStringLiteral("FTPServer"));
    fields.ftpLogin = row.Field(QStringLiteral("FTPLogin"));
    fields.storedPassword = row.Field(QStringLiteral("FTPPassword"));
    fields.hostingCompany = row.Field(QStringLiteral("HostingCompany"));
    fields.hostingCompanyURL = row.Field(QStringLiteral("HostingcompanyURL"));
    // Only "1" counts as true; an empty field or "0" gives false, although a fresh Fields starts
    // with true.
    fields.checkDomain = row.Field(QStringLiteral("checkDomain")).trimmed() == QStringLiteral("1");
    fields.notes = row.Field(QStringLiteral("Notes"));
    fields.blogUrl = row.Field(QStringLiteral("BlogUrl"));
    fields.nameServers = SplitNameServers(row.Field(QStringLiteral("nameservers")));
    // A zero index counts as a missing column. Its entry is still appended, so customFields keeps
    // the length and order of customColumns.
    for (const QString &column : customColumns)
        fields.customFields.append({column, row.FieldIndex(column) ? row.Field(column) : QString()});
    return fields;
}

QString TidyDomainName(const QString &text)
{
    QString name = text.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(' ')))
        return name;
    name = DomainNameRule::LibraryForm(name);
    if (!name.contains(QLatin1Char('.')))
        name.append(kDefaultEnding);
    return name;
}

bool BeginsWithScheme(const QString &name)
{
    return name.startsWith(kScheme, Qt::CaseInsensitive);
}

Statement BuildUpdate(const Fields &fields, qint64 domainId, const std::function<bool(const QString &)> &hasColumn)
{
    Statement statement;
    QStringList assignments;
    // Adds the column and its value together, because binding is by position: the nth "?" takes
    // the nth value. The column text goes into the SQL as it is, so a name that is not a literal
    // must be quoted first.
    auto set = [&](const QString &column, const QVariant &value) {
        assignments << column + QStringLiteral("=?");
        statement.values << value;
    };
    set(QStringLiteral("domainName"), fields.domainName);
    set(QStringLiteral("registrar"), fields.registrar);
    set(QStringLiteral("registrarUrl"), fields.registrarUrl);
    // Without a valid date there is no assignment, so the row keeps the date it has. A valid one
    // is bound without its time of day.
    if (fields.expiring.isValid())
        set(QStringLiteral("Expiring"), fields.expiring.date());
    if (fields.created.isValid())
        set(QStringLiteral("Created"), fields.created.date());
    set(QStringLiteral("FTPServer"), fields.ftpServer);
    set(QStringLiteral("FTPPassword"), QString());
    for (const CustomValue &custom : fields.customFields) {
        // A column name cannot be bound like a value, so it has to pass both tests before it
        // becomes part of the SQL text.
        if (!DomainLibrary::IsCustomFieldColumn(custom.column) || !hasColumn(custom.column)) {
            statement.skipped << custom.column;
            continue;
        }
        set(SQLiteDatabase::QuoteIdentifier(custom.column), custom.value);
    }
    set(QStringLiteral("FTPLogin"), fields.ftpLogin);
    set(QStringLiteral("HostingCompany"), fields.hostingCompany);
    set(QStringLiteral("HostingcompanyURL"), fields.hostingCompanyURL);
    set(QStringLiteral("checkDomain"), fields.checkDomain ? 1 : 0);
    set(QStringLiteral("Notes"), fields.notes);
    set(QStringLiteral("Owner"), fields.owner);
    set(QStringLiteral("blogUrl"), fields.blogUrl);
    set(QStringLiteral("nameservers"), fields.nameServers.join(QLatin1Char(',')));
    statement.sql = QStringLiteral("UPDATE domains SET ") + assignments.join(QLatin1Char(',')) +
                    QStringLiteral(" WHERE domainId=?");
    // The id comes last because its placeholder ends the statement. With no dates and no custom
    // fields there are 13 assignments and so 14 values.
    statement.values << domainId;
    return statement;
}

cDisplayObjectRef MakeDisplayObject(const Fields &fields, qint64 reportedId, const QStringList &writtenCustomColumns)
{
    auto object = std::make_shared<cDisplayObject>();
    for (const CustomValue &custom : fields.customFields) {
        // Letter case is ignored, as SQLite does with column names.
        if (writtenCustomColumns.contains(custom.column, Qt::CaseInsensitive))
            object->AddProperty(custom.column, custom.value);
    }
    object->AddProperty(QStringLiteral("domainId"), reportedId);
    object->AddProperty(QStringLiteral("domainName"), fields.domainName);
    object->AddProperty(QStringLiteral("registrar"), fields.registrar);
    object->AddProperty(QStringLiteral("registrarUrl"), fields.registrarUrl);
    object->AddProperty(QStringLiteral("Owner"), fields.owner);
    object->AddProperty(QStringLiteral("BlogUrl"), fields.blogUrl);
    // Dates as the library stores them and a load shows them, so the domain sorts like its neighbours.
    if (fields.expiring.isValid())
        object->AddProperty(QStringLiteral("Expiring"), fields.expiring.date().toString(Qt::ISODate));
    if (fields.created.isValid())
        object->AddProperty(QStringLiteral("Created"), fields.created.date().toString(Qt::ISODate));
    object->AddProperty(QStringLiteral("FTPLogin"), fields.ftpLogin);
    object->AddProperty(QStringLiteral("FTPPassword"), QString());
    object->AddProperty(QStringLiteral("FTPServer"), fields.ftpServer);
    object->AddProperty(QStringLiteral("HostingCompany"), fields.hostingCompany);
    object->AddProperty(QStringLiteral("HostingcompanyURL"), fields.hostingCompanyURL);
    object->AddProperty(QStringLiteral("nameservers"), fields.nameServers.join(QLatin1Char(',')));
    object->AddProperty(QStringLiteral("checkDomain"), fields.checkDomain ? 1 : 0);
    object->AddProperty(QStringLiteral("Notes"), fields.notes);
    return object;
}

QPoint PlaceWindow(int storedLeft, int storedTop, const QPoint &defaultPlace, const QSize &size,
                   const QList<QRect> &screens, int titleHeight)
{
    // Each coordinate falls back separately: stored -1 and 200 with a default of (100, 50) give
    // (100, 200).
    const QPoint place(storedLeft >= 0 ? storedLeft : defaultPlace.x(), storedTop >= 0 ? storedTop : defaultPlace.y());
    const QRect title(place, QSize(size.width(), titleHeight));
    for (const QRect &screen : screens) {
        if (screen.intersects(title))
            return place;
    }
    // Also reached when the list of screens is empty; the default place itself is not tested
    // against them.
    return defaultPlace;
}

QPoint PlaceBeside(const QRect &mainFrame, const QSize &size, const QRect &screen, int gap)
{
    // Uses x plus width because QRect::right() is one pixel less. On a screen 1920 wide at 0, a
    // main window at 100, 800 wide, leaves 1020 on the right; a window of 400 with a gap of 10
    // fits and opens at 910.
    const int roomRight = screen.x() + screen.width() - (mainFrame.x() + mainFrame.width());
    const int roomLeft = mainFrame.x() - screen.x();
    int left = 0;
    if (roomRight >= size.width() + gap)
        left = mainFrame.x() + mainFrame.width() + gap;
    else if (roomLeft >= size.width() + gap)
        left = mainFrame.x() - gap - size.width();
    else if (roomRight + gap >= roomLeft) // a main window in the middle leaves its library list clear
        left = screen.x() + screen.width() - size.width();
    else
        left = screen.x();
    // Level with the main window, but its title strip always on the screen.
    const int lowest = screen.y() + screen.height() - size.height();
    // The screen's top is applied last and wins when the window is taller than the screen: height
    // 900 on 800 makes lowest -100, yet top is 0.
    const int top = qMax(screen.y(), qMin(mainFrame.y(), lowest));
    return QPoint(left, top);
}

} // namespace DomainInfoRecord
