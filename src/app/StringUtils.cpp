/*
 * Both the SQL and the CSV forms rest on doubling the quote character; the SQL forms also drop NUL
 * characters, which the CSV forms keep.
 */
#include "app/StringUtils.h"

namespace StringUtils {

namespace {

QString doubled(const QString &text, QChar quote)
{
    QString result = text;
    result.replace(quote, QString(2, quote));
    return result;
}

QString withoutNul(QString text)
{
    text.remove(QChar(0));
    return text;
}

} // namespace

QString SQLify(const QString &text)
{
    return withoutNul(doubled(text, QChar('"')));
}

QString EscapeSingleQuotes(const QString &text)
{
    return withoutNul(doubled(text, QChar('\'')));
}

QString CSVify(const QString &text)
{
    return doubled(text, QChar('"'));
}

QString CSVCell(const QString &text, QChar separator)
{
    // With ";" as separator, a;b becomes "a;b" in quotes, while a,b stays bare.
    const bool plain = !text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
                       && !text.contains(QLatin1Char('\r'));
    return plain ? text : QLatin1Char('"') + CSVify(text) + QLatin1Char('"');
}

} // namespace StringUtils
