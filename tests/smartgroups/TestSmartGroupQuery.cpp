// The smart group's vocabulary, the query the sheet writes and the reading of a stored query back
// into rows: the text of the query is the stored format, so most cases compare exact texts.

#include "smartgroups/SmartGroupCriteria.h"
#include "smartgroups/SmartGroupQuery.h"
#include "smartgroups/StoredQuery.h"

#include "FakePresenter.h"
#include "app/MGlobals.h"
#include "database/DBGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

using SmartGroupCriteria::Kind;
using SmartGroupQuery::Criterion;

// The metatype declarations stand at global scope ahead of the class because addColumn and QFETCH
// pass each value by its metatype; a new column of a custom type needs its own line here.
Q_DECLARE_METATYPE(Criterion)
Q_DECLARE_METATYPE(QList<Criterion>)
Q_DECLARE_METATYPE(SmartGroupQuery::Result::Error)
Q_DECLARE_METATYPE(Kind)

namespace {

// The operator is an index into the list of the row's kind. For text: 0 equal, 1 not equal, 2
// contains, 3 does not contain, 4 begins with, 5 ends with.
Criterion text(const QString &column, int op, const QString &value)
{
    return {column, Kind::Text, op, value};
}

// For numbers the indexes mean 0 equal, 1 greater, 2 less. The value stays a string so that a case
// can hand over signs, letters or too many digits.
Criterion number(const QString &column, int op, const QString &value)
{
    return {column, Kind::Numeric, op, value};
}

// For dates index 0 is "in the next" and 1 "was in the last"; the value is a count of days, not a
// date.
Criterion date(const QString &column, int op, const QString &value)
{
    return {column, Kind::Date, op, value};
}

// Rows as "column|operator|value", with "|loose" for a row not read exactly, so a failure shows
// what differs.
QStringList describe(const QList<StoredQuery::Row> &rows)
{
    // The "|loose" ending makes one text comparison check the exact flag too: a row with the right
    // column, operator and value still differs if it was marked as not read exactly.
    QStringList lines;
    for (const StoredQuery::Row &row : rows)
        lines << row.column + QLatin1Char('|') + QString::number(row.operatorIndex) + QLatin1Char('|') + row.value
                     + (row.exact ? QString() : QStringLiteral("|loose"));
    return lines;
}

// A criterion has no exact flag, so these lines match those of a reading only when each of its
// rows was exact.
QStringList describe(const QList<Criterion> &rows)
{
    QStringList lines;
    for (const Criterion &row : rows)
        lines << row.column + QLatin1Char('|') + QString::number(row.operatorIndex) + QLatin1Char('|') + row.value;
    return lines;
}

// The rows a reading gives, as the builder takes them.
QList<Criterion> asCriteria(const QList<StoredQuery::Row> &rows)
{
    // A read row carries no kind, so the kind comes from the column. An operator index taken from
    // another kind's list thus changes meaning: "domainName  > 5" reads as index 1, which for a
    // text column writes "!=".
    QList<Criterion> criteria;
    for (const StoredQuery::Row &row : rows)
        criteria.append({row.column, SmartGroupCriteria::KindOf(row.column), row.operatorIndex, row.value});
    return criteria;
}

// Only custom fields are looked up in this list: ckcustomfield7 is refused because it is missing
// here, while built-in columns such as Expiring or ip are written although they are missing too.
const QStringList kLibraryColumns{QStringLiteral("domainName"), QStringLiteral("Owner"),
                                  QStringLiteral("ckcustomfield1"), QStringLiteral("ckcustomfield2")};

// Taken from the builder's own constant, so these cases do not notice a change of the opening
// words. The sheet's tests spell the words out and would.
const QString kStart = SmartGroupQuery::kQueryStart;

} // namespace

// Qt Test pairs each test with its rows by name: it calls x_data() and then x() once for each row,
// so the two must be renamed together. Two of the tests need a real library and make one in a
// temporary directory; the rest work on texts and lists alone.
class TestSmartGroupQuery : public QObject {
    Q_OBJECT

private slots:
    // ---- Criteria ----------------------------------------------------------------------------

    void catalogue_builtInEntriesEndWithASeparator()
    {
        // With no names, headings or library columns given, only the built-in entries are left: 24
        // criteria and 4 separators.
        const QList<SmartGroupCriteria::Entry> entries = SmartGroupCriteria::Catalogue({}, {}, {});
        QCOMPARE(entries.size(), 28);
        QList<int> separators;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).separator)
                separators << i;
        // The separators split the criteria into runs of ten, eight, three and three. The last one
        // closes the built-in part, so custom fields start at index 28. The sheet picks entries by
        // index in places, so the positions matter as well as the count.
        QCOMPARE(separators, (QList<int>{10, 19, 23, 27}));
        QCOMPARE(entries.at(0).text, QStringLiteral("Domain Name"));
        QCOMPARE(entries.at(0).column, QStringLiteral("domainName"));
        QCOMPARE(entries.at(2).column, QStringLiteral("HostingCompany"));
        QCOMPARE(entries.at(22).text, QStringLiteral("Expiration Date"));
        QCOMPARE(entries.at(26).column, QStringLiteral("ip"));
    }

    void catalogue_offersOnlyCustomFieldsTheLibraryHas()
    {
        // The shared headers are filled before they are copied below. Names and headings are
        // matched by position, so the three additions have to stand in the same order in both
        // lists.
        MGlobals::SetColumnHeaders();
        const QStringList dbNames = MGlobals::DBNames
                                    + QStringList{"ckcustomfield2", "CKCUSTOMFIELD1", "ckcustomfield9"};
        const QStringList headings = MGlobals::ColumnHeaders + QStringList{"Second", "First", "Gone"};
        const QList<SmartGroupCriteria::Entry> entries = SmartGroupCriteria::Catalogue(dbNames, headings, kLibraryColumns);
        // 28 built-in entries and two custom fields. The built-in names passed along add nothing,
        // and "Gone" is left out because ckcustomfield9 is not among the library's columns. The
        // order follows the names given, so "Second" comes before "First".
        QCOMPARE(entries.size(), 30);
        QCOMPARE(entries.at(28).text, QStringLiteral("Second"));
        QCOMPARE(entries.at(28).column, QStringLiteral("ckcustomfield2"));
        // The prefix counts in any letter case.
        QCOMPARE(entries.at(29).text, QStringLiteral("First"));
    }

    void kind_followsTheColumnAlone_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("expiry date") << "Expiring" << Kind::Date;
        QTest::newRow("letter case ignored") << "BLOGLASTUPDATE" << Kind::Date;
        QTest::newRow("page rank") << "currentPageRank" << Kind::Numeric;
        QTest::newRow("feed reach") << "fb_reach" << Kind::Numeric;
        QTest::newRow("domain name") << "domainName" << Kind::Text;
        // A separator has an empty column, and code can select one in the popup, so even this
        // needs a kind.
        QTest::newRow("separator") << "" << Kind::Text;
        QTest::newRow("custom field") << "ckcustomfield3" << Kind::Text;
    }
    void kind_followsTheColumnAlone()
    {
        QFETCH(QString, column);
        QFETCH(Kind, kind);
        QCOMPARE(SmartGroupCriteria::KindOf(column), kind);
        // The number of operators identifies the kind, 6 for text, 3 for numbers and 2 for dates.
        // A third date operator would make two kinds alike and fail here.
        QCOMPARE(SmartGroupCriteria::KindOfOperatorCount(SmartGroupCriteria::OperatorCount(kind)), kind);
    }

    // ---- Building ----------------------------------------------------------------------------

    void build_writesTheStoredForm_data()
    {
        QTest::addColumn<QList<Criterion>>("rows");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("sql");
        // One date row writes two bounds. Their inner AND follows the bracket with no space before
        // it, which keeps it apart from the " AND " between rows when the query is read back. The
        // space at the end is part of the stored text as well.
        QTest::newRow("in the next, as the Expiring group")
            << QList<Criterion>{date("Expiring", 0, "60")} << false
            << kStart + "Expiring <= date( 'now', '+60 days' )AND Expiring>= date('now') ";
        QTest::newRow("two numbers under all, as Top Performing")
            << QList<Criterion>{number("totalLinks", 1, "5000"), number("currentPageRank", 1, "5")} << true
            << kStart + "totalLinks  > 5000 AND currentPageRank  > 5";
        QTest::newRow("contains and a number, as Popular Blogs")
            << QList<Criterion>{text("pageTitle", 2, "blog"), number("totalLinks", 1, "10000")} << true
            << kStart + "pageTitle  LIKE '%blog%' AND totalLinks  > 10000";
        QTest::newRow("contains") << QList<Criterion>{text("domainName", 2, "shop")} << false
                                  << kStart + "domainName  LIKE '%shop%'";
        QTest::newRow("every text operator")
            << QList<Criterion>{text("Owner", 0, "a"), text("Owner", 1, "b"), text("Owner", 3, "c"),
                                text("Owner", 4, "d"), text("Owner", 5, "e")}
            << false
            << kStart + "Owner  = 'a' OR Owner  != 'b' OR Owner  NOT LIKE '%c%' OR Owner  LIKE 'd%' OR Owner  LIKE '%e'";
        QTest::newRow("number equal and less") << QList<Criterion>{number("blogRank", 0, "3"), number("fb_hits", 2, "9")}
                                               << false << kStart + "blogRank  = 3 OR fb_hits  < 9";
        // The first space ends the date condition, the second belongs to the " AND " that joins
        // the rows. "Was in the last" has no space at its end and so gives only one.
        QTest::newRow("in the next before another row: two spaces before AND")
            << QList<Criterion>{date("Created", 0, "30"), text("ip", 0, "1.2.3.4")} << true
            << kStart + "Created <= date( 'now', '+30 days' )AND Created>= date('now')  AND ip  = '1.2.3.4'";
        QTest::newRow("was in the last ends the query")
            << QList<Criterion>{text("notes", 2, "x"), date("blogLastUpdate", 1, "7")} << false
            << kStart + "notes  LIKE '%x%' OR blogLastUpdate >= date( 'now', '-7 days' )AND blogLastUpdate<= date('now')";
        // The day count is written as a number, not copied as typed: "007" comes out as 7.
        QTest::newRow("day count loses its leading zeros")
            << QList<Criterion>{date("Expiring", 1, "007")} << false
            << kStart + "Expiring >= date( 'now', '-7 days' )AND Expiring<= date('now')";
        // The conjunction is set only between rows that are written, so empty rows before and
        // after "Owner" leave no stray AND.
        QTest::newRow("empty rows write nothing, not even a conjunction")
            << QList<Criterion>{text("domainName", 0, ""), text("Owner", 0, "me"), number("totalTags", 0, "")} << true
            << kStart + "Owner  = 'me'";
        QTest::newRow("a value of spaces is a value") << QList<Criterion>{text("Owner", 0, "  ")} << false
                                                      << kStart + "Owner  = '  '";
        QTest::newRow("quotes doubled") << QList<Criterion>{text("Owner", 0, "it's")} << false
                                        << kStart + "Owner  = 'it''s'";
        // The value's own % and _ are not escaped, so they act as wildcards within the pattern
        // when the query runs.
        QTest::newRow("wildcards written as they are") << QList<Criterion>{text("Owner", 2, "5%_")} << false
                                                       << kStart + "Owner  LIKE '%5%_%'";
        QTest::newRow("custom field as a quoted name") << QList<Criterion>{text("ckcustomfield2", 0, "x")} << false
                                                       << kStart + "\"ckcustomfield2\"  = 'x'";
    }
    void build_writesTheStoredForm()
    {
        QFETCH(QList<Criterion>, rows);
        QFETCH(bool, all);
        QFETCH(QString, sql);
        const SmartGroupQuery::Result result = SmartGroupQuery::Build(rows, all, kLibraryColumns);
        QCOMPARE(result.error, SmartGroupQuery::Result::Error::None);
        QCOMPARE(result.sql, sql);
    }

    void build_oneRowReadsTheSameUnderAnyAndAll()
    {
        // The conjunction stands between rows, so a single row leaves no trace of the choice. That
        // is why such a query reads back as Join::None.
        const QList<Criterion> rows{number("totalLinks", 1, "5")};
        QCOMPARE(SmartGroupQuery::Build(rows, true, {}).sql, SmartGroupQuery::Build(rows, false, {}).sql);
    }

    void build_refusesWhatItCannotWrite_data()
    {
        using Error = SmartGroupQuery::Result::Error;
        QTest::addColumn<QList<Criterion>>("rows");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<SmartGroupQuery::Result::Error>("error");
        QTest::addColumn<int>("row");
        // A QString column cannot hold "no limit given", so this marker stands for it. It has to
        // differ from the empty text, which is a limit that was given and is refused.
        const QString none = QStringLiteral("<none>");
        // A row of -1 means that the refusal concerns the whole request; otherwise it is the
        // zero-based position in the list passed in.
        QTest::newRow("no value at all") << QList<Criterion>{text("Owner", 0, ""), number("totalLinks", 1, "")} << none
                                         << Error::NoCondition << -1;
        // NULs go before the test for an empty value. Checked the other way round, these rows
        // would count as filled and write conditions with nothing in them.
        QTest::newRow("values of NULs only, which are dropped")
            << QList<Criterion>{text("Owner", 2, QString(2, QChar(0))), number("totalLinks", 1, QString(1, QChar(0)))}
            << none << Error::NoCondition << -1;
        QTest::newRow("letters in a number")
            << QList<Criterion>{text("Owner", 0, "x"), number("totalLinks", 1, "5 OR 1=1")} << none
            << Error::NotANumber << 1;
        QTest::newRow("a sign") << QList<Criterion>{number("totalLinks", 1, "-5")} << none << Error::NotANumber << 0;
        QTest::newRow("spaces") << QList<Criterion>{number("totalLinks", 1, " 5")} << none << Error::NotANumber << 0;
        // Unicode counts these two characters as decimal digits, so a check by QChar::isDigit
        // would let them through. Only 0 to 9 are accepted.
        QTest::newRow("digits of another script") << QList<Criterion>{number("totalLinks", 1, "\u0661\u0662")} << none
                                                  << Error::NotANumber << 0;
        // Seventeen nines would still fit a signed 64-bit integer, so it is the number of digits
        // that is refused, not an overflow.
        QTest::newRow("seventeen digits") << QList<Criterion>{number("totalLinks", 1, QString(17, '9'))} << none
                                          << Error::NotANumber << 0;
        QTest::newRow("twelve digit day count") << QList<Criterion>{date("Expiring", 0, QString(12, '1'))} << none
                                                << Error::NotANumber << 0;
        // The count is written inside a quoted date modifier such as '+60 days', where a quote
        // would end the string early. Holding it to digits rules that out.
        QTest::newRow("day count with a quote") << QList<Criterion>{date("Expiring", 0, "1' days')--")} << none
                                                << Error::NotANumber << 0;
        QTest::newRow("custom field the library lacks") << QList<Criterion>{text("ckcustomfield7", 0, "x")} << none
                                                        << Error::UnknownColumn << 0;
        // Built-in column names go into the query without quotes, so a name has to be a known
        // criterion before it is written.
        QTest::newRow("a column that is no criterion") << QList<Criterion>{text("1=1 OR domainName", 0, "x")} << none
                                                       << Error::UnknownColumn << 0;
        QTest::newRow("limit not a number") << QList<Criterion>{text("Owner", 0, "x")} << "5; DELETE" << Error::BadLimit
                                            << -1;
        QTest::newRow("limit left empty") << QList<Criterion>{text("Owner", 0, "x")} << "" << Error::BadLimit << -1;
    }
    void build_refusesWhatItCannotWrite()
    {
        QFETCH(QList<Criterion>, rows);
        QFETCH(QString, limit);
        QFETCH(SmartGroupQuery::Result::Error, error);
        QFETCH(int, row);
        // The marker becomes an absent limit; every other text, the empty one included, is passed
        // on as a limit.
        const std::optional<QString> cap = limit == QLatin1String("<none>") ? std::nullopt : std::optional(limit);
        const SmartGroupQuery::Result result = SmartGroupQuery::Build(rows, true, kLibraryColumns, cap);
        QCOMPARE(result.error, error);
        QCOMPARE(result.row, row);
        // A refusal gives no partial query, even where earlier rows were good, as in the case with
        // "Owner" ahead of the bad number.
        QVERIFY(result.sql.isEmpty());
    }

    // ---- Reading -----------------------------------------------------------------------------

    void read_storedQueries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("join");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("unread");
        // The join travels as an int, since no metatype is declared for Join above.
        const int none = int(StoredQuery::Join::None);
        const int any = int(StoredQuery::Join::Any);
        const int all = int(StoredQuery::Join::All);
        QTest::newRow("Up And Comers") << kStart + "currentPageRank  < 4 AND totalLinks  > 15000" << all
                                       << QStringList{"currentPageRank|2|4", "totalLinks|1|15000"} << QStringList{};
        // The two bounds come back as one row, and with one row there is no join, although the
        // text contains AND.
        QTest::newRow("Expiring: )AND is no conjunction")
            << kStart + "Expiring <= date( 'now', '+60 days' )AND Expiring>= date('now') " << none
            << QStringList{"Expiring|0|60"} << QStringList{};
        QTest::newRow("Popular Forums") << kStart + "pageTitle  LIKE '%forum%' AND totalLinks  > 10000" << all
                                        << QStringList{"pageTitle|2|forum", "totalLinks|1|10000"} << QStringList{};
        QTest::newRow("was in the last")
            << kStart + "Created >= date( 'now', '-14 days' )AND Created<= date('now') OR Owner  = 'x'" << any
            << QStringList{"Created|1|14", "Owner|0|x"} << QStringList{};
        // The row keeps the column as it was stored, in small letters, while the two halves of the
        // condition are matched without regard to letter case.
        QTest::newRow("column in other letter case") << kStart + "expiring <= date( 'now', '+5 days' )AND EXPIRING>= date('now') "
                                                     << none << QStringList{"expiring|0|5"} << QStringList{};
        QTest::newRow("doubled quote") << kStart + "Owner  = 'it''s'" << none << QStringList{"Owner|0|it's"}
                                       << QStringList{};
        // Wildcards are taken off only from a LIKE pattern; after "=" the percent sign belongs to
        // the value.
        QTest::newRow("a % of the value stays") << kStart + "Owner  = '50%'" << none << QStringList{"Owner|0|50%"}
                                                << QStringList{};
        // The operator is the one in front of the value. Searching the whole piece for "= " would
        // cut it in the middle of the quoted text.
        QTest::newRow("= inside a contained value") << kStart + "notes  LIKE '%a= b%'" << none
                                                    << QStringList{"notes|2|a= b"} << QStringList{};
        QTest::newRow("quoted custom field") << kStart + "\"ckcustomfield1\"  != 'x'" << none
                                             << QStringList{"ckcustomfield1|1|x"} << QStringList{};
        QTest::newRow("LIMIT is not part of the last value")
            << kStart + "Owner  = 'a' OR Owner  = 'b' LIMIT 20" << any << QStringList{"Owner|0|a", "Owner|0|b"}
            << QStringList{};
        // Only a plain LIMIT with a number is taken as the limit. From any other clause the row
        // before it is still read, and the clause is kept word for word as unread.
        QTest::newRow("a limit clause of another form stays unread")
            << kStart + "Owner  = 'a' LIMIT 5 OFFSET 2" << none << QStringList{"Owner|0|a"}
            << QStringList{"LIMIT 5 OFFSET 2"};
        // Other forms: the operator characters decide, and the row is marked.
        QTest::newRow("or in small letters is one piece")
            << kStart + "Owner  = 'a' or Owner  = 'b'" << none << QStringList{"Owner|0|a or Owner  = b|loose"}
            << QStringList{};
        // The sheet has one Any/All choice for all rows and cannot show a mix. OR wins, and the
        // AND stays inside the first row's value, which marks the row as loose.
        QTest::newRow("OR and AND: cut at OR only")
            << kStart + "totalTags  > 1 AND totalLinks  > 2 OR blogRank  < 3" << any
            << QStringList{"totalTags|1|1 AND totalLinks  > 2|loose", "blogRank|2|3"} << QStringList{};
        // The row is marked because writing it again would give LIKE '%abc%', which finds more
        // than the stored query did.
        QTest::newRow("LIKE without a wildcard reads as Contains") << kStart + "Owner LIKE 'abc'" << none
                                                                   << QStringList{"Owner|2|abc|loose"} << QStringList{};
        QTest::newRow("a date without its second half")
            << kStart + "Expiring <= date('now', '+30 days')" << none << QStringList{"Expiring|0|30|loose"}
            << QStringList{};
        // Index 1 is "greater than" among the number operators but "not equal" among those for
        // text, so the mark warns that the row shown does not mean what is stored.
        QTest::newRow("a number operator on a text column")
            << kStart + "domainName  > 5" << none << QStringList{"domainName|1|5|loose"} << QStringList{};
        // Everything from the failing piece on is unread, including "totalLinks  > 5", which could
        // be read by itself. The join was found before that and stays All.
        QTest::newRow("a piece without an operator ends the reading")
            << kStart + "Owner  = 'a' AND domainName AND totalLinks  > 5" << all << QStringList{"Owner|0|a"}
            << QStringList{"domainName AND totalLinks  > 5"};
    }
    void read_storedQueries()
    {
        QFETCH(QString, sql);
        QFETCH(int, join);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, unread);
        const StoredQuery::Reading reading = StoredQuery::Read(sql);
        QCOMPARE(int(reading.join), join);
        QCOMPARE(describe(reading.rows), rows);
        QCOMPARE(reading.unread, unread);
    }

    void read_limitComesBackWithTheRows()
    {
        // The value contains a LIMIT of its own. Only the one outside the quotes may come back as
        // the limit: 25, not 3.
        const QString sql = SmartGroupQuery::Build({text("Owner", 0, "x LIMIT 3")}, false, {}, QStringLiteral("25")).sql;
        QCOMPARE(sql, kStart + "Owner  = 'x LIMIT 3' LIMIT 25");
        const StoredQuery::Reading reading = StoredQuery::Read(sql);
        QCOMPARE(describe(reading.rows), QStringList{"Owner|0|x LIMIT 3"});
        QCOMPARE(reading.limit, std::optional<QString>(QStringLiteral("25")));
    }

    // The smart groups of a new library are read back exactly and written again unchanged.
    void read_defaultGroupsOfANewLibrary()
    {
        // The directory is declared first and so outlives the presenter; the library in it is let
        // go by the reset below, before the directory is removed.
        QTemporaryDir dir;
        FakePresenter quiet;
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(dir.path()));
        RecordSetRef groups = DBGlobals::MyDB->SQLSelect(QStringLiteral("SELECT groupName, groupSql FROM groups"));
        QStringList read;
        for (; groups && !groups->AtEnd(); groups->MoveNext()) {
            // IdxField counts from 1, so 2 is groupSql and 1 the name. Plain groups have no query
            // and are skipped.
            const QString sql = groups->IdxField(2);
            if (sql.isEmpty())
                continue;
            const StoredQuery::Reading reading = StoredQuery::Read(sql);
            QVERIFY2(reading.unread.isEmpty(), qPrintable(sql));
            for (const StoredQuery::Row &row : reading.rows)
                QVERIFY2(row.exact, qPrintable(sql));
            // A reading without a join is passed as "any", which is harmless because a single row
            // writes no conjunction.
            const SmartGroupQuery::Result again =
                SmartGroupQuery::Build(asCriteria(reading.rows), reading.join == StoredQuery::Join::All, {});
            QCOMPARE(again.sql, sql);
            read << groups->IdxField(1) + QLatin1String(": ") + describe(reading.rows).join(QLatin1String(", "));
        }
        DBGlobals::MyDB.reset();
        QCOMPARE(read, (QStringList{"Expiring: Expiring|0|60",
                                    "Top Performing: totalLinks|1|5000, currentPageRank|1|5",
                                    "Popular Blogs: pageTitle|2|blog, totalLinks|1|10000",
                                    "Popular Forums: pageTitle|2|forum, totalLinks|1|10000",
                                    "High PageRank Sites: currentPageRank|1|6",
                                    "Up And Comers: currentPageRank|2|4, totalLinks|1|15000"}));
    }

    // ---- Round trips -------------------------------------------------------------------------

    void roundTrip_everyCriterionAndOperator_data()
    {
        QTest::addColumn<Criterion>("row");
        // The cases come from the catalogue itself, so a criterion or operator added later is
        // covered without a change here. Numbers and dates take "42" because the builder refuses
        // anything but digits for them.
        for (const SmartGroupCriteria::Entry &entry : SmartGroupCriteria::Catalogue({}, {}, {})) {
            if (entry.separator)
                continue;
            const Kind kind = SmartGroupCriteria::KindOf(entry.column);
            const QString value = kind == Kind::Text ? QStringLiteral("shop") : QStringLiteral("42");
            for (int op = 0; op < SmartGroupCriteria::OperatorCount(kind); ++op)
                QTest::addRow("%s %d", qPrintable(entry.column), op) << Criterion{entry.column, kind, op, value};
        }
        QTest::newRow("custom field") << text("ckcustomfield1", 4, "shop");
    }
    void roundTrip_everyCriterionAndOperator()
    {
        QFETCH(Criterion, row);
        // The row is used twice so that it is read once with a conjunction after it and once at
        // the end of the query.
        const QString sql = SmartGroupQuery::Build({row, row}, true, kLibraryColumns).sql;
        const StoredQuery::Reading reading = StoredQuery::Read(sql);
        QCOMPARE(describe(reading.rows), describe(QList<Criterion>{row, row}));
        // The first comparison gives a readable difference; this one also checks that the kind
        // derived from the column is the one the row started with.
        QCOMPARE(asCriteria(reading.rows), (QList<Criterion>{row, row}));
        QCOMPARE(reading.join, StoredQuery::Join::All);
    }

    void roundTrip_hostileValues_data()
    {
        // Each value holds something the reader looks for, such as a quote, a conjunction, a
        // keyword, an operator or a wildcard, or characters that may be lost on the way.
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "it's";
        QTest::newRow("quoted OR") << "a' OR '1'='1";
        QTest::newRow("OR") << " OR ";
        QTest::newRow("AND") << "x AND y";
        QTest::newRow("LIMIT") << " LIMIT 5";
        QTest::newRow("WHERE") << "WHERE x";
        QTest::newRow("equals and space") << "a= b";
        QTest::newRow("percent inside") << "50%off";
        QTest::newRow("percent alone") << "%";
        QTest::newRow("percent both ends") << "%x%";
        QTest::newRow("underscore") << "a_b";
        QTest::newRow("trailing backslash") << "path\\";
        QTest::newRow("not ASCII") << QString::fromUtf8("naïve café 日本 ✓");
        QTest::newRow("statement") << "x'); DROP TABLE domains; --";
        QTest::newRow("double quotes") << "\"name\"";
        QTest::newRow("outer spaces") << "  padded  ";
        QTest::newRow("line end") << "two\nlines";
    }
    // Every text operator with the value, twice under each conjunction: the rows come back as they
    // were, and the query written again is the same text. Only where the value's own "%" meets the
    // pattern's does a LIKE pattern belong to two operators alike; it then reads as the one that
    // writes it the same.
    void roundTrip_hostileValues()
    {
        QFETCH(QString, value);
        for (const bool all : {false, true}) {
            for (int op = 0; op < SmartGroupCriteria::OperatorCount(Kind::Text); ++op) {
                // Two rows put the value both before a conjunction and at the end, and behind a
                // plain column name as well as a quoted one.
                const QList<Criterion> rows{text("Owner", op, value), text("ckcustomfield1", op, value)};
                const QString sql = SmartGroupQuery::Build(rows, all, kLibraryColumns).sql;
                const StoredQuery::Reading reading = StoredQuery::Read(sql);
                QVERIFY2(reading.unread.isEmpty(), qPrintable(sql));
                QCOMPARE(SmartGroupQuery::Build(asCriteria(reading.rows), all, kLibraryColumns).sql, sql);
                // For "%x%", "begins with" writes '%x%%', the very text that "contains" writes for
                // "x%". The rows may differ then, but the query written again may not.
                const bool shared = (op == SmartGroupCriteria::kBeginsWith && value.startsWith(QLatin1Char('%')))
                                    || (op == SmartGroupCriteria::kEndsWith && value.endsWith(QLatin1Char('%')));
                if (!shared)
                    QCOMPARE(describe(reading.rows), describe(rows));
                for (const StoredQuery::Row &row : reading.rows)
                    QVERIFY(row.exact);
            }
        }
    }

    void roundTrip_nulIsDroppedFromTheValue()
    {
        // The second row holds nothing but NULs and disappears completely, so no conjunction
        // follows the first.
        const QString sql = SmartGroupQuery::Build({text("Owner", 0, QStringLiteral("a") + QChar(0) + "b"),
                                                    text("domainName", 2, QString(3, QChar(0)))},
                                                   false, {})
                                .sql;
        QCOMPARE(sql, kStart + "Owner  = 'ab'");
        QCOMPARE(describe(StoredQuery::Read(sql).rows), QStringList{"Owner|0|ab"});
    }

    // Run through the library's read-only guard, each query is one statement that reads, and it
    // finds exactly the domain whose owner is the hostile value.
    void hostileValues_selectExactlyTheirDomain()
    {
        QTemporaryDir dir;
        FakePresenter quiet;
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(dir.path()));
        // The owners differ from one another, since their position in this list also numbers their
        // domains, d0.com to d6.com.
        const QStringList owners{"it's", "a' OR '1'='1", " OR ", "path\\", QString::fromUtf8("日本"), "x'); DROP TABLE domains; --",
                                 "plain"};
        // The owners are bound as parameters, so they are stored as they are and do not depend on
        // the quoting under test.
        for (const QString &owner : owners)
            DBGlobals::MyDB->SQLExecute(QStringLiteral("INSERT INTO domains (domainName, Owner) VALUES (?, ?)"),
                                        {QStringLiteral("d%1.com").arg(owners.indexOf(owner)), owner});
        DBGlobals::MyDB->CommitDB();
        for (const QString &owner : owners) {
            for (const int op : {int(SmartGroupCriteria::kIsEqualTo), int(SmartGroupCriteria::kContains)}) {
                const QString sql = SmartGroupQuery::Build({text("Owner", op, owner)}, false, {}).sql;
                RecordSetRef rows = DBGlobals::MyDB->SQLSelectReadOnly(sql);
                QCOMPARE(DBGlobals::MyDB->LastErrorCode, 0);
                QStringList found;
                for (; rows && !rows->AtEnd(); rows->MoveNext())
                    found << rows->Field(QStringLiteral("Owner"));
                QStringList expected;
                // Equality finds one domain, but "contains" may find more: " OR " is also part of
                // "a' OR '1'='1", so two are expected. Letter case is ignored because SQLite's
                // LIKE ignores it for ASCII letters.
                for (const QString &other : owners)
                    if (op == SmartGroupCriteria::kIsEqualTo ? other == owner : other.contains(owner, Qt::CaseInsensitive))
                        expected << other;
                QCOMPARE(found, expected);
            }
        }
        // All seven domains are still there, so the DROP TABLE in one of the values was treated as
        // text.
        QCOMPARE(DBGlobals::MyDB->GetDomainCount(), int(owners.size()));
        DBGlobals::MyDB.reset();
    }

    void findOutsideQuotes_skipsQuotedText()
    {
        // The doubled quotes keep the string open up to position 18, so the first match is at 19.
        // The match within the double quotes is passed over as well, which makes the next one 29.
        const QString text = QStringLiteral("a = ' OR ''x'' OR ' OR \" OR \" OR b");
        QCOMPARE(StoredQuery::FindOutsideQuotes(text, QStringLiteral(" OR "), 0, Qt::CaseSensitive), 19);
        QCOMPARE(StoredQuery::FindOutsideQuotes(text, QStringLiteral(" OR "), 20, Qt::CaseSensitive), 29);
        QCOMPARE(StoredQuery::FindOutsideQuotes(text, QStringLiteral(" or "), 0, Qt::CaseSensitive), -1);
        // A quote that is never closed runs to the end of the text, so nothing after it counts as
        // outside.
        QCOMPARE(StoredQuery::FindOutsideQuotes(QStringLiteral("'open OR"), QStringLiteral(" OR"), 0, Qt::CaseSensitive), -1);
    }
};

QTEST_MAIN(TestSmartGroupQuery)
#include "TestSmartGroupQuery.moc"
