// Writing the lines of a CSV file into the library, without a window: what is stored, what is
// left out and said, and that a failed commit or a cancel leaves the library as it was.

#include "mainwindow/CSVDomainImport.h"
#include "mainwindow/CSVImportReport.h"

#include "FailingLibrary.h"
#include "HandlerTestSupport.h"
#include "app/MGlobals.h"
#include "database/DomainLibrary.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <optional>
#include <thread>

// Declares the result to Qt's meta-type system, so that QTest can carry it as a column of test
// data and QFETCH can read it back.
Q_DECLARE_METATYPE(CSVDomainImport::Result)

using Lines = QList<QStringList>;

namespace {

// A source that gives the lines of `file` one after another, then runs `atEnd` once.
CSVDomainImport::LineSource Source(const Lines &file, int &next, std::function<void()> atEnd = {})
{
    // `file` and `next` are captured by reference and must outlive the source; `atEnd` is copied.
    // Since `next` lives in the test, one source can be handed to several steps and goes on where
    // the last step stopped.
    return [&file, &next, atEnd](QStringList &fields) {
        if (next >= file.size()) {
            // Moving `next` past the end makes `atEnd` run only once. With two lines, the first
            // call at the end finds 2 == 2, runs it and leaves `next` at 3; a later call finds 3
            // and skips it.
            if (atEnd && next++ == file.size())
                atEnd();
            return false;
        }
        fields = file.at(next++);
        return true;
    };
}

} // namespace

// Each test starts from a library with one committed domain, feeds lines to an import and checks
// three things: the result, the rows read by the file's path, and the text CSVImportReport::EndOf
// makes of the result. Run carries out the import in one call; Continue takes it step by step
// until Finish or Cancel ends it. The tests of the end message alone fill in a Result by hand and
// need no import.
class TestCSVDomainImport : public QObject, HandlerTestSupport::ScratchLibrary {
    Q_OBJECT

    DomainLibrary &library() { return *mLibrary; }

private slots:
    void initTestCase()
    {
        // Before any library opens, so that every connection writes through it.
        FailingLibrary::InstallDiskLayer();
    }

    void init()
    {
        // The committed alpha row is what "as it was" means below: a count of 1 shows that nothing
        // was added, and `domainId > 1` picks out the imported rows.
        openLibrary();
        library().SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES ('http://alpha.example')"));
        library().CommitDB();
    }

    void cleanup()
    {
        // A failed check returns from its test at once, perhaps with the disk still set to full.
        // The switch is static and would reach the next test, so it is reset here, before the
        // library closes.
        FailingLibrary::SetDiskFull(false);
        closeLibrary();
    }

    // The disk fills up as the lines are committed: SQLite rolls the transaction back itself,
    // and the import says that nothing was stored.
    void commitThatFails_storesNothing_andSaysWhy()
    {
        const Lines file = {{"one.example", "pw"}, {"two.example", "pw"}};
        int next = 0;
        int passwords = 0;
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}, {2, "FTPPassword"}});
        // The disk fills only when the source has run out, after both lines were taken, so the
        // failure falls on the commit and not on a line. The second callback counts the passwords
        // handed to it and would accept each one.
        const CSVDomainImport::Result result = import.Run(
            Source(file, next, [] { FailingLibrary::SetDiskFull(true); }),
            [&](const QString &, const QString &, const QString &, QString *) { return ++passwords > 0; });
        FailingLibrary::SetDiskFull(false);
        QVERIFY(!result.stored);
        // No single line is to blame for a failed commit, so the number of the failed line stays
        // 0.
        QCOMPARE(result.failedLine, 0);
        QVERIFY2(result.error.contains(QLatin1String("full")), qPrintable(result.error));
        // Both lines carry a password, yet none may be handed over when their domains were not
        // stored.
        QCOMPARE(passwords, 0);
        QVERIFY(!library().LinksDb->InTransaction());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("1"));
        const CSVImportReport::Told told = CSVImportReport::EndOf(result);
        QCOMPARE(told.message, QStringLiteral("The library could not be saved: the disk is full."));
        QCOMPARE(told.icon, Presenter::Icon::Stop);
        QVERIFY2(
            told.explanation.startsWith(QLatin1String("Nothing of the file was imported; the library is as it was.")),
            qPrintable(told.explanation));
    }

    // Another program holds the library while the file is imported again: the import waits for
    // it and then either stores only the names not yet there, or, when the library gave up
    // waiting, stores nothing and says why. No wait that ran out is taken for "no names stored".
    void whileAnotherProgramWrites_noNameIsStoredTwice_data()
    {
        // The number of the wait during which the other writer lets go: 1 is the import's first
        // wait, 2 a second one, and 0 stands for a hold that outlasts the wait.
        QTest::addColumn<int>("finishesInWait");
        QTest::addColumn<bool>("stored");
        QTest::newRow("let go while the import waits") << 1 << true;
        QTest::newRow("held past the import's wait") << 0 << false;
        QTest::newRow("held past one wait, let go in the next") << 2 << false;
    }
    void whileAnotherProgramWrites_noNameIsStoredTwice()
    {
        QFETCH(int, finishesInWait);
        QFETCH(bool, stored);
        const Lines file = {{"alpha.example"}, {"beta.example"}};
        int next = 0;
        CSVDomainImport::Result result;
        {
            // The inner scope ends the other writer's hold before the library is checked and
            // written again below.
            FailingLibrary::OtherWriter writer(library(), finishesInWait);
            CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}});
            result = import.Run(Source(file, next), {});
            // One wait is all the import may spend. In the row with 2, a second wait would meet
            // the release, and the import could go on after a first look at the names that had
            // failed.
            QCOMPARE(writer.Waits(), 1);
        }
        // The difference is 0 only when no name occurs twice: alpha, beta and a second alpha would
        // give 3 - 2 = 1.
        QCOMPARE(value(QStringLiteral("SELECT count(*) - count(DISTINCT domainName) FROM domains")),
                 QStringLiteral("0"));
        QVERIFY(!library().LinksDb->InTransaction());
        QCOMPARE(result.stored, stored);
        const CSVImportReport::Told told = CSVImportReport::EndOf(result);
        if (stored) {
            QCOMPARE(result.inserted, 1);
            QCOMPARE(result.alreadyPresent, 1);
            QCOMPARE(rows(QStringLiteral("SELECT domainName FROM domains ORDER BY domainId")),
                     (QStringList{"http://alpha.example", "http://beta.example"}));
            return;
        }
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("1"));
        QCOMPARE(result.failedLine, 0);
        QCOMPARE(told.message, QStringLiteral("The library could not be read: another program is using it."));
        QCOMPARE(told.icon, Presenter::Icon::Stop);
        QVERIFY2(
            told.explanation.startsWith(QLatin1String("Nothing of the file was imported; the library is as it was.")),
            qPrintable(told.explanation));
        // The library is free again at once.
        library().SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES ('http://later.example')"));
        QVERIFY(library().CommitDB());
    }

    // A library with no open file refuses the import before it is held, and the user learns why.
    void libraryNotOpen_refusedWithoutHoldingIt()
    {
        DomainLibrary notOpen;
        const Lines file = {{"one.example"}};
        int next = 0;
        // Held in an optional so that the guard below can destroy the import, and with it any hold
        // on the library, before the test function ends.
        std::optional<CSVDomainImport> import(std::in_place, notOpen, QStringLiteral("domains"),
                                              QList<CSVDomainImport::Field>{{1, "domainName"}});
        QVERIFY(!import->Continue(Source(file, next)));
        // Written by the other thread and polled by this one, hence atomic.
        std::atomic<bool> taken = false;
        std::thread other([&] {
            const auto lock = notOpen.Lock();
            taken = true;
        });
        // Should the import hold it, its end lets the other thread go.
        const auto joined = qScopeGuard([&] {
            import.reset();
            // Runs on every way out, also when a check below fails and returns, because destroying
            // a thread that was not joined ends the program. The import has to go first: if it
            // held the lock, the other thread would never get it and the join would not return.
            other.join();
        });
        // The import still exists here, so the other thread can take the lock only if the refused
        // import does not hold it.
        QTRY_VERIFY_WITH_TIMEOUT(taken, 5000);
        const CSVImportReport::Told told = CSVImportReport::EndOf(import->Finish({}));
        QCOMPARE(told.message, QStringLiteral("The library could not be saved: the file cannot be opened."));
        // No SQLite call failed here, and a message quoting error 0 would tell the user nothing.
        QVERIFY2(!told.explanation.contains(QLatin1String("error 0")), qPrintable(told.explanation));
    }

    // A cancel between two steps undoes the lines of the steps before it; the library can be
    // written again at once.
    void cancelBetweenSteps_undoesEveryLine()
    {
        const Lines file = {{"one.example"}, {"two.example"}, {"three.example"}};
        int next = 0;
        const auto lines = Source(file, next);
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}});
        // The step takes two of the three lines and answers true, since the source has not run
        // out.
        QVERIFY(import.Continue(lines, 2));
        QCOMPARE(import.Inserted(), 2);
        const CSVDomainImport::Result result = import.Cancel();
        QVERIFY(result.cancelled);
        QVERIFY(!result.stored);
        // The third line is still unread, but a cancelled import takes no more.
        QVERIFY(!import.Continue(lines));
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("1"));
        QVERIFY(!library().LinksDb->InTransaction());
        QCOMPARE(CSVImportReport::EndOf(result).message, QStringLiteral("The import was cancelled."));

        library().SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES ('http://later.example')"));
        QVERIFY(library().CommitDB());
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("2"));
    }

    // Between two steps, while the window lets events run, other work commits, rolls back or
    // changes the library: each is refused, and the import ends as it would have, whole or not
    // at all.
    void anotherOperationBetweenSteps_isRefused_andTheImportStaysWhole_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("cancel");
        // Three operations, each with both endings, give six rows of data.
        for (const char *what : {"commit", "rollback", "change"}) {
            QTest::addRow("%s, then the import ends", what) << what << false;
            QTest::addRow("%s, then the import is cancelled", what) << what << true;
        }
    }
    void anotherOperationBetweenSteps_isRefused_andTheImportStaysWhole()
    {
        QFETCH(QString, what);
        QFETCH(bool, cancel);
        const Lines file = {{"one.example"}, {"two.example"}, {"three.example"}};
        int next = 0;
        const auto lines = Source(file, next);
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}});
        QVERIFY(import.Continue(lines, 2));

        // Two lines are waiting uncommitted at this point. A commit let through would store half
        // the file, and a rollback would lose lines the import has already counted.
        if (what == QLatin1String("commit"))
            QVERIFY(!library().CommitDB());
        else if (what == QLatin1String("rollback"))
            library().RollBackDB();
        else
            library().SQLExecute(QStringLiteral("INSERT INTO downTime (domainId) VALUES (1)"));
        // The same error code answers all three operations, so the check needs no case of its own
        // for each.
        QCOMPARE(library().LastErrorCode, SQLiteDatabase::kNotTheOwner);
        // Read by the file's path, the count shows committed rows only: alpha, without the two
        // waiting lines.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")), QStringLiteral("1"));

        // This step takes the third line and then meets the end of the source, which is why it
        // answers false though the import is still good. Cancelling after that must still undo all
        // three lines.
        QVERIFY(!import.Continue(lines));
        const CSVDomainImport::Result result = cancel ? import.Cancel() : import.Finish({});
        QCOMPARE(result.stored, !cancel);
        QCOMPARE(result.inserted, cancel ? 0 : 3);
        // Finishing adds the three lines to alpha, 1 + 3 = 4; cancelling leaves alpha alone.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM domains")),
                 cancel ? QStringLiteral("1") : QStringLiteral("4"));
        // The refused change must not slip in with the import's own commit.
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM downTime")), QStringLiteral("0"));
        QVERIFY(!library().LinksDb->InTransaction());
        // The library is everyone's again.
        library().SQLExecute(QStringLiteral("INSERT INTO downTime (domainId) VALUES (1)"));
        QVERIFY(library().CommitDB());
    }

    // However the lines are cut into steps, the same lines are stored and counted.
    void steps_storeWhatOneRunStores_data()
    {
        QTest::addColumn<int>("linesPerStep");
        QTest::newRow("one line a step") << 1;
        QTest::newRow("two lines a step") << 2;
        // INT_MAX is a limit the file cannot reach, so the first step runs to the end of the
        // source and the loop below counts no steps.
        QTest::newRow("every line at once") << INT_MAX;
    }
    void steps_storeWhatOneRunStores()
    {
        QFETCH(int, linesPerStep);
        // Line by line: one is stored; ONE is the same name in capitals and counts as present; the
        // empty name is left out; two is stored without its unreadable date; three is stored;
        // alpha was there before. That makes 3 inserted, 2 present and 1 without a name.
        const Lines file = {{"one.example", "2031-03-05"}, {"ONE.example"}, {""}, {"two.example", "someday"},
                            {"three.example", "31.12.2025"}, {"alpha.example"}};
        int next = 0;
        const auto lines = Source(file, next);
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}, {2, "Expiring"}}, 2);
        int steps = 0;
        while (import.Continue(lines, linesPerStep))
            ++steps;
        const CSVDomainImport::Result result = import.Finish({});
        QVERIFY(result.stored);
        QCOMPARE(result.inserted, 3);
        QCOMPARE(result.alreadyPresent, 2);
        QCOMPARE(result.withoutName, 1);
        QCOMPARE(result.unreadDates.size(), 1);
        QCOMPARE(result.unreadDates.first().lines.named, QList<int>{5});
        // Lines that are left out count towards a step too: six lines give six steps answering
        // true, and the seventh call finds the end.
        if (linesPerStep == 1)
            QCOMPARE(steps, file.size());
        // In SQLite, joining NULL to a text gives NULL, so ifnull keeps the row readable and shows
        // that the unreadable date was stored as NULL, not as text. The date 31.12.2025 arrives in
        // the form year-month-day.
        QCOMPARE(rows(QStringLiteral("SELECT domainName || '|' || ifnull(Expiring, '<null>') FROM "
                                     "domains WHERE domainId > 1 ORDER BY domainId")),
                 QStringList({"http://one.example|2031-03-05", "http://two.example|<null>",
                              "http://three.example|2025-12-31"}));
    }

    // Names come in by the one rule: a line whose name fails it is left out, counted and named,
    // and the rest of the file is imported.
    void names_thatFailTheRule_areLeftOutCountedAndNamed()
    {
        const Lines file = {{"shop example.com"}, {"B\u00fccher.Example"}, {"o'brien.example"},
                            {"<b>shop</b>.example"}, {"a\nb.example"}, {"evil\u202Egpj.example"},
                            {QString(300, QLatin1Char('a')) + QStringLiteral(".example")},
                            {"ftp://files.example"}, {"http://"}, {"-dash.example"}, {"a..example"},
                            {"https://Secure.Example/"}, {"x\u0007y.example"}, {"fine.example"}};
        int next = 0;
        CSVDomainImport import(library(), QStringLiteral("domains"), {{1, "domainName"}});
        const CSVDomainImport::Result result = import.Run(Source(file, next), {});
        QVERIFY(result.stored);
        QCOMPARE(result.inserted, 3);
        QCOMPARE(result.invalidNames.count, 11);
        QCOMPARE(result.invalidNames.named, (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        // Of all the refused names, the first is the one kept with its reason, as the example for
        // the message.
        QCOMPARE(result.invalidName, QStringLiteral("shop example.com"));
        QCOMPARE(result.invalidNameReason, QStringLiteral("A domain name cannot hold blanks or line ends."));
        QCOMPARE(rows(QStringLiteral("SELECT domainName FROM domains WHERE domainId > 1 ORDER BY domainId")),
                 QStringList({"http://b\u00fccher.example", "https://secure.example", "http://fine.example"}));
        const QString told = CSVImportReport::EndOf(result).explanation;
        QVERIFY2(
            told.startsWith(QLatin1String("11 line(s) whose domain name is not valid were left out: lines 1, 3, 4, "
                                          "5, 6, 7, 8, 9, 10, 11 and 1 more. The first, \"shop example.com\": A "
                                          "domain name cannot hold blanks or line ends.")),
            qPrintable(told));
    }

    // A refused name is shown shortened and with nothing in it that could change how the
    // message reads.
    void endMessage_showsARefusedNameHarmlessly()
    {
        CSVDomainImport::Result result;
        result.stored = true;
        result.invalidNames.Add(2);
        // U+202E turns the reading direction of the text after it, and the line break could split
        // the message. The 60 letters make the name 76 characters long, enough to be shortened.
        result.invalidName = QStringLiteral("evil\u202Egpj\nexample") + QString(60, QLatin1Char('x'));
        result.invalidNameReason = QStringLiteral("why");
        const QString told = CSVImportReport::EndOf(result).explanation;
        // Both harmful characters become U+FFFD, one for one, so the length is unchanged. The name
        // is cut after 40 characters, 16 up to the end of "example" and 24 of the x's, and an
        // ellipsis marks the cut.
        QVERIFY2(told.contains(QStringLiteral("\"evil\uFFFDgpj\uFFFDexample") + QString(24, QLatin1Char('x'))
                               + QChar(0x2026) + QStringLiteral("\": why")),
                 qPrintable(told));
    }

    // ---- What the user is told at the end ----

    void endMessage_saysWhatWasImportedAndLeftOut_data()
    {
        QTest::addColumn<CSVDomainImport::Result>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("explanation");

        CSVDomainImport::Result all;
        all.stored = true;
        all.inserted = 3;
        QTest::newRow("everything") << all << "3 domains were imported."
                                    << QStringList{"Every line of the file was imported."};

        // Copied from `all`, so it is stored with 3 inserted. The explanation then lists what was
        // left out in place of the sentence that every line was imported.
        CSVDomainImport::Result some = all;
        some.alreadyPresent = 2;
        some.withoutName = 1;
        QTest::newRow("present and nameless lines")
            << some << "3 domains were imported."
            << QStringList{"2 line(s) whose domain is already in the library, or earlier in the file, were left out.",
                           "1 line(s) without a domain name were left out."};

        CSVDomainImport::Result dates = all;
        // The result holds the columns' own names, while the message shows their headings:
        // "Expiring" appears as "Expiration Date".
        dates.unreadDates = {{"Expiring", {}}, {"Created", {}}};
        for (int line = 2; line <= 13; ++line)
            dates.unreadDates[0].lines.Add(line);
        dates.unreadDates[1].lines.Add(7);
        QTest::newRow("unread dates, the lines named")
            << dates << "3 domains were imported."
            << QStringList{"12 date(s) under \"Expiration Date\" could not be read and were left empty: lines 2, 3, "
                           "4, 5, 6, 7, 8, 9, 10, 11 and 2 more.",
                           "1 date(s) under \"Creation Date\" could not be read and were left empty: line 7."};

        // `stored` keeps its default, and the line number alone leads to the sentence that names
        // the line.
        CSVDomainImport::Result refused;
        refused.failedLine = 4;
        refused.error = QStringLiteral("refused here");
        refused.errorCode = 19;
        QTest::newRow("a refused line")
            << refused << "Error importing CSV File "
            << QStringList{"Line 4 of the file could not be stored, so nothing of the file was imported.",
                           "refused here (SQLite error 19)"};
        CSVDomainImport::Result full = refused;
        full.error = QStringLiteral("database or disk is full");
        full.errorCode = 13;
        QTest::newRow("a line the full disk refused")
            << full << "The library could not be saved: the disk is full."
            << QStringList{"Line 4 of the file could not be stored, so nothing of the file was imported.",
                           "database or disk is full (SQLite error 13)"};

        CSVDomainImport::Result cancelled;
        cancelled.cancelled = true;
        QTest::newRow("cancelled") << cancelled << "The import was cancelled."
                                   << QStringList{"Nothing of the file was imported; the library is as it was."};
    }
    void endMessage_saysWhatWasImportedAndLeftOut()
    {
        QFETCH(CSVDomainImport::Result, result);
        QFETCH(QString, message);
        QFETCH(QStringList, explanation);
        const CSVImportReport::Told told = CSVImportReport::EndOf(result);
        QCOMPARE(told.message, message);
        // The paragraphs of an explanation are joined by two carriage returns. Comparing the split
        // list checks their number and order as well as their wording.
        QCOMPARE(told.explanation.split(QStringLiteral("\r\r")), explanation);
    }
};

QTEST_MAIN(TestCSVDomainImport)
#include "TestCSVDomainImport.moc"
