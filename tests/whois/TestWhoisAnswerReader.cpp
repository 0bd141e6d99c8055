#include "whois/DomainQuery.h"
#include "whois/WhoisAnswerReader.h"
#include "whois/WhoisRuleSet.h"
#include "whois/WhoisServerTable.h"

#include "FakePresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kRules = QStringLiteral(SITEMARQ_TEST_DATA "/rules");
const QString kPatternRules = QStringLiteral(SITEMARQ_TEST_DATA "/patterns");
// The rule files as shipped, read where they are written: a build folder may still hold a copy of
// a file that has since been removed.
const QString kShippedRules = QStringLiteral(SITEMARQ_SOURCE_DIR "/resources/tlds");
const QString kCommonRuleFile = QStringLiteral("00-generic.xml");

WhoisAnswerReader read(const QString &answer, const QString &domain, const QString &folder = kRules)
{
    WhoisAnswerReader reader;
    reader.GetDetails(answer, domain, folder);
    return reader;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList lowerCase(const QStringList &names)
{
    QStringList lower;
    for (const QString &name : names)
        lower << name.toLower();
    return lower;
}

QStringList jsonNames(const QJsonValue &value)
{
    QStringList names;
    for (const QJsonValue &name : value.toArray())
        names << name.toString().toLower();
    return names;
}

// One row per saved answer of `folder` (its file name without extension); false when it has none.
bool addSavedAnswerRows(const QString &folder)
{
    QTest::addColumn<QString>("name");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.expected.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.chopped(QStringLiteral(".expected.json").size());
        QTest::newRow(qPrintable(name)) << name;
    }
    return !files.isEmpty();
}

// Where a saved answer's expectation is plainly wrong or cannot be known from the answer: the
// value the answer gives ("" for none; name servers joined with ","), in place of the expected one.
struct Correction {
    const char *answer;
    const char *field;
    const char *value;
};

// The expectation beside a saved answer (`base` + ".expected.json"), corrected where listed.
QJsonObject expectation(const QString &base, const QList<Correction> &corrections)
{
    const QString answer = QFileInfo(base).fileName();
    QJsonObject expected = QJsonDocument::fromJson(fileBytes(base + QStringLiteral(".expected.json"))).object();
    for (const Correction &c : corrections) {
        if (answer != QLatin1String(c.answer))
            continue;
        const QString field = QString::fromLatin1(c.field);
        const QString value = QString::fromUtf8(c.value);
        if (field == QLatin1String("registrar"))
            expected.remove(QStringLiteral("registrar_organization"));
        if (field.contains(QLatin1String("servers")))
            expected[field] = QJsonArray::fromStringList(value.split(QChar(','), Qt::SkipEmptyParts));
        else if (value.isEmpty())
            expected.remove(field);
        else
            expected[field] = value;
    }
    return expected;
}

const QList<Correction> kCorpusCorrections = {
    // The answer names the registrar; the expectation leaves it out.
    {"am__whois.amnic.net__status_registered", "registrar", "abcdomain"},
    {"bn__whois.bnnic.bn__status_registered", "registrar", "TELEKOM BRUNEI BERHAD"},
    {"ci__whois.nic.ci__status_registered", "registrar", "afriregister"},
    {"co.ca__whois.co.ca__status_registered", "registrar", "RegCA Enterprises Inc. (www.reg.ca)"},
    {"coop__whois.nic.coop__status_registered", "registrar", "domains.coop"},
    {"ee__whois.eenet.ee__status_registered", "registrar", "EENET"},
    {"gg__whois.gg__status_registered", "registrar", "MarkMonitor Inc."},
    {"hk__whois.hkirc.hk__status_registered", "registrar", "MARKMONITOR INC."},
    {"il__whois.isoc.org.il__status_registered", "registrar", "Israel Internet Association ISOC-IL"},
    {"je__whois.je__status_registered", "registrar", "MarkMonitor Inc."},
    {"name__whois.nic.name__status_registered", "registrar", "eNom, Inc."},
    {"nl__whois.domain-registry.nl__status_registered", "registrar", "MarkMonitor International LTD"},
    {"pm__whois.nic.pm__status_registered", "registrar", "AFNIC registry"},
    {"re__whois.nic.re__status_registered", "registrar", "AFNIC registry"},
    {"ro__whois.rotld.ro__status_registered", "registrar", "MarkMonitor Inc."},
    {"ru__whois.tcinet.ru__status_registered", "registrar", "RU-CENTER-REG-RIPN"},
    {"sg__whois.sgnic.sg__status_registered", "registrar", "MARKMONITOR INC"},
    {"sl__whois.nic.sl__status_registered", "registrar", "NIC.SL (http://www.nic.sl)"},
    {"so__whois.nic.so__status_registered", "registrar", "MarkMonitor Inc."},
    {"su__whois.tcinet.ru__status_registered", "registrar", "RUCENTER-REG-FID"},
    {"tf__whois.nic.fr__status_registered", "registrar", "AFNIC registry"},
    {"uz__whois.cctld.uz__status_registered", "registrar", "TOMAS"},
    // The expectation keeps the registrar's handle, "(R37-LROR)", which it leaves out of the
    // .info, .mobi, .asia and other answers of the same layout; it is left out everywhere.
    {"org__whois.pir.org__status_registered", "registrar", "MarkMonitor Inc."},
    // The expectation names the registry, which the answer does not; a free name has no registrar.
    {"es__whois.nic.es__status_available", "registrar", ""},
    {"es__whois.nic.es__status_registered", "registrar", ""},
    // The expectation copies the dates as written ("16/09/03") instead of as YYYY-MM-DD.
    {"es__whois.nic.es__status_registered", "created", "2003-09-16"},
    {"es__whois.nic.es__status_registered", "expires", "2014-09-16"},
    // The answer gives the date ("Registered On: 2000-07-17"); the expectation leaves it out.
    {"ro__whois.rotld.ro__status_registered", "created", "2000-07-17"},
    // The answer lists the name servers ("nserver:" lines, as the .tf answer whose expectation has
    // them; "Primary NS" and "Secondary NS" on the form of gov.za); the expectation leaves them out.
    {"pm__whois.nic.pm__status_registered", "nameservers", "ns1.nic.fr,ns2.nic.fr,ns3.nic.fr"},
    {"re__whois.nic.re__status_registered", "nameservers", "ns1.nic.fr,ns2.nic.fr,ns3.nic.fr"},
    {"gov.za__whois.gov.za__status_registered", "nameservers", "ns1.dha.gov.za,ns2.dha.gov.za"},
};

const QList<Correction> kSampleCorrections = {
    // The registry's own record names the sponsoring registrar; the reference takes the
    // registrar's later section instead.
    {"reddit.com", "registrar", "DSTR ACQUISITION PA I, LLC DBA DOMAINBANK.COM"},
    // The reference misses the old .org "Created On:" line.
    {"slashdot.org", "creation_date", "1997-10-05"},
    // The reference keeps the registrar's handle or number in brackets, left out everywhere here.
    {"slashdot.org", "registrar", "Tucows Inc."},
    {"nic.live", "registrar", "Registry Operator acts as Registrar"},
    // The reference takes each name server line whole, with one address of the server on each.
    {"eurid.eu", "name_servers", "ns3.eurid.eu,nsx.eurid.eu,ns1.eurid.eu,ns2.eurid.eu,ns4.eurid.eu,nsp.netnod.se"},
    // JPRS gives no expiry date for a name under ac.jp; its state "Connected (2026/03/31)" says
    // until when it is registered, which the reference does not read.
    {"titech.ac.jp", "expiration_date", "2026-03-31"},
};

// Which rule file reads the answers of each ending of the port-43 server table. "00-generic.xml",
// the common layout, is applied to every answer; a registry's own file is applied after it.
const QList<QPair<QString, QString>> kRuleFileOfEndings = {
    {"00-generic.xml",
     "ac ac.cn aero ag ah.cn al am as asn.au at au az ba bg biz bj.cn by cc cd ck cl cn co.at "
     "com com.au com.cn com.eg com.hk com.tw conf.au cq.cn csiro.au cx cy cz de dk dz edu "
     "edu.au eg emu.id.au es eun.eg fj fj.cn fo fr gb gb.com gb.net gd.cn ge gl gov.au gov.cn "
     "gov.hk gr gs gs.cn gx.cn gz.cn ha.cn hb.cn he.cn hi.cn hk hk.cn hl.cn hm hn.cn hu id.au "
     "idv.tw ie il info info.au int is jl.cn js.cn jx.cn ke kr la lk ln.cn lt lu lv mc md mil "
     "mk mn mo.cn ms mt name net net.au net.cn net.eg net.hk net.lu net.tw nm.cn no no.com nu "
     "nx.cn nz or.at org org.au org.cn org.hk org.lu org.tw pk qh.cn ro sc.cn sd.cn se se.com "
     "se.net sg sh sh.cn si sm sn.cn st sx.cn tc th tj.cn tm tn to tv tw tw.cn ua uk.com "
     "uk.net us va vg wattle.id.au ws xj.cn xz.cn yn.cn yu zj.cn"},
    {"be.xml", "be"},
    {"br.xml",
     "adm.br adv.br agr.br am.br arq.br art.br ato.br bio.br bmd.br br cim.br cng.br cnt.br "
     "com.br ecn.br edu.br eng.br esp.br etc.br eti.br far.br fm.br fnd.br fot.br fst.br "
     "g12.br ggf.br gov.br imb.br ind.br inf.br jor.br lel.br mat.br med.br mil.br mus.br "
     "net.br nom.br not.br ntr.br odo.br oop.br org.br ppg.br pro.br psc.br psi.br qsl.br "
     "rec.br slg.br srv.br tmp.br trd.br tur.br tv.br vet.br zlg.br"},
    {"ca.xml", "ca"},
    {"ch.xml", "ch li"},
    {"ee.xml", "ee"},
    {"eu.xml", "eu"},
    {"fi.xml", "fi"},
    {"it.xml", "it"},
    {"jp.xml", "ac.jp ad.jp co.jp gr.jp jp ne.jp or.jp"},
    {"ma.xml", "ma"},
    {"mx.xml", "com.mx gob.mx mx net.mx"},
    {"nl.xml", "nl"},
    {"pl.xml", "pl"},
    {"pt.xml", "pt"},
    {"ru.xml", "com.ru net.ru org.ru pp.ru ru su"},
    {"sk.xml", "sk"},
    {"tr.xml",
     "av.tr bel.tr biz.tr com.tr dr.tr edu.tr gen.tr gov.tr info.tr k12.tr mil.tr name.tr "
     "net.tr org.tr pol.tr tel.tr web.tr"},
    {"uk.xml", "ac.uk co.uk ltd.uk me.uk net.uk org.uk plc.uk uk"},
    {"za.xml", "za"},
};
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

    void recordOfTheName_isReadNotAnEarlierOneNorALaterOne()
    {
        const QString answer = QStringLiteral("   Server Name: EXAMPLE.COM.SPAM.NET\n   Registrar: WRONG\n\n"
                                              "   Domain Name: EXAMPLE.COM\n   Registrar: RIGHT\n\n"
                                              "   Domain Name: EXAMPLE.COM\n   Created: 2001-01-01\n\n"
                                              "   Domain Name: IEXAMPLE.COM\n   Registrar: LATER\n");
        const QString record = WhoisAnswerReader::RecordOf(answer, QStringLiteral("example.com"));
        QVERIFY(record.startsWith(QStringLiteral("   Domain Name: EXAMPLE.COM\n   Registrar: RIGHT")));
        QVERIFY(record.contains(QStringLiteral("Created: 2001-01-01"))); // its own record repeated
        QVERIFY(!record.contains(QStringLiteral("LATER")));
        QCOMPARE(WhoisAnswerReader::RecordOf(answer, QStringLiteral("other.com")), answer);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate d(2014, 6, 16);
        QTest::newRow("iso with time and zone") << "2014-06-16T15:37:33.0Z" << d;
        QTest::newRow("iso with offset") << "2014-06-16 16:43:38 +03:00" << d;
        QTest::newRow("year first, points") << "2014.06.16 13:00:00" << d;
        QTest::newRow("year first, points and blanks") << "2014. 06. 16." << d;
        QTest::newRow("year first, slashes") << "2014/06/16" << d;
        QTest::newRow("year first, month name") << "2014-Jun-16." << d;
        QTest::newRow("compact with a remark") << "20140616 #162310" << d;
        QTest::newRow("day first, points") << "16.06.2014" << d;
        QTest::newRow("day first, short fields") << "16.6.2014" << d;
        QTest::newRow("day first, slashes and time") << "16/06/2014 00:00:00 EEST" << d;
        QTest::newRow("day first, two-digit year") << "16/06/14" << d;
        QTest::newRow("day first, last century") << "16/06/97" << QDate(1997, 6, 16);
        QTest::newRow("day month-name year, time, zone") << "16-Jun-2014 14:06:59 UTC" << d;
        QTest::newRow("month name in capitals") << "16-JUN-2014" << d;
        QTest::newRow("weekday and ordinal") << "Monday 16th Jun 2014" << d;
        QTest::newRow("full month name, comma") << "16th June, 2014" << d;
        QTest::newRow("month first with weekday") << "Mon Jun 16 2014" << d;
        QTest::newRow("month first, time and zone before the year") << "Jun 16 01:57:22 PDT 2014" << d;
        QTest::newRow("weekday, padded day, time, zone") << "Mon Jun  16 23:59:59 GMT 2014" << d;
        QTest::newRow("no such month") << "2014-13-16" << QDate();
        QTest::newRow("no such day") << "31 Feb 2014" << QDate();
        QTest::newRow("month first with digits is not guessed") << "12/18/2001" << QDate();
        QTest::newRow("no day") << "Jun 2014" << QDate();
        QTest::newRow("words that are no date") << "before Jun 16 2014" << QDate();
        QTest::newRow("two years") << "16 Jun 2014 2015" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(WhoisAnswerReader::ParseDate(text), date);
    }

    void patternItems_areAlternatives_theLastOneFoundWins()
    {
        const auto both = read(QStringLiteral("Registrar: Common\nSponsoring Registrar: Specific (R1)\n"),
                               QStringLiteral("x.test"), kPatternRules);
        QCOMPARE(both.Registrar, QStringLiteral("Specific"));
        // A pattern that finds nothing leaves what the common file found.
        const auto common = read(QStringLiteral("Registrar: Common\n"), QStringLiteral("x.test"), kPatternRules);
        QCOMPARE(common.Registrar, QStringLiteral("Common"));
        QCOMPARE(common.RuleFile(), QStringLiteral("b-test.xml"));
        // A blank value is not a value.
        const auto blank = read(QStringLiteral("Registrar: Common\nSponsoring Registrar:   \n"),
                                QStringLiteral("x.test"), kPatternRules);
        QCOMPARE(blank.Registrar, QStringLiteral("Common"));
    }

    void patternItems_takeTheFirstGroupThatMatched()
    {
        QCOMPARE(read(QStringLiteral("Organisation: Example Ltd\n"), QStringLiteral("x.test"), kPatternRules).Owner,
                 QStringLiteral("Example Ltd"));
        QCOMPARE(read(QStringLiteral("Holder: Ann\n"), QStringLiteral("x.test"), kPatternRules).Owner, QStringLiteral("Ann"));
    }

    void patternDates_readWithTheirFormatOrInTheCommonForms()
    {
        const auto plain = read(QStringLiteral("Created: Friday 7th November 2003\n"), QStringLiteral("x.test"), kPatternRules);
        QCOMPARE(plain.CreationDate, QDate(2003, 11, 7));
        // The later item, month first by its format, wins when it finds a date.
        const auto both = read(QStringLiteral("Created: 2003-11-07\nRegistered: 12/18/2001\n"), QStringLiteral("x.test"),
                               kPatternRules);
        QCOMPARE(both.CreationDate, QDate(2001, 12, 18));
        // An unreadable date leaves what an earlier item found.
        const auto unreadable = read(QStringLiteral("Created: 2003-11-07\nRegistered: soon\n"), QStringLiteral("x.test"),
                                     kPatternRules);
        QCOMPARE(unreadable.CreationDate, QDate(2003, 11, 7));
    }

    void nameServerPatterns_replaceEarlierNames_andListEachOnce()
    {
        const QString answer = QStringLiteral("Name Server: a.example\nServers:\n  b.example\n\tc.example\n  b.example\nEnd\n"
                                              "  d.example\n");
        QCOMPARE(read(answer, QStringLiteral("x.test"), kPatternRules).nameServers,
                 (QStringList{"b.example", "c.example"}));
        // Without the block only the common file's names.
        QCOMPARE(read(QStringLiteral("Name Server: a.example\nName Server: A.EXAMPLE\n"), QStringLiteral("x.test"),
                      kPatternRules)
                     .nameServers,
                 (QStringList{"a.example"}));
    }

    void markerItemAfterAPattern_replacesItsFieldEvenWithNothing()
    {
        const auto r = read(QStringLiteral("Registrar: Common\n"), QStringLiteral("x.marker"), kPatternRules);
        QCOMPARE(r.Registrar, QString());
        QCOMPARE(r.RuleFile(), QStringLiteral("c-marker.xml"));
    }

    void invalidPattern_isReportedLikeABrokenFile()
    {
        FakePresenter presenter;
        const auto r = read(QStringLiteral("Registrar: X\n"), QStringLiteral("x.test"),
                            QStringLiteral(SITEMARQ_TEST_DATA "/badpattern"));
        QCOMPARE(presenter.messages.size(), 1);
        QVERIFY(presenter.messages.first().explanation.contains(QStringLiteral("a-bad.xml")));
        QVERIFY(!r.error().isEmpty());
        QCOMPARE(r.Registrar, QString()); // the search ended before the good file
    }

    void ruleFolder_isParsedOnce_andAgainWhenAFileChanges()
    {
        QTemporaryDir dir;
        auto write = [&](const QString &name, const QByteArray &registrarKey) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("<rules><details><item data=\"registrar\"><after>" + registrarKey
                       + "</after><before>\\n</before></item></details></rules>");
        };
        write(QStringLiteral("a.xml"), "Registrar:");
        const auto first = WhoisRuleSet::ForFolder(dir.path());
        QCOMPARE(WhoisRuleSet::ForFolder(dir.path()), first);
        const QString answer = QStringLiteral("Registrar: Old\nSponsoring Registrar of record: New\n");
        QCOMPARE(read(answer, QStringLiteral("x.test"), dir.path()).Registrar, QStringLiteral("Old"));

        write(QStringLiteral("a.xml"), "Sponsoring Registrar of record:");
        QVERIFY(WhoisRuleSet::ForFolder(dir.path()) != first);
        QCOMPARE(read(answer, QStringLiteral("x.test"), dir.path()).Registrar, QStringLiteral("New"));

        const auto rewritten = WhoisRuleSet::ForFolder(dir.path());
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("a.xml"))));
        QVERIFY(WhoisRuleSet::ForFolder(dir.path()) != rewritten);
        QCOMPARE(read(answer, QStringLiteral("x.test"), dir.path()).Registrar, QString());
    }

    // Every saved registry answer reads as the reference reading of the same answer, except
    // where ours is deliberately different (listed with the reason).
    void samples_data()
    {
        if (!addSavedAnswerRows(QStringLiteral(SITEMARQ_SHARED_DIR "/whois-samples")))
            QSKIP("no whois samples beside the project");
    }
    void samples()
    {
        QFETCH(QString, name);
        const QString base = QStringLiteral(SITEMARQ_SHARED_DIR "/whois-samples/") + name;
        const QJsonObject expected = expectation(base, kSampleCorrections);
        const auto r = read(QString::fromUtf8(fileBytes(base + ".txt")), DomainQuery::NormalisedName(name), kShippedRules);

        auto firstDate = [&](const char *key) {
            QJsonValue v = expected.value(QLatin1String(key));
            if (v.isArray())
                v = v.toArray().first();
            return QDate::fromString(v.toString().left(10), Qt::ISODate);
        };
        QCOMPARE(r.Registrar.toLower(), expected.value(QStringLiteral("registrar")).toString().toLower());
        QCOMPARE(r.CreationDate, firstDate("creation_date"));
        QCOMPARE(r.ExpiredDate, firstDate("expiration_date"));
        const QStringList servers = jsonNames(expected.value(QStringLiteral("name_servers")));
        if (!servers.isEmpty())
            QCOMPARE(lowerCase(r.nameServers), servers);
    }

    // Every answer of the corpus, of some 150 registries, reads as its expectation says: dates,
    // the registrar (its name or its organisation) and the name servers; an answer that says the
    // name is free gives none of them. Corrections are listed with their reasons above.
    void corpus_data()
    {
        if (!addSavedAnswerRows(QStringLiteral(SITEMARQ_SHARED_DIR "/whois-corpus")))
            QSKIP("no whois corpus beside the project");
    }
    void corpus()
    {
        QFETCH(QString, name);
        const QString base = QStringLiteral(SITEMARQ_SHARED_DIR "/whois-corpus/") + name;
        const QJsonObject expected = expectation(base, kCorpusCorrections);
        // An answer that does not name its domain is read for a name under the ending it is filed under.
        const QString domain = expected.value(QStringLiteral("domain"))
                                   .toString(QStringLiteral("example.") + name.section(QStringLiteral("__"), 0, 0));
        const auto r = read(QString::fromUtf8(fileBytes(base + ".txt")), domain, kShippedRules);

        QCOMPARE(r.CreationDate.toString(Qt::ISODate), expected.value(QStringLiteral("created")).toString());
        QCOMPARE(r.ExpiredDate.toString(Qt::ISODate), expected.value(QStringLiteral("expires")).toString());
        const QString registrar = expected.value(QStringLiteral("registrar")).toString();
        const QString organisation = expected.value(QStringLiteral("registrar_organization")).toString();
        QStringList accepted;
        if (!registrar.isEmpty() || organisation.isEmpty())
            accepted << registrar;
        if (!organisation.isEmpty())
            accepted << organisation;
        QVERIFY2(accepted.contains(r.Registrar, Qt::CaseInsensitive),
                 qPrintable(QStringLiteral("read \"%1\", expected \"%2\"").arg(r.Registrar, accepted.join("\" or \""))));
        QCOMPARE(lowerCase(r.nameServers), jsonNames(expected.value(QStringLiteral("nameservers"))));

        // The port-43 client reads the same, from the answer with its line ends made CR, choosing
        // the rule file by the ending its server table knows (it reads nothing for another ending).
        static const WhoisServerTable table(QStringLiteral(SITEMARQ_SOURCE_DIR "/resources/whois-servers.xml"));
        const QString ending = table.EndingOf(domain);
        if (ending.isEmpty())
            return;
        WhoisAnswerReader port43;
        QString answer = QString::fromUtf8(fileBytes(base + ".txt"));
        answer.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QChar('\n'), QChar('\r'));
        port43.GetDetailsForEnding(answer, domain, ending, kShippedRules);
        QCOMPARE(port43.CreationDate, r.CreationDate);
        QCOMPARE(port43.ExpiredDate, r.ExpiredDate);
        QCOMPARE(port43.Registrar, r.Registrar);
        QCOMPARE(port43.nameServers, r.nameServers);
    }

    // The rule file each ending of the server table is read with, by the whois command (which
    // chooses by the last label of the name) and by the port-43 client (by the table's ending).
    void serverTableEndings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("file");
        for (const auto &[file, endings] : kRuleFileOfEndings)
            for (const QString &ending : endings.split(QChar(' ')))
                QTest::newRow(qPrintable(ending)) << ending << file;
    }
    void serverTableEndings()
    {
        QFETCH(QString, ending);
        QFETCH(QString, file);
        auto readBy = [](const WhoisAnswerReader &reader) {
            return reader.RuleFile().isEmpty() ? kCommonRuleFile : reader.RuleFile();
        };
        WhoisAnswerReader command;
        command.GetDetails(QString(), QStringLiteral("example.") + ending, kShippedRules);
        QCOMPARE(readBy(command), file);
        WhoisAnswerReader port43;
        port43.GetDetailsForEnding(QString(), QStringLiteral("example.") + ending, ending, kShippedRules);
        QCOMPARE(readBy(port43), file);
    }
    void serverTableEndings_areEachNamedOnce()
    {
        QStringList named;
        for (const auto &[file, endings] : kRuleFileOfEndings)
            named << endings.split(QChar(' '));
        QStringList table = WhoisServerTable(QStringLiteral(SITEMARQ_SOURCE_DIR "/resources/whois-servers.xml")).Endings();
        QVERIFY(!table.isEmpty());
        table.sort();
        named.sort();
        QCOMPARE(named, table);
        // The common layout is applied to every answer, so it must be read first.
        const auto rules = WhoisRuleSet::ForFolder(kShippedRules);
        QCOMPARE(rules->files.first().name, kCommonRuleFile);
        QVERIFY(!rules->files.first().HasEndings());
    }
};

QTEST_GUILESS_MAIN(TestWhoisAnswerReader)
#include "TestWhoisAnswerReader.moc"
