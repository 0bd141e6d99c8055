/*
 * Read marks which characters of the query are quoted, finds WHERE and the limit clause with that
 * mask, and cuts the text between them into pieces. Each piece goes to readExact, which matches it
 * against anchored patterns and checks the column's kind, and on failure to readLoosely, which
 * guesses the operator from the characters it finds. Pieces are taken from left to right, and the
 * first that neither can read stops the loop. The patterns must accept whatever SmartGroupQuery
 * writes, so a change to the spacing or operators there has to be matched here.
 */
#include "smartgroups/StoredQuery.h"

#include "app/StringFunctions.h"
#include "smartgroups/SmartGroupCriteria.h"
#include "smartgroups/SmartGroupQuery.h"

#include <QRegularExpression>
#include <QVector>

namespace StoredQuery {

namespace {

using SmartGroupCriteria::Kind;

const QString kWhere = QStringLiteral("WHERE");
// Where the conditions begin in a query without WHERE.
constexpr int kStartWithoutWhere = 4;

// For each character: whether it stands outside quoted text. Quote characters count as inside;
// a doubled quote inside a literal stays inside it.
QVector<bool> outsideQuotes(const QString &text)
{
    QVector<bool> outside(text.size(), true);
    // A null character means "outside"; otherwise this holds the quote that opened the text, so a
    // double quote within '...' does not close it.
    QChar open;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (open.isNull()) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                open = c;
                outside[i] = false;
            }
            continue;
        }
        outside[i] = false;
        if (c == open) {
            // A doubled quote is passed over as a pair. In 'x''y' the second and third quotes are
            // skipped together and only the last one closes. A quote that is never closed leaves
            // the rest of the text marked as inside.
            if (i + 1 < text.size() && text.at(i + 1) == open)
                outside[++i] = false;
            else
                open = QChar();
        }
    }
    return outside;
}

// The mask must have been made from this same text, since positions are shared. Only the first
// character of a match is checked against it, and a quoted match is passed by moving on one
// character.
int findOutside(const QString &text, const QVector<bool> &outside, const QString &needle, int from,
                Qt::CaseSensitivity cs)
{
    for (int at = text.indexOf(needle, from, cs); at >= 0; at = text.indexOf(needle, at + 1, cs))
        if (outside.at(at))
            return at;
    return -1;
}

// Yields one piece more than there are separators outside quotes, so at least one. Empty pieces
// are kept, and nothing is trimmed here.
QStringList splitOutside(const QString &text, const QString &separator)
{
    const QVector<bool> outside = outsideQuotes(text);
    QStringList pieces;
    int start = 0;
    for (int at = findOutside(text, outside, separator, 0, Qt::CaseSensitive); at >= 0;
         at = findOutside(text, outside, separator, at + separator.size(), Qt::CaseSensitive)) {
        pieces << text.mid(start, at - start);
        start = at + separator.size();
    }
    pieces << text.mid(start);
    return pieces;
}

QString unquoteIdentifier(const QString &column)
{
    // The length check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (column.size() >= 2 && column.startsWith(QLatin1Char('"')) && column.endsWith(QLatin1Char('"')))
        return column.mid(1, column.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return column;
}

QString unquoteLiteral(const QString &literal)
{
    // replace works in place, hence the copy. The caller passes the text between the outer quotes,
    // without them.
    return QString(literal).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// ---- The builder's forms -----------------------------------------------------------------------

const QString kColumn = QStringLiteral(R"(([A-Za-z_][A-Za-z0-9_]*|"(?:[^"]|"")+"))");

// The anchors make a pattern cover the whole piece, so a known condition followed by more text
// does not count as exact. Letter case is ignored for keywords and column names alike.
QRegularExpression form(const QString &pattern)
{
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption);
}

// Group 1 is the column, 2 the day count and 3 the column again; inTheLastForm numbers its groups
// the same way, so readExact can treat both alike. The static pattern is built once, on first use.
const QRegularExpression &inTheNextForm()
{
    static const QRegularExpression pattern = form(
        kColumn + QStringLiteral(R"(\s*<=\s*date\(\s*'now'\s*,\s*'\+([0-9]+) days'\s*\)\s*AND\s+)") + kColumn
        + QStringLiteral(R"(\s*>=\s*date\(\s*'now'\s*\))"));
    return pattern;
}

const QRegularExpression &inTheLastForm()
{
    static const QRegularExpression pattern = form(
        kColumn + QStringLiteral(R"(\s*>=\s*date\(\s*'now'\s*,\s*'-([0-9]+) days'\s*\)\s*AND\s+)") + kColumn
        + QStringLiteral(R"(\s*<=\s*date\(\s*'now'\s*\))"));
    return pattern;
}

// The operator is a single character, so ">= 5" does not match and is left to the loose reading.
const QRegularExpression &numberForm()
{
    static const QRegularExpression pattern = form(kColumn + QStringLiteral(R"(\s*([=<>])\s*([0-9]+))"));
    return pattern;
}

// The literal's body is made of characters other than quotes, or pairs of quotes. A single quote
// in the middle therefore fails the match instead of ending the value early.
const QRegularExpression &textForm()
{
    static const QRegularExpression pattern =
        form(kColumn + QStringLiteral(R"(\s*(=|!=|NOT\s+LIKE|LIKE)\s*'((?:[^']|'')*)')"));
    return pattern;
}

// The operator and value of a LIKE pattern as the builder writes it; false for a pattern no
// operator writes.
bool readLike(const QString &pattern, bool negated, int &operatorIndex, QString &value)
{
    const bool leading = pattern.startsWith(QLatin1Char('%'));
    const bool trailing = pattern.endsWith(QLatin1Char('%'));
    if (negated) {
        // At least one character must stand between the two percent signs, so NOT LIKE '%%' is
        // refused.
        if (pattern.size() < 3 || !leading || !trailing)
            return false;
        operatorIndex = SmartGroupCriteria::kDoesNotContain;
        value = pattern.mid(1, pattern.size() - 2);
        return true;
    }
    // This pattern has to be caught before the one-sided tests below, where "%%" would come out as
    // Ends With. Of the others, "%abc%" gives Contains, "%abc" Ends With and "abc%" Begins With,
    // each with the value abc; a lone "%" or a pattern without one at either end is refused.
    if (pattern == QStringLiteral("%%")) {
        // Begins With "%" and Ends With "%" both write it; Contains never does (it needs a value).
        operatorIndex = SmartGroupCriteria::kBeginsWith;
        value = QStringLiteral("%");
    } else if (leading && trailing && pattern.size() >= 3) {
        operatorIndex = SmartGroupCriteria::kContains;
        value = pattern.mid(1, pattern.size() - 2);
    } else if (leading && pattern.size() >= 2) {
        operatorIndex = SmartGroupCriteria::kEndsWith;
        value = pattern.mid(1);
    } else if (trailing && pattern.size() >= 2) {
        operatorIndex = SmartGroupCriteria::kBeginsWith;
        value = pattern.left(pattern.size() - 1);
    } else {
        return false;
    }
    return true;
}

bool readText(const QRegularExpressionMatch &match, Row &row)
{
    // The pattern allows any letter case and spacing, so "not   like" is brought to "NOT LIKE"
    // before it is compared.
    const QString op = match.captured(2).simplified().toUpper();
    const QString literal = unquoteLiteral(match.captured(3));
    if (op == QStringLiteral("LIKE") || op == QStringLiteral("NOT LIKE"))
        return readLike(literal, op != QStringLiteral("LIKE"), row.operatorIndex, row.value);
    if (literal.isEmpty())
        return false; // the builder writes no condition for an empty value
    row.operatorIndex = op == QStringLiteral("=") ? SmartGroupCriteria::kIsEqualTo : SmartGroupCriteria::kIsNotEqualTo;
    row.value = literal;
    return true;
}

// Reads a piece in one of the builder's forms; false when it has none of them, or a form that
// does not suit its column's kind.
bool readExact(const QString &piece, Row &row)
{
    // The builder's "in the next" form ends with a blank, which the anchored patterns would not
    // accept.
    const QString text = piece.trimmed();
    for (const auto *dateForm : {&inTheNextForm(), &inTheLastForm()}) {
        const QRegularExpressionMatch match = dateForm->match(text);
        if (!match.hasMatch())
            continue;
        row.column = unquoteIdentifier(match.captured(1));
        // Both ends of the range must name one column, since a row has room for just one. A range
        // over two columns is left to the loose reading.
        if (unquoteIdentifier(match.captured(3)).compare(row.column, Qt::CaseInsensitive) != 0
            || SmartGroupCriteria::KindOf(row.column) != Kind::Date)
            return false;
        // Each form function returns a reference to its own static object, so comparing addresses
        // tells which pattern matched.
        row.operatorIndex = dateForm == &inTheNextForm() ? SmartGroupCriteria::kIsInTheNext
                                                         : SmartGroupCriteria::kWasInTheLast;
        row.value = match.captured(2);
        return true;
    }
    if (const QRegularExpressionMatch match = numberForm().match(text); match.hasMatch()) {
        row.column = unquoteIdentifier(match.captured(1));
        // The column decides what an operator index means, so a bare number compared with a column
        // of another kind is not taken as exact.
        if (SmartGroupCriteria::KindOf(row.column) != Kind::Numeric)
            return false;
        const QString op = match.captured(2);
        row.operatorIndex = op == QStringLiteral(">")   ? SmartGroupCriteria::kIsGreaterThan
                            : op == QStringLiteral("<") ? SmartGroupCriteria::kIsLessThan
                                                        : SmartGroupCriteria::kNumberIsEqualTo;
        row.value = match.captured(3);
        return true;
    }
    if (const QRegularExpressionMatch match = textForm().match(text); match.hasMatch()) {
        row.column = unquoteIdentifier(match.captured(1));
        return SmartGroupCriteria::KindOf(row.column) == Kind::Text && readText(match, row);
    }
    return false;
}

// ---- Any other piece ---------------------------------------------------------------------------

// The value of a raw value that begins with a quote: without that quote and a closing one, each
// doubled quote standing for one and any other quote dropped.
QString quotedValue(const QString &raw)
{
    // The closing quote is removed only when it is the last character. 'O''Brien' gives O'Brien,
    // while 'a' x, with text after the literal, gives "a x" because the stray quote is dropped in
    // the loop.
    QString inner = raw.mid(1);
    if (inner.endsWith(QLatin1Char('\'')))
        inner.chop(1);
    QString value;
    for (int i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != QLatin1Char('\'')) {
            value += inner.at(i);
        } else if (i + 1 < inner.size() && inner.at(i + 1) == QLatin1Char('\'')) {
            value += QLatin1Char('\'');
            ++i;
        }
    }
    return value;
}

// The day count after the first `sign` at or after `from`, up to the next space; the digits that
// follow it when no space does. `fallback` when the piece has no such sign.
QString dayCount(const QString &piece, QChar sign, int from, const QString &fallback)
{
    // Starting at the comparison keeps a plus or minus sign in the column's name from being taken
    // for the count's. From "+7 days" the text up to the blank is 7; from "+30')" the digit loop
    // stops at the quote and gives 30.
    const int at = piece.indexOf(sign, from);
    if (at < 0)
        return fallback;
    const int space = piece.indexOf(QLatin1Char(' '), at + 1);
    if (space >= 0)
        return piece.mid(at + 1, space - at - 1);
    int end = at + 1;
    while (end < piece.size() && piece.at(end) >= QLatin1Char('0') && piece.at(end) <= QLatin1Char('9'))
        ++end;
    return piece.mid(at + 1, end - at - 1);
}

// Reads a piece by its operator characters; false when it gives no value.
bool readLoosely(const QString &piece, Row &row)
{
    // The result is used as a position counted from one, so the column is what stands before it;
    // zero or less leaves the column empty.
    const int separator = StringFunctions::FindEither(piece, QStringLiteral(" "), QStringLiteral("="), 1);
    row.column = unquoteIdentifier(separator > 0 ? piece.left(separator - 1) : QString());

    QString raw;
    // For a date condition this starts at 'now', so the value read from it is of no use until
    // dayCount replaces it below.
    if (piece.contains(QLatin1Char('\''))) {
        raw = piece.mid(piece.indexOf(QLatin1Char('\'')));
    } else {
        const int at = StringFunctions::FindAnyCharacter(piece, QStringLiteral(">=<!"), separator > 0 ? separator : 1);
        if (at < 0)
            return false;
        raw = piece.mid(at).trimmed();
    }
    if (raw.isEmpty())
        return false;
    QString value = raw.startsWith(QLatin1Char('\'')) ? quotedValue(raw) : raw;

    // The first "= " is decisive, and the character before it tells !=, <= and >= from a plain
    // equals sign. For C <= date('now', '+7 days') that is "<", which gives index 0 and the day
    // count 7. In a range with two comparisons the first one therefore sets the direction.
    const int equals = piece.indexOf(QStringLiteral("= "));
    const QChar before = equals > 0 ? piece.at(equals - 1) : QChar();
    if (equals >= 0 && before == QLatin1Char('!')) {
        row.operatorIndex = 1;
    } else if (equals >= 0 && before == QLatin1Char('<')) {
        row.operatorIndex = 0;
        value = dayCount(piece, QLatin1Char('+'), equals, value);
    } else if (equals >= 0 && before == QLatin1Char('>')) {
        row.operatorIndex = 1;
        value = dayCount(piece, QLatin1Char('-'), equals, value);
    } else if (equals >= 0) {
        row.operatorIndex = 0;
    } else if (piece.contains(QStringLiteral(" NOT LIKE '%"), Qt::CaseInsensitive)) {
        row.operatorIndex = 3;
    } else if (value.startsWith(QLatin1Char('%')) && value.endsWith(QLatin1Char('%'))) {
        row.operatorIndex = 2;
    } else if (value.startsWith(QLatin1Char('%'))) {
        row.operatorIndex = 5;
    } else if (value.endsWith(QLatin1Char('%'))) {
        row.operatorIndex = 4;
    } else if (piece.contains(QLatin1Char('>'))) {
        row.operatorIndex = 1;
    } else {
        row.operatorIndex = 2;
    }
    // The signs are removed only now because the tests above depend on them. Those within the
    // value go as well, so "a%b%" becomes "ab".
    row.value = value.remove(QLatin1Char('%'));
    row.exact = false;
    row.piece = piece;
    return true;
}

} // namespace

int FindOutsideQuotes(const QString &text, const QString &needle, int from, Qt::CaseSensitivity cs)
{
    // The mask is rebuilt over the whole text on each call; for repeated searches in one text,
    // make it once and use findOutside.
    return findOutside(text, outsideQuotes(text), needle, from, cs);
}

Reading Read(const QString &sql)
{
    Reading reading;

    // One mask serves the searches for WHERE and the limit, as both look in sql itself. The
    // conditions are a trimmed copy with other positions, so later searches make their own.
    const QVector<bool> outside = outsideQuotes(sql);
    const int where = findOutside(sql, outside, kWhere, 0, Qt::CaseInsensitive);
    const int begin = where >= 0 ? where + kWhere.size() : kStartWithoutWhere;
    // Starting after WHERE keeps the clause from being found before the conditions; without a
    // clause, the length -1 below takes everything to the end.
    const int limit = findOutside(sql, outside, SmartGroupQuery::kLimit, begin, Qt::CaseInsensitive);
    const QString conditions = sql.mid(begin, limit >= 0 ? limit - begin : -1).trimmed();

    if (limit >= 0) {
        const QString clause = sql.mid(limit + SmartGroupQuery::kLimit.size()).trimmed();
        // Takes the same digits as the builder's own limit check. A clause such as "LIMIT 10
        // OFFSET 5" fails it and is kept whole as unread.
        static const QRegularExpression plainLimit(QStringLiteral("^[0-9]{1,%1}$").arg(SmartGroupQuery::kLimitDigits));
        if (plainLimit.match(clause).hasMatch())
            reading.limit = clause;
        else
            reading.unread << sql.mid(limit).trimmed();
    }

    QString conjunction;
    // OR is looked for first because AND binds tighter in SQL: cutting "a OR b AND c" at OR keeps
    // "b AND c" together as one piece.
    if (FindOutsideQuotes(conditions, SmartGroupQuery::kAny, 0, Qt::CaseSensitive) >= 0) {
        conjunction = SmartGroupQuery::kAny;
        reading.join = Join::Any;
    } else if (FindOutsideQuotes(conditions, SmartGroupQuery::kAll, 0, Qt::CaseSensitive) >= 0) {
        conjunction = SmartGroupQuery::kAll;
        reading.join = Join::All;
    }

    // Without a conjunction the whole text is the only piece, even when it is empty.
    const QStringList pieces = conjunction.isEmpty() ? QStringList{conditions} : splitOutside(conditions, conjunction);
    for (int k = 0; k < pieces.size(); ++k) {
        if (Row row; readExact(pieces.at(k), row)) {
            reading.rows << row;
            continue;
        }
        // A fresh Row is needed here, as a failed readExact may already have set the column in its
        // own.
        if (Row row; readLoosely(pieces.at(k), row)) {
            reading.rows << row;
            continue;
        }
        // What cannot be read ends the reading; the rest is handed back as it stands.
        const QString rest = pieces.mid(k).join(conjunction).trimmed();
        // The limit clause may already be in the list, so the conditions go in front to keep the
        // stored order. With pieces a, b and c joined by OR and b unreadable, the rows hold a and
        // this adds "b OR c". Empty conditions also end up here and add nothing.
        if (!rest.isEmpty())
            reading.unread.prepend(rest);
        break;
    }
    return reading;
}

} // namespace StoredQuery
