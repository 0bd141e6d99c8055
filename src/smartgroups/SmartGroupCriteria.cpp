/*
 * Holds the fixed tables and rules behind a criteria row. LibraryColumns supplies the columns that
 * Catalogue uses to filter the custom fields on offer. A chosen column leads through KindOf to a
 * kind, and the kind alone decides the number of operators, the value field's mask and width, and
 * which numbers are accepted. Apart from the function-local constant lists nothing is kept between
 * calls.
 */
#include "smartgroups/SmartGroupCriteria.h"

#include "database/DBGlobals.h"
#include "platform/Basic.h"

namespace SmartGroupCriteria {

namespace {

const QString kCustomFieldPrefix = QStringLiteral("ckcustomfield");
const QString kDomainsTable = QStringLiteral("domains");

Entry criterion(const char *text, const char *column)
{
    return {QString::fromLatin1(text), QString::fromLatin1(column), false};
}

Entry separator()
{
    return {QString(), QString(), true};
}

const QStringList &dateColumns()
{
    static const QStringList columns{QStringLiteral("Expiring"), QStringLiteral("Created"),
                                     QStringLiteral("blogLastUpdate")};
    return columns;
}

const QStringList &numericColumns()
{
    static const QStringList columns{
        QStringLiteral("currentPageRank"), QStringLiteral("totalLinks"),  QStringLiteral("currentAlexaRank"),
        QStringLiteral("totalTags"),       QStringLiteral("diggStories"), QStringLiteral("fb_circulation"),
        QStringLiteral("fb_hits"),         QStringLiteral("fb_reach"),    QStringLiteral("inBoundLinksBlog"),
        QStringLiteral("blogRank")};
    return columns;
}

bool listed(const QStringList &columns, const QString &column)
{
    // Letter case is ignored, as SQLite does for column names, so "expiring" is found as
    // "Expiring".
    return columns.contains(column, Qt::CaseInsensitive);
}

} // namespace

const QList<Entry> &BuiltInEntries()
{
    // Positions count separators too: "Domain Name" is 0, the first separator 10 and "IP" 26.
    // Inserting an entry shifts all those after it.
    static const QList<Entry> entries{
        criterion("Domain Name", "domainName"),
        criterion("Registrar", "registrar"),
        criterion("Host", "HostingCompany"),
        criterion("Owner", "Owner"),
        criterion("Page Rank", "currentPageRank"),
        criterion("Alexa Rank", "currentAlexaRank"),
        criterion("Incoming Links", "totalLinks"),
        criterion("Total Tags", "totalTags"),
        criterion("Page Title", "pageTitle"),
        criterion("Page Description", "pageDescription"),
        separator(),
        criterion("Blog Name", "blogName"),
        criterion("Blog URL", "blogUrl"),
        criterion("Blog Rank", "blogRank"),
        criterion("Links To Blog", "inBoundLinksBlog"),
        criterion("Digg Count", "diggStories"),
        criterion("Feed Hits", "fb_hits"),
        criterion("Feed Reach", "fb_reach"),
        criterion("Feed Circulation", "fb_circulation"),
        separator(),
        criterion("Blog Last Updated", "blogLastUpdate"),
        criterion("Creation Date", "Created"),
        criterion("Expiration Date", "Expiring"),
        separator(),
        criterion("Name Servers", "nameservers"),
        criterion("Notes", "notes"),
        criterion("IP", "ip"),
    };
    return entries;
}

QList<Entry> Catalogue(const QStringList &dbNames, const QStringList &headings, const QStringList &libraryColumns)
{
    QList<Entry> entries = BuiltInEntries();
    // Takes position 27, so the first custom field offered is at 28. It is added even when no
    // custom field follows.
    entries.append(separator());
    // The two lists are paired by position; the shorter one ends the loop, so a name without a
    // heading is not offered.
    for (int i = 0; i < dbNames.size() && i < headings.size(); ++i) {
        const QString &column = dbNames.at(i);
        if (IsCustomFieldColumn(column) && listed(libraryColumns, column))
            entries.append({headings.at(i), column, false});
    }
    return entries;
}

bool IsBuiltInColumn(const QString &column)
{
    // Separators are skipped because their empty column would otherwise make an empty name count
    // as built-in.
    for (const Entry &entry : BuiltInEntries())
        if (!entry.separator && Basic::SameText(entry.column, column))
            return true;
    return false;
}

bool IsCustomFieldColumn(const QString &column)
{
    return column.startsWith(kCustomFieldPrefix, Qt::CaseInsensitive);
}

Kind KindOf(const QString &column)
{
    if (listed(dateColumns(), column))
        return Kind::Date;
    if (listed(numericColumns(), column))
        return Kind::Numeric;
    // Anything in neither list ends up here, so a new date or number criterion must also be added
    // to its list above, or it is offered as text.
    return Kind::Text;
}

Kind KindOfOperatorCount(int count)
{
    // The inverse of OperatorCount: 2 and 3 must stay unique to their kinds, and the 6 of text
    // falls to the default. Changing a count in one function requires the same change in the
    // other.
    switch (count) {
    case 2:
        return Kind::Date;
    case 3:
        return Kind::Numeric;
    default:
        return Kind::Text;
    }
}

int OperatorCount(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return 2;
    case Kind::Numeric:
        return 3;
    case Kind::Text:
        break;
    }
    // One for each TextOperator position, 0 to 5.
    return 6;
}

ValueField ValueFieldFor(Kind kind)
{
    constexpr int kNarrowWidth = 88;
    constexpr int kDesignedWidth = 137;
    switch (kind) {
    case Kind::Date:
        // The mask repeats "#" once per permitted digit, 11 for a date, so typing is held to the
        // same limit that IsAcceptedNumber checks.
        return {QString(MaxDigits(kind), QLatin1Char('#')), kNarrowWidth, true};
    case Kind::Numeric:
        return {QString(MaxDigits(kind), QLatin1Char('#')), kDesignedWidth, false};
    case Kind::Text:
        break;
    }
    return {QString(), kDesignedWidth, false};
}

int MaxDigits(Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return 11;
    case Kind::Numeric:
        return 16;
    case Kind::Text:
        break;
    }
    // Zero also makes IsAcceptedNumber refuse every value for text, since a value is either empty
    // or longer than 0.
    return 0;
}

bool IsAcceptedNumber(const QString &value, Kind kind)
{
    // Signs, spaces and decimal points fail the digit check below: "007" is accepted, "-5" and
    // "3.5" are not. The length counts leading zeros as well.
    if (value.isEmpty() || value.size() > MaxDigits(kind))
        return false;
    // ASCII digits only: SQLite reads no other digits as a number.
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool LibraryColumns(QStringList &columns)
{
    // Emptied first, so a list left from an earlier call cannot pass for this library's columns.
    columns.clear();
    const auto library = DBGlobals::MyDB;
    // Having no open library is no failure: the answer is true with an empty list, and Catalogue
    // then offers no custom fields.
    if (!library || !library->LinksDb)
        return true;
    // The criteria offer the custom fields: a set that is not known is loaded first.
    return library->LoadCustomFieldsIfUnknown() && library->ColumnNames(kDomainsTable, columns);
}

} // namespace SmartGroupCriteria
