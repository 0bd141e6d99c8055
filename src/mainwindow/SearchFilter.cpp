#include "mainwindow/SearchFilter.h"

namespace SearchFilter {

namespace {

const QString kPlainGroupStatement =
    QStringLiteral("SELECT * from domains LEFT JOIN groupRelations ON domains.domainId = groupRelations.domainId JOIN "
                   "groups ON groupRelations.groupId=groups.groupID  WHERE groups.groupID =");

// The condition on a name column: its shown form holds the bound pattern.
QString Condition(const QString &column, bool domainNameOnly)
{
    return ShownNameExpression(column, domainNameOnly) + QStringLiteral(" LIKE ? ESCAPE '\\'");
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
    // As DomainTile::ShownText: the scheme in front goes, then the "www." in front.
    const QString withoutScheme =
        QStringLiteral("(CASE WHEN lower(substr(%1,1,7))='http://' THEN substr(%1,8) "
                       "WHEN lower(substr(%1,1,8))='https://' THEN substr(%1,9) ELSE %1 END)")
            .arg(column);
    return QStringLiteral("CASE WHEN lower(substr(%1,1,4))='www.' THEN substr(%1,5) ELSE %1 END").arg(withoutScheme);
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
