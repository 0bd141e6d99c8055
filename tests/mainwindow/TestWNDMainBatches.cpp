// The main window's writes of many domains at once (deleting, removing from a group, labelling)
// on a library that fails part-way: all of the batch or nothing of it reaches the file, the user
// is told once, the viewer shows what the file holds, and a quit or another write that comes
// while the failure is told waits for the batch. The results of background work that arrive
// while an import or a batch holds the library wait for it, so that neither ends the other's
// transaction, and are stored (or their failure told) once it has ended.

#include "CommandsTestBed.h"
#include "FailingLibrary.h"
#include "LogCapture.h"

#include "app/QuitSignals.h"
#include "exchange/WNDFindDuplicateDomains.h"
#include "lists/cLibraryListbox.h"
#include "mainwindow/ResultStorage.h"
#include "sitedata/HTTPDomainTester.h"

#include <QScopeGuard>

#include <csignal>

namespace {

constexpr int kManyDomains = 3000;
const QString kDiskFull = QStringLiteral("The library could not be saved: the disk is full.");
const QString kNotSaved = QStringLiteral("The library could not be saved.");
const QString kWhois = QStringLiteral("whois answer");
const QString kStatistics = QStringLiteral("statistics");
const QString kThumbnail = QStringLiteral("thumbnail");
const QString kAddedName = QStringLiteral("added name");
const QString kDownVerdict = QStringLiteral("down verdict");

// The library list's drop, as a drag from the viewer ends on a group.
struct GroupDrop : cLibraryListbox {
    using cLibraryListbox::DroppedOnRowEvent;
};

} // namespace

class TestWNDMainBatches : public QObject, public CommandsTestBed {
    Q_OBJECT

    // Thousands of domains more, each in "Mine" and with some history, the whole library shown.
    CommandsWindow *openMany()
    {
        CommandsWindow *window = openWindow();
        DomainLibrary &library = *DBGlobals::MyDB;
        const QString mine = value(QStringLiteral("SELECT groupId FROM groups WHERE groupName='Mine'"));
        for (int i = 0; i < kManyDomains; ++i) {
            library.InsertRecord(QStringLiteral("domains"), [&] {
                DatabaseRecord record;
                record.Column(QStringLiteral("domainName"), QStringLiteral("http://site%1.example").arg(i));
                record.Column(QStringLiteral("Notes"), QString(200, QLatin1Char('n')));
                return record;
            }());
            const qint64 id = library.LastRowID();
            library.SQLExecute(QStringLiteral("INSERT INTO groupRelations (groupId, domainId) VALUES (?, ?)"), {mine, id});
            library.SQLExecute(QStringLiteral("INSERT INTO tags (domainId, tagName) VALUES (?, 'seo')"), {id});
        }
        if (!library.CommitDB())
            qFatal("the domains were not stored");
        window->UpdateListing();
        // Few pages in memory: a large change writes itself out before its commit, as it does
        // on a large library.
        sqlite3_exec(library.LinksDb->Handle(), "PRAGMA cache_size=5", nullptr, nullptr, nullptr);
        return window;
    }

    void selectAll()
    {
        DomainViewer *viewer = mWindow->Displayer();
        viewer->RemoveAllSelection();
        for (int i = 0; i < viewer->ListCount(); ++i)
            viewer->SelectObject(viewer->GetObject(i), true, true);
    }

    void run(const QString &command)
    {
        if (command == QLatin1String("label"))
            mWindow->FamilyElement(QStringLiteral("LabelLabelItem"), 5)->trigger();
        else
            mWindow->RemoveSelectedDomains();
    }

    int failures() const { return saying(kDiskFull); }

    int saying(const QString &text) const
    {
        return int(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                                 [&text](const Presenter::Message &m) { return m.message == text; }));
    }

    // ---- Results of background work, as they reach the window ----

    std::unique_ptr<LoopbackHttpServer> mServer;
    // The domain whose server does not answer well, for the availability check.
    qint64 mDownId = 0;

    // The fixture, with one more domain whose server answers 503, and every entry shown.
    CommandsWindow *openWithDownSite()
    {
        mServer = std::make_unique<LoopbackHttpServer>();
        mServer->route(QStringLiteral("/down"), LoopbackHttpServer::Response{503, {}, {}});
        CommandsWindow *window = open();
        DomainLibrary &library = *DBGlobals::MyDB;
        library.SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"),
                           {mServer->url(QStringLiteral("/down"))});
        mDownId = library.LastRowID();
        if (!library.CommitDB())
            qFatal("the domain was not stored");
        window->UpdateListing();
        return window;
    }

    // Hands `writer`'s result to the window, and waits until the window has taken it.
    void arrive(const QString &writer)
    {
        if (writer == kWhois) {
            ResultStorage::WhoisAnswer answer;
            answer.registrar = QStringLiteral("Held Registrar");
            mWindow->StoreWhoisAnswer(kAlpha, answer, true);
        } else if (writer == kStatistics) {
            WebSiteDetails *client = mWindow->SEOSock();
            client->domainId = kAlpha;
            client->PageTitle = QStringLiteral("Held title");
            client->PageStatus = 200;
            client->AnswersRead = {WebSiteDetails::kSiteDetails};
            mWindow->SEOSock_FinishedQueries(client);
        } else if (writer == kThumbnail) {
            QImage picture(280, 186, QImage::Format_RGB32);
            picture.fill(Qt::green);
            mWindow->SendMessage(QStringLiteral("DomainThumbnail"), QVariant::fromValue(picture), kAlpha);
        } else if (writer == kAddedName) {
            mWindow->AddNamedDomain(QStringLiteral("added.example"));
            // The burst ends, and would be stored now were nothing holding it.
            QSignalSpy burstEnded(mWindow->mAddedNames.pause, &QTimer::timeout);
            QVERIFY(burstEnded.wait());
        } else if (writer == kDownVerdict) {
            QSignalSpy down(mWindow->HTTPDomainTester1(), &HTTPDomainTester::DomainDown);
            mWindow->HTTPDomainTester1()->AddWebSites({int(mDownId)});
            QVERIFY(down.wait(10000));
        }
    }

    // Whether the file holds `writer`'s result.
    bool stored(const QString &writer) const
    {
        if (writer == kWhois)
            return value("SELECT registrar FROM domains WHERE domainId=1") == QLatin1String("Held Registrar");
        if (writer == kStatistics)
            return value("SELECT pageTitle FROM domains WHERE domainId=1") == QLatin1String("Held title");
        if (writer == kThumbnail)
            return value("SELECT length(thumbnail) > 0 FROM domains WHERE domainId=1") == QLatin1String("1");
        if (writer == kAddedName)
            return value("SELECT count(*) FROM domains WHERE domainName LIKE '%added.example'") == QLatin1String("1");
        return value(QStringLiteral("SELECT count(*) FROM downTime WHERE domainId=%1").arg(mDownId)) == "1";
    }

    // A file of 40 new domains, imported a line a step with its progress window shown at once, so
    // that events run between the steps.
    QString slowImportOf40(CommandsWindow *window)
    {
        window->mImport.stepLines = 1;
        window->mImport.progressAfterMs = 0;
        return writeLines(40);
    }

    int domainsInFile() const { return value("SELECT count(*) FROM domains").toInt(); }

    // Each writer, and one whose own write the library refuses when it is made (true): that one
    // is told, never lost without a word.
    static QList<std::pair<QString, bool>> writers()
    {
        return {{kWhois, false}, {kStatistics, false}, {kThumbnail, false},
                {kAddedName, false}, {kDownVerdict, false}, {kWhois, true}};
    }
    static QByteArray rowName(const std::pair<QString, bool> &writer, const char *context)
    {
        return (writer.first + (writer.second ? " the library refuses, " : ", ") + context).toUtf8();
    }

    // ---- Operations that hold the library while their failure is told ----

    // Runs a statement of the test's own on the program's connection, outside every transaction:
    // a temporary trigger that refuses a change, as a rule of the file would.
    static void runOnConnection(const char *statement)
    {
        char *error = nullptr;
        if (sqlite3_exec(DBGlobals::MyDB->LinksDb->Handle(), statement, nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("the statement was not run: %s", error);
    }

    struct Holder {
        // The one message the operation's failure shows.
        QString message;
        std::function<void()> run;
        // The file holds nothing of the operation.
        std::function<bool()> keptNothing;
    };

    // The operation named, on the fixture shown whole, made to fail: on a full disk, or refused by
    // a rule that leaves every arriving writer's change alone.
    Holder holder(const QString &name)
    {
        CommandsWindow *window = mWindow;
        // The domains but the one an arriving writer adds.
        const auto fixtureDomains = [this] {
            return value("SELECT count(*) FROM domains WHERE domainName NOT LIKE '%added.example'").toInt();
        };
        const int domains = fixtureDomains();
        const QString groups = rows("SELECT groupName, sortOrder FROM groups ORDER BY groupid").join('|');
        const QString members = rows("SELECT groupId, domainId FROM groupRelations ORDER BY 1, 2").join('|');
        const auto groupsKept = [this, groups, members] {
            return rows("SELECT groupName, sortOrder FROM groups ORDER BY groupid").join('|') == groups &&
                   rows("SELECT groupId, domainId FROM groupRelations ORDER BY 1, 2").join('|') == members;
        };
        if (name == QLatin1String("delete") || name == QLatin1String("label")) {
            return {kDiskFull,
                    [this, name] {
                        selectAll();
                        FailingLibrary::SetDiskSpace(0);
                        run(name);
                    },
                    [this, fixtureDomains, domains] {
                        return fixtureDomains() == domains && value("SELECT count(*) FROM domains WHERE label='5'") == "0";
                    }};
        }
        if (name == QLatin1String("added names")) {
            return {QStringLiteral("The domains another program added could not all be stored."),
                    [window] {
                        FailingLibrary::SetDiskSpace(0);
                        auto first = std::make_shared<cDisplayObject>();
                        first->AddProperty(QStringLiteral("domainName"), QStringLiteral("first.example"));
                        window->StoreNamedDomains({first});
                    },
                    [this] { return value("SELECT count(*) FROM domains WHERE domainName LIKE '%first.example'") == "0"; }};
        }
        if (name == QLatin1String("duplicate delete")) {
            LibraryFixture::run(libraryPath(), QStringLiteral("INSERT INTO domains (domainName) VALUES ('http://beta.example')"));
            return {kDiskFull,
                    [] {
                        WNDFindDuplicateDomains *finder = WNDFindDuplicateDomains::instance();
                        finder->show();
                        QTRY_COMPARE(finder->Listbox1->ListCount(), 1);
                        FailingLibrary::SetDiskSpace(0);
                        finder->PushButton1->click();
                        delete WNDFindDuplicateDomains::Current();
                    },
                    [fixtureDomains, domains] { return fixtureDomains() == domains + 1; }};
        }
        if (name == QLatin1String("group rename")) {
            runOnConnection("CREATE TEMP TRIGGER refuseRename BEFORE UPDATE OF groupName ON groups "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            return {kNotSaved,
                    [this, window] {
                        const int row = rowOf(QStringLiteral("Mine"));
                        window->LSTLibrary()->SetCell(row, 0, QStringLiteral("Renamed"));
                        window->LSTLibrary()->UpdateName(row);
                    },
                    groupsKept};
        }
        if (name == QLatin1String("drop on a group")) {
            runOnConnection("CREATE TEMP TRIGGER refuseDrop BEFORE INSERT ON groupRelations WHEN NEW.domainId = 3 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            return {kNotSaved,
                    [this, window] {
                        QMimeData item;
                        item.setData(MegaListbox::MimeTypeFor(cLibraryListbox::kDragType), "3,");
                        static_cast<GroupDrop *>(window->LSTLibrary())->DroppedOnRowEvent(rowOf(QStringLiteral("Mine")), &item);
                    },
                    groupsKept};
        }
        if (name == QLatin1String("group order")) {
            runOnConnection("CREATE TEMP TRIGGER refuseOrder BEFORE UPDATE OF sortOrder ON groups "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
            return {kNotSaved, [window] { window->WriteGroupOrder(); }, groupsKept};
        }
        // A result of background work whose own change the file refuses.
        runOnConnection("CREATE TEMP TRIGGER refuseBeta BEFORE UPDATE ON domains WHEN OLD.domainId = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        return {kNotSaved,
                [window] {
                    ResultStorage::WhoisAnswer answer;
                    answer.registrar = QStringLiteral("Refused Registrar");
                    window->StoreWhoisAnswer(kBeta, answer, true);
                },
                [this] { return value("SELECT registrar IS NULL FROM domains WHERE domainId=2") == "1"; }};
    }

    static QStringList holders()
    {
        return {"delete", "label", "added names", "group rename", "drop on a group", "group order",
                "duplicate delete", "a result's failure"};
    }

    // Messages that say something could not be done.
    int failuresTold() const
    {
        return int(std::count_if(mPresenter->messages.cbegin(), mPresenter->messages.cend(),
                                 [](const Presenter::Message &m) { return m.message.contains(QLatin1String("could not")); }));
    }

    int shownWithLabel(int label) const
    {
        int count = 0;
        for (int i = 0; i < mWindow->Displayer()->ListCount(); ++i)
            count += mWindow->Displayer()->GetObject(i)->GetPropertyAsString(QStringLiteral("label")).toInt() == label;
        return count;
    }

private slots:
    void initTestCase()
    {
        FailingLibrary::InstallDiskLayer();
        buildTemplate();
    }
    void init() { startTest(); }
    void cleanup()
    {
        FailingLibrary::SetDiskSpace(-1);
        endTest();
        mServer.reset();
    }

    // Select All, then the command, on a disk with this much room left: a deletion or a label
    // that fails part-way leaves the file as it was and says so once; the viewer then shows what
    // the file holds, as a restart would.
    void batch_onADiskThatFillsPartWay_storesAllOrNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("room");
        for (const char *command : {"delete", "remove", "label"}) {
            // Taking memberships away writes far less than deleting or labelling domains.
            const bool remove = QLatin1String(command) == QLatin1String("remove");
            const QString entry = remove ? "Mine" : "Domains";
            QTest::addRow("%s, full disk", command) << command << entry << qint64(0);
            for (const qint64 kilobytes : remove ? QList<qint64>{4, 16} : QList<qint64>{64, 400})
                QTest::addRow("%s, %lld KB left", command, kilobytes) << command << entry << kilobytes * 1024;
            QTest::addRow("%s, room enough", command) << command << entry << qint64(-1);
        }
    }
    void batch_onADiskThatFillsPartWay_storesAllOrNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, entry);
        QFETCH(qint64, room);
        CommandsWindow *window = openMany();
        window->LSTLibrary()->SetListIndex(rowOf(entry));
        const int before = window->Displayer()->ListCount();
        QVERIFY(before > kManyDomains);
        selectAll();
        mPresenter->messages.clear();

        FailingLibrary::SetDiskSpace(room);
        run(command);
        FailingLibrary::SetDiskSpace(-1);

        const bool stored = room < 0;
        QCOMPARE(failures(), stored ? 0 : 1);
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        const QString inFile = command == QLatin1String("delete") ? value("SELECT count(*) FROM domains")
                               : command == QLatin1String("remove")
                                   ? value("SELECT count(*) FROM groupRelations JOIN groups USING (groupId) "
                                           "WHERE groupName='Mine'")
                                   : value("SELECT count(*) FROM domains WHERE label='5'");
        const int expected = command == QLatin1String("label") ? (stored ? before : 0) : (stored ? 0 : before);
        QCOMPARE(inFile.toInt(), expected);
        if (command == QLatin1String("label"))
            QCOMPARE(shownWithLabel(5), expected);
        else
            QCOMPARE(window->Displayer()->ListCount(), expected);
    }

    // A quit (here the signal a session's end sends) while the failure is told: the batch ends
    // first, with nothing of it stored, and only then does the window close the library, so no
    // statement of the batch runs on a closed library.
    void quitSignal_whileAFailureIsTold_endsTheBatchThenClosesTheLibrary()
    {
        const auto restore = qScopeGuard([] { QuitSignals::Install([] {}); });
        bool quitAsked = false;
        QuitSignals::Install([&quitAsked] {
            quitAsked = true;
            MenuRouter::instance().Quit();
        });
        CommandsWindow *window = openMany();
        const int before = window->Displayer()->ListCount();
        selectAll();
        LogCapture log;
        bool connectedMeanwhile = false;
        mPresenter->onShow = [&](const Presenter::Message &message) {
            if (message.message != kDiskFull)
                return;
            std::raise(SIGTERM);
            QTRY_VERIFY(quitAsked);
            connectedMeanwhile = DBGlobals::MyDB->LinksDb->IsConnected() && window->isVisible();
        };
        FailingLibrary::SetDiskSpace(64 * 1024);
        window->RemoveSelectedDomains();
        FailingLibrary::SetDiskSpace(-1);
        mPresenter->onShow = nullptr;

        QVERIFY(connectedMeanwhile);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!DBGlobals::MyDB->LinksDb->IsConnected());
        QCOMPARE(failures(), 1);
        QVERIFY2(!log.contains(QStringLiteral("not connected")), qPrintable(log.lines().join('\n')));
        QCOMPARE(value("SELECT count(*) FROM domains").toInt(), before);
    }

    // A name another program adds while a failure is told is stored once the message is
    // answered and the batch has ended, in a transaction of its own.
    void addedDomain_whileAFailureIsTold_waitsForTheBatch()
    {
        CommandsWindow *window = openMany();
        const int before = window->Displayer()->ListCount();
        selectAll();
        bool storedMeanwhile = true;
        mPresenter->onShow = [&](const Presenter::Message &message) {
            if (message.message != kDiskFull)
                return;
            FailingLibrary::SetDiskSpace(-1);
            window->AddNamedDomain(QStringLiteral("added.example"));
            // The burst ends, and would be stored now were nothing holding it.
            QSignalSpy burstEnded(window->mAddedNames.pause, &QTimer::timeout);
            QVERIFY(burstEnded.wait());
            storedMeanwhile = value("SELECT count(*) FROM domains WHERE domainName LIKE '%added.example'") != "0";
        };
        FailingLibrary::SetDiskSpace(64 * 1024);
        window->RemoveSelectedDomains();
        mPresenter->onShow = nullptr;

        QVERIFY(!storedMeanwhile);
        QCOMPARE(failures(), 1);
        QCOMPARE(value("SELECT count(*) FROM domains WHERE domainName LIKE '%added.example'"), QStringLiteral("1"));
        QCOMPARE(value("SELECT count(*) FROM domains").toInt(), before + 1);
        QCOMPARE(window->Displayer()->ListCount(), before + 1);
    }

    // A result arrives in the middle of an import, which then ends or is cancelled: the import
    // keeps its all or nothing and its end message tells what the file holds; the result is held
    // meanwhile and stored after it, or its failure told.
    void backgroundResult_duringAnImport_waitsForItsEnd_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("cancel");
        for (const bool cancel : {false, true}) {
            for (const auto &writer : writers())
                QTest::newRow(rowName(writer, cancel ? "cancelled" : "finished")) << writer.first << writer.second
                                                                                  << cancel;
        }
    }
    void backgroundResult_duringAnImport_waitsForItsEnd()
    {
        QFETCH(QString, writer);
        QFETCH(bool, refused);
        QFETCH(bool, cancel);
        CommandsWindow *window = openWithDownSite();
        const int before = domainsInFile();
        const QString path = slowImportOf40(window);
        // Made before the import: a change of the connection's own rules would join its transaction.
        std::optional<FailingLibrary::RefusedColumn> refusing;
        if (refused)
            refusing.emplace(*DBGlobals::MyDB, "domains", "registrar");
        int seen = 0;
        std::optional<bool> storedMeanwhile;
        int inFileMeanwhile = -1;
        whileImporting([&](WNDImportProgress *progress) {
            // Some lines are in by the first look.
            if (++seen == 1) {
                arrive(writer);
                storedMeanwhile = stored(writer);
                inFileMeanwhile = domainsInFile();
                return true;
            }
            if (cancel)
                progress->PushButton1->click();
            return false;
        });
        importPath(path);

        QVERIFY(storedMeanwhile.has_value());
        QVERIFY(!*storedMeanwhile);
        QCOMPARE(inFileMeanwhile, before);
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        const int added = writer == kAddedName ? 1 : 0;
        QCOMPARE(domainsInFile(), before + added + (cancel ? 0 : 40));
        const QString end =
            cancel ? QStringLiteral("The import was cancelled.") : QStringLiteral("40 domains were imported.");
        QCOMPARE(saying(end), 1);
        QCOMPARE(stored(writer), !refused);
        QCOMPARE(saying(kNotSaved), refused ? 1 : 0);
    }

    // A result arrives while a batch's failure is told (the disk is full; events run under the
    // message): the batch keeps nothing and says so once; the result waits and is stored after
    // it, or its failure told.
    void backgroundResult_whileABatchsFailureIsTold_waitsForTheBatch_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("refused");
        for (const auto &writer : writers())
            QTest::newRow(rowName(writer, "batch delete")) << writer.first << writer.second;
    }
    void backgroundResult_whileABatchsFailureIsTold_waitsForTheBatch()
    {
        QFETCH(QString, writer);
        QFETCH(bool, refused);
        CommandsWindow *window = openWithDownSite();
        const int before = domainsInFile();
        selectAll();
        std::optional<FailingLibrary::RefusedColumn> refusing;
        if (refused)
            refusing.emplace(*DBGlobals::MyDB, "domains", "registrar");
        std::optional<bool> storedMeanwhile;
        mPresenter->onShow = [&](const Presenter::Message &message) {
            if (message.message != kDiskFull || storedMeanwhile)
                return;
            FailingLibrary::SetDiskSpace(-1);
            arrive(writer);
            storedMeanwhile = stored(writer);
        };
        FailingLibrary::SetDiskSpace(0);
        window->RemoveSelectedDomains();
        FailingLibrary::SetDiskSpace(-1);
        mPresenter->onShow = nullptr;

        QVERIFY(storedMeanwhile.has_value());
        QVERIFY(!*storedMeanwhile);
        QCOMPARE(failures(), 1);
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(domainsInFile(), before + (writer == kAddedName ? 1 : 0));
        QCOMPARE(stored(writer), !refused);
        QCOMPARE(saying(kNotSaved), refused ? 1 : 0);
    }

    // Each operation that holds the library's transaction while its failure is told, and each
    // writer arriving meanwhile: the writer waits and is in the file once the operation has
    // ended; the operation keeps nothing, says so once, and no other failure is told.
    void write_arrivingWhileAnOperationHoldsTheLibrary_waitsAndIsStored_data()
    {
        QTest::addColumn<QString>("holding");
        QTest::addColumn<QString>("writer");
        for (const QString &holding : holders()) {
            for (const QString &writer : {kWhois, kStatistics, kThumbnail, kAddedName, kDownVerdict})
                QTest::newRow(qPrintable(holding + ", " + writer)) << holding << writer;
        }
    }
    void write_arrivingWhileAnOperationHoldsTheLibrary_waitsAndIsStored()
    {
        QFETCH(QString, holding);
        QFETCH(QString, writer);
        CommandsWindow *window = openWithDownSite();
        window->LSTLibrary()->SetListIndex(cLibraryListbox::kLibraryRow);
        const Holder operation = holder(holding);
        mPresenter->messages.clear();
        std::optional<bool> storedMeanwhile;
        mPresenter->onShow = [&](const Presenter::Message &message) {
            if (message.message != operation.message || storedMeanwhile)
                return;
            FailingLibrary::SetDiskSpace(-1);
            arrive(writer);
            storedMeanwhile = stored(writer);
        };
        operation.run();
        FailingLibrary::SetDiskSpace(-1);
        mPresenter->onShow = nullptr;

        QVERIFY(storedMeanwhile.has_value());
        QVERIFY(!*storedMeanwhile);
        QTRY_VERIFY(stored(writer));
        QVERIFY(operation.keptNothing());
        QCOMPARE(saying(operation.message), 1);
        QCOMPARE(failuresTold(), 1);
        QVERIFY(!DBGlobals::MyDB->LinksDb->InTransaction());
        QCOMPARE(window->mWaitingWrites->Count(), 0);
    }

    // Results that wait are stored in the order they came: the later answer is the one kept.
    void writes_thatWaited_areStoredInTheOrderTheyCame()
    {
        CommandsWindow *window = openWithDownSite();
        const Holder operation = holder(QStringLiteral("group rename"));
        bool arrived = false;
        mPresenter->onShow = [&](const Presenter::Message &) {
            if (std::exchange(arrived, true))
                return;
            for (const char *registrar : {"First Registrar", "Second Registrar"}) {
                ResultStorage::WhoisAnswer answer;
                answer.registrar = QString::fromLatin1(registrar);
                window->StoreWhoisAnswer(kAlpha, answer, false);
            }
        };
        operation.run();
        mPresenter->onShow = nullptr;
        QVERIFY(arrived);
        QTRY_COMPARE(value("SELECT registrar FROM domains WHERE domainId=1"), QStringLiteral("Second Registrar"));
        QCOMPARE(window->mWaitingWrites->Count(), 0);
    }

    // The window closes in the middle of an import: the import is undone, and what waited for it
    // (and names of a burst still gathering) is stored before the library closes.
    void closing_duringAnImport_storesWhatWaitedBeforeTheLibraryCloses_data()
    {
        QTest::addColumn<QString>("writer");
        for (const QString &writer : {kWhois, kStatistics, kThumbnail, kAddedName, kDownVerdict})
            QTest::newRow(qPrintable(writer)) << writer;
    }
    void closing_duringAnImport_storesWhatWaitedBeforeTheLibraryCloses()
    {
        QFETCH(QString, writer);
        CommandsWindow *window = openWithDownSite();
        const int before = domainsInFile();
        const QString path = slowImportOf40(window);
        std::optional<bool> storedMeanwhile;
        whileImporting([&](WNDImportProgress *) {
            arrive(writer);
            // One more name, whose burst has not ended when the window closes.
            window->AddNamedDomain(QStringLiteral("late.example"));
            storedMeanwhile = stored(writer);
            window->close();
            return false;
        });
        importPath(path);

        QVERIFY(storedMeanwhile.has_value());
        QVERIFY(!*storedMeanwhile);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(!DBGlobals::MyDB->LinksDb->IsConnected());
        QVERIFY(stored(writer));
        QCOMPARE(value("SELECT count(*) FROM domains WHERE domainName LIKE '%late.example'"), QStringLiteral("1"));
        QCOMPARE(domainsInFile(), before + 1 + (writer == kAddedName ? 1 : 0));
        QCOMPARE(failuresTold(), 0);
    }

    // While the delete's question waits, the user changes other things (the question is modal to
    // the main window only): the batch owns the library, so each change is refused, and each is
    // told, however many came before it; nothing of them reaches the file.
    void userChanges_whileTheDeleteAsks_areEachRefusedAndTold()
    {
        CommandsWindow *window = open();
        selectAll();
        const QString groups = rows(QStringLiteral("SELECT groupName FROM groups ORDER BY groupid")).join('|');
        const QString refused = QStringLiteral("The library could not be saved: another change is still being made to it.");
        QList<int> toldAfterEach;
        // The three refusals are answered first, inside the question, which the user cancels.
        mPresenter->buttonAnswers << Presenter::Button::Action << Presenter::Button::Action
                                  << Presenter::Button::Action << Presenter::Button::Cancel;
        bool asked = false;
        mPresenter->onShow = [&](const Presenter::Message &message) {
            if (message.message == refused || std::exchange(asked, true))
                return;
            for (const QString &name : {QStringLiteral("Mine"), QStringLiteral("Any"), QStringLiteral("Mine")}) {
                const int row = rowOf(name);
                window->LSTLibrary()->SetCell(row, 0, name + QStringLiteral(" renamed"));
                window->LSTLibrary()->UpdateName(row);
                toldAfterEach << saying(refused);
            }
        };
        window->RemoveSelectedDomains();
        mPresenter->onShow = nullptr;

        QCOMPARE(toldAfterEach, (QList<int>{1, 2, 3}));
        QCOMPARE(rows(QStringLiteral("SELECT groupName FROM groups ORDER BY groupid")).join('|'), groups);
        QVERIFY(rowOf(QStringLiteral("Mine")) > 0);
        QVERIFY(rowOf(QStringLiteral("Any")) > 0);
        QCOMPARE(window->Displayer()->ListCount(), 4);
    }

    // The library list read its groups part-way as the window opened (told): closing the window
    // writes no order back, so the groups it did not read keep their place in the file. (An index
    // on the order lets the rows come one by one, so a read can fail after some of them.)
    void closing_afterTheGroupsWereReadPartWay_leavesTheirOrder()
    {
        const QString order = QStringLiteral("SELECT groupName, sortOrder FROM groups ORDER BY groupid");
        std::unique_ptr<FailingLibrary::UnreadableRows> unreadable;
        CommandsWindow *window = openWindow([&unreadable](CommandsWindow *) {
            runOnConnection("CREATE INDEX groupsInOrder ON groups (sortOrder)");
            unreadable = std::make_unique<FailingLibrary::UnreadableRows>(*DBGlobals::MyDB, "groups", 4);
        });
        unreadable.reset();
        const QStringList before = rows(order);
        QVERIFY(window->LSTLibrary()->ListCount() < 2 + rows(QStringLiteral("SELECT groupid FROM groups")).size());
        window->close();
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(rows(order), before);
    }
};

QTEST_MAIN(TestWNDMainBatches)
#include "TestWNDMainBatches.moc"
