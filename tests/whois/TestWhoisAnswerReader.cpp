#include "whois/DomainQuery.h"
#include "whois/WhoisAnswerReader.h"

#include "FakePresenter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
const QString kRules = QStringLiteral(SITEMARQ_TEST_DATA "/rules");

WhoisAnswerReader read(const QString &answer, const QString &domain, const QString &folder = kRules)
{
    WhoisAnswerReader reader;
    reader.GetDetails(answer, domain, folder);
    return reader;
}
} // namespace

class TestWhoisAnswerReader : public QObject {
    Q_OBJECT
private slots:
    void formatDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");
        const QDate dec14(2026, 12, 14);
        QTest::newRow("day month-name year") << "14-Dec-2026" << "%d-%b-%Y" << dec14;
        QTest::newRow("iso") << "2026-12-14" << "%Y-%m-%d" << dec14;
        QTest::newRow("iso with time") << "2026-12-14T04:00:00Z" << "%Y-%m-%d" << dec14;
        QTest::newRow("weekday first") << "Mon Dec 14 2026" << "%a %b %d %Y" << dec14;
        QTest::newRow("double blanks folded") << "14  Dec  2026" << "%d %b %Y" << dec14;
        QTest::newRow("lower-case month") << "14-dec-2026" << "%d-%b-%Y" << dec14;
        QTest::newRow("foreign month name") << "14-Dez-2026" << "%d-%b-%Y" << QDate();
        QTest::newRow("no such day") << "31-Apr-2026" << "%d-%b-%Y" << QDate();
        QTest::newRow("month only means the 1st") << "Aug-1996" << "%b-%Y" << QDate(1996, 8, 1);
        QTest::newRow("compact") << "19990518" << "%Y%m%d" << QDate(1999, 5, 18);
        QTest::newRow("trailing percent") << "2026" << "%Y%" << QDate(2026, 1, 1);
    }
    void formatDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDate, date);
        QCOMPARE(WhoisAnswerReader::FormatDate(text, format), date);
    }

    void getMonth_ignoresCase()
    {
        QCOMPARE(WhoisAnswerReader::GetMonth(QStringLiteral("dec")), 12);
        QCOMPARE(WhoisAnswerReader::GetMonth(QStringLiteral("JAN")), 1);
        QCOMPARE(WhoisAnswerReader::GetMonth(QStringLiteral("Dez")), 0);
    }

    void tldFromURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tld");
        QTest::newRow("url") << "http://www.example.co.uk/a.b" << "uk";
        QTest::newRow("name") << "example.com" << "com";
        QTest::newRow("no point") << "localhost" << "localhost";
        QTest::newRow("trailing point") << "example." << "";
        QTest::newRow("empty") << "" << "";
    }
    void tldFromURL()
    {
        QFETCH(QString, text);
        QFETCH(QString, tld);
        QCOMPARE(WhoisAnswerReader::GetTLDFromURL(text), tld);
    }

    void markers_caseInsensitiveAndEndSoughtPastTheStart()
    {
        // A heading alone on its line yields the next line: the end is sought from the second
        // character after the start marker.
        const auto r = read(QStringLiteral("REGISTRAR:\nExample Registrar, Inc.\nreferral url:   \t \n"),
                            QStringLiteral("example.test"));
        QCOMPARE(r.Registrar, QStringLiteral("Example Registrar, Inc."));
        QCOMPARE(r.ReferralUrl, QString()); // only blanks between the markers
        QCOMPARE(r.Owner, QStringLiteral("REDACTED"));
    }

    void dates_formatAndPlainForms()
    {
        const auto r = read(QStringLiteral("Created: 14-dec-2026\nExpires: 2030-01-31T00:00:00Z\n"),
                            QStringLiteral("example.test"));
        QCOMPARE(r.CreationDate, QDate(2026, 12, 14));
        QCOMPARE(r.ExpiredDate, QDate(2030, 1, 31));
        const auto bad = read(QStringLiteral("Created: 31-Feb-2026\nExpires: never\n"), QStringLiteral("example.test"));
        QVERIFY(!bad.CreationDate.isValid());
        QVERIFY(!bad.ExpiredDate.isValid());
    }

    void nameServers_markerIsExactAndCollectedInOrder()
    {
        const auto r = read(QStringLiteral("Name Server: NS2.EXAMPLE.NET\nname server: ignored.net\n"
                                           "Name Server: ns1.example.net\r\nName Server:\n"),
                            QStringLiteral("example.test"));
        QCOMPARE(r.nameServers, (QStringList{"NS2.EXAMPLE.NET", "ns1.example.net"}));
    }

    void laterItemWins_evenWhenEmpty_andBlockModeNameServers()
    {
        const auto r = read(QStringLiteral("Registrar: First\nServers: a.example\n  b.example \n\tc.example\nEnd of list\nd.example\n"),
                            QStringLiteral("x.twice"));
        QCOMPARE(r.Registrar, QString());
        QCOMPARE(r.nameServers, (QStringList{"a.example", "b.example", "c.example"}));
    }

    void fileWithoutEndings_appliesToEveryName_andHiddenFilesAreSkipped()
    {
        const auto r = read(QStringLiteral("Holder: Ann\nRegistrar: X\n"), QStringLiteral("example.other"));
        QCOMPARE(r.Owner, QStringLiteral("Ann"));
        QCOMPARE(r.Registrar, QString());
        const auto t = read(QStringLiteral("Registrar: X\n"), QStringLiteral("example.test"));
        QCOMPARE(t.Registrar, QStringLiteral("X"));
    }

    void brokenRuleFile_isReportedAndEndsTheSearch()
    {
        FakePresenter presenter;
        const auto r = read(QStringLiteral("Registrar: X\n"), QStringLiteral("example.test"),
                            QStringLiteral(SITEMARQ_TEST_DATA "/broken"));
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(r.Registrar, QString()); // the good file after it is not read
    }

    void missingFolder_readsNothing()
    {
        const auto r = read(QStringLiteral("Registrar: X\n"), QStringLiteral("example.test"),
                            QStringLiteral("/nonexistent/tlds"));
        QCOMPARE(r.Registrar, QString());
    }

    void recordOfTheName_isReadNotAnEarlierOne()
    {
        const QString answer = QStringLiteral("   Server Name: EXAMPLE.COM.SPAM.NET\n   Registrar: WRONG\n\n"
                                              "   Domain Name: EXAMPLE.COM\n   Registrar: RIGHT\n");
        QVERIFY(WhoisAnswerReader::RecordOf(answer, QStringLiteral("example.com")).startsWith(QStringLiteral("   Domain Name: EXAMPLE.COM")));
        QCOMPARE(WhoisAnswerReader::RecordOf(answer, QStringLiteral("other.com")), answer);
    }

    // Every saved registry answer reads as the reference reading of the same answer, except
    // where ours is deliberately different (listed with the reason).
    void samples_data()
    {
        QTest::addColumn<QString>("name");
        const QDir dir(QStringLiteral(SITEMARQ_SHARED_DIR "/whois-samples"));
        for (const QString &file : dir.entryList({QStringLiteral("*.expected.json")}, QDir::Files, QDir::Name)) {
            const QString name = file.chopped(QStringLiteral(".expected.json").size());
            QTest::newRow(qPrintable(name)) << name;
        }
        if (dir.entryList({QStringLiteral("*.expected.json")}).isEmpty())
            QSKIP("no whois samples beside the project");
    }
    void samples()
    {
        QFETCH(QString, name);
        const QString base = QStringLiteral(SITEMARQ_SHARED_DIR "/whois-samples/") + name;
        QFile answerFile(base + QStringLiteral(".txt"));
        QFile expectedFile(base + QStringLiteral(".expected.json"));
        QVERIFY(answerFile.open(QIODevice::ReadOnly));
        QVERIFY(expectedFile.open(QIODevice::ReadOnly));
        const QJsonObject expected = QJsonDocument::fromJson(expectedFile.readAll()).object();
        const auto r = read(QString::fromUtf8(answerFile.readAll()), DomainQuery::NormalisedName(name),
                            DomainQuery::DefaultRulesFolder());

        auto firstDate = [&](const char *key) {
            QJsonValue v = expected.value(QLatin1String(key));
            if (v.isArray())
                v = v.toArray().first();
            return QDate::fromString(v.toString().left(10), Qt::ISODate);
        };
        // The registry's own record names the sponsoring registrar; the reference takes the
        // registrar's later section instead.
        if (name != QLatin1String("reddit.com"))
            QCOMPARE(r.Registrar.toLower(), expected.value(QStringLiteral("registrar")).toString().toLower());
        // The reference misses the old .org "Created On:" line; we read it.
        if (name != QLatin1String("slashdot.org"))
            QCOMPARE(r.CreationDate, firstDate("creation_date"));
        QCOMPARE(r.ExpiredDate, firstDate("expiration_date"));
        const QJsonArray servers = expected.value(QStringLiteral("name_servers")).toArray();
        if (!servers.isEmpty()) {
            QStringList want;
            for (const QJsonValue &s : servers)
                want << s.toString().toLower();
            QStringList got;
            for (const QString &s : r.nameServers)
                got << s.toLower();
            QCOMPARE(got, want);
        }
    }
};

QTEST_GUILESS_MAIN(TestWhoisAnswerReader)
#include "TestWhoisAnswerReader.moc"
