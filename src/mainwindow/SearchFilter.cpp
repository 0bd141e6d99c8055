#include "mainwindow/SearchFilter.h"

namespace SearchFilter {

namespace {

const QString kPlainGroupStatement =
    QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                   "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// The condition on a name column: its shown form holds the bound pattern. The shown name is the
// end of the stored one, so the stored name is tried first, which costs far less and leaves the
// shown form to the names that hold the text at all.
QString Condition(const QString &column, bool domainNameOnly)
{
    const QString stored = column + QStringLiteral(" LIKE ?1 ESCAPE '\\'");
    if (!domainNameOnly)
        return stored;
    return stored + QStringLiteral(" AND ") + ShownNameExpression(column, true)
           + QStringLiteral(" LIKE ?1 ESCAPE '\\'");
}

// A smart group's query read as a table of its own, so the term narrows what the whole query
// shows, its ORDER BY and LIMIT included, whatever the user wrote in it. A closing ";" would end
// the statement inside the parentheses, and a closing "--" comment would hide them.
QString NarrowedSmartQuery(QString query, bool domainNameOnly)
{
    query = query.trimmed();
    while (query.endsWith(QLatin1Char(';')))
        query = query.chopped(1).trimmed();
    return QStringLiteral("SELECT * FROM (") + query + QStringLiteral("\n) AS domains WHERE ")
           + Condition(QStringLiteral("domains.domainName"), domainNameOnly);
}

} // namespace

QString ContainsPattern(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            literal += u'\\';
        literal += c;
    }
    return QLatin1Char('%') + literal + QLatin1Char('%');
}

QString ShownNameExpression(const QString &column, bool domainNameOnly)
{
    if (!domainNameOnly)
        return column;
    // As DomainTile::ShownText: the scheme in front goes, then the "www." in front. LIKE ignores
    // the letter case of these prefixes as ShownText does, and holds no wildcard but the last "%".
    return QStringLiteral("substr(%1, CASE WHEN %1 LIKE 'http://www.%' THEN 12 WHEN %1 LIKE 'https://www.%' THEN 13 "
                          "WHEN %1 LIKE 'http://%' THEN 8 WHEN %1 LIKE 'https://%' THEN 9 "
                          "WHEN %1 LIKE 'www.%' THEN 5 ELSE 1 END)")
        .arg(column);
}

Narrowed Statement(const std::shared_ptr<DomainGroup> &group, const QString &text, bool domainNameOnly)
{
    QString statement;
    if (group && !group->SQL.isEmpty())
        statement = group->SQL;
    else if (group)
        statement = kPlainGroupStatement + QString::number(group->ID);
    else
        statement = kLibraryStatement;
    if (text.isEmpty())
        return {statement, {}};

    const QVariantList pattern = {ContainsPattern(text)};
    if (group && !group->SQL.isEmpty())
        return {NarrowedSmartQuery(statement, domainNameOnly), pattern};
    if (group)
        return {statement + QStringLiteral(" AND ") + Condition(QStringLiteral("domains.domainName"), domainNameOnly),
                pattern};
    return {statement + QStringLiteral(" WHERE ") + Condition(QStringLiteral("domainName"), domainNameOnly), pattern};
}

} // namespace SearchFilter
