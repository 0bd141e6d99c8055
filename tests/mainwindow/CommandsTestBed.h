#pragma once

// What the tests of the main window's commands share: a fixture library of four domains with
// history in every table, two groups and a refusing trigger; a window whose themes come from a
// test folder; and the helpers that drive its menus and sheets.

#include "mainwindow/WNDMain.h"

#include "../database/LibraryFixture.h"
#include "FakePresenter.h"
#include "FakeWhois.h"
#include "LoopbackHttpServer.h"
#include "RenderProbe.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "app/MGlobals.h"
#include "app/MenuItem.h"
#include "app/MenuRouter.h"
#include "app/Resources.h"
#include "controls/ActionBar.h"
#include "controls/ActionButton.h"
#include "database/DBGlobals.h"
#include "domaininfo/KeyChainManager.h"
#include "domaininfo/WNDDomainInfo.h"
#include "exchange/ImportCSVWindow.h"
#include "exchange/WNDImportProgress.h"
#include "exchange/WNDExport.h"
#include "mainwindow/CCDomainDetails.h"
#include "prefs/PreferenceKeys.h"
#include "prefs/Preferences.h"
#include "sitedata/WNDGetDomainThumb.h"
#include "sitedata/WebSiteDetails.h"
#include "viewer/TMRDomainAnimator.h"
#include "whois/BatchDomainQuery.h"
#include "windowing/SearchFieldToolbarItem.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <optional>

namespace CommandsFixture {

const QString kDatabaseName = QStringLiteral("Sitemarq Database");

// Ids of the fixture's domains, in the order they are stored.
constexpr qint64 kAlpha = 1;
constexpr qint64 kBeta = 2;
constexpr qint64 kGamma = 3;
constexpr qint64 kHostile = 4;

const char *const kDomainTables[] = {"domains", "groupRelations", "downTime", "nameServers",
                                     "tags",    "pageRanks",      "backLinks", "alexaRanks"};

// Four domains, each with a row in every table that keeps a domain's history; "Mine" holds alpha
// and beta, the smart group "Any" matches alpha or beta by name. A trigger refuses one name, as a
// full disk or a damaged file would refuse a row.
const char *const kFixtureSql = R"SQL(
INSERT INTO groups (groupName, groupSql) VALUES ('Mine', NULL);
INSERT INTO groups (groupName, groupSql)
    VALUES ('Any', 'SELECT * FROM Domains WHERE domainName LIKE ''%beta%'' OR domainName LIKE ''%alpha%''');
INSERT INTO domains (domainName, LastUpdated, rssUrl, atomUrl) VALUES ('http://alpha.example', '2030-01-01', 'https://alpha.example/rss', 'https://alpha.example/atom');
INSERT INTO domains (domainName, LastUpdated, atomUrl) VALUES ('http://beta.example', '2030-01-01', 'https://beta.example/atom');
INSERT INTO domains (domainName, LastUpdated, rssUrl) VALUES ('gamma.example', '2030-01-01', 'javascript:alert(1)');
INSERT INTO domains (domainName, LastUpdated, pageTitle, pageDescription, Expiring, Created, currentPageRank, totalTags)
    VALUES ('http://hostile.example', '2030-01-01', '<script>alert(1)</script>', '"Quoted" & <b>bold</b>', '2031-03-05',
            'not a date', 4, 2);
INSERT INTO backLinks (domainId, backLinkUrl, backClickLinkUrl) VALUES (4, '<i>evil</i>', 'javascript:alert(2)');
INSERT INTO backLinks (domainId, backLinkUrl, backClickLinkUrl) VALUES (4, 'good.example', 'https://good.example/');
INSERT INTO tags (domainId, tagName, count) VALUES (4, 'seo', 9);
INSERT INTO groupRelations (groupId, domainId) SELECT groupId, 1 FROM groups WHERE groupName = 'Mine';
INSERT INTO groupRelations (groupId, domainId) SELECT groupId, 2 FROM groups WHERE groupName = 'Mine';
INSERT INTO groupRelations (groupId, domainId) SELECT groupId, 3 FROM groups WHERE groupName = 'My Domains';
CREATE TRIGGER refuse BEFORE INSERT ON domains WHEN NEW.domainName IN ('refused.example', 'http://refused.example')
    BEGIN SELECT RAISE(ABORT, 'refused'); END;
)SQL";

// The window with its themes taken from a test folder, telling when an entry is loaded.
class CommandsWindow : public WNDMain {
public:
    FolderItem plugIns;
    std::function<void()> onGroupSelected;
    // In order: the refreshing fetches of the details page (forced, refetching, without WHOIS:
    // "fetch <id> <details> <thumbnail>"), the thumbnails asked for ("thumbnail <id>") and, when they
    // are only recorded, the refreshes ("refresh <details> <whois> <thumbnails>").
    QStringList calls;
    // Thumbnails are only recorded, not loaded from the home page.
    bool recordThumbnails = false;
    // Refreshes are only recorded, not carried out.
    bool recordRefreshes = false;

    FolderItem GetPlugInsFolder() override { return plugIns; }
    void GetWebSiteDetails(int domainId, bool force, bool refetch, bool siteDetails, bool whois, bool thumbnail) override
    {
        if (force && refetch && !whois)
            calls << QStringLiteral("fetch %1 %2 %3").arg(domainId).arg(siteDetails).arg(thumbnail);
        WNDMain::GetWebSiteDetails(domainId, force, refetch, siteDetails, whois, thumbnail);
    }
    void GetThumbnailPicture(int domainId) override
    {
        calls << QStringLiteral("thumbnail %1").arg(domainId);
        if (!recordThumbnails)
            WNDMain::GetThumbnailPicture(domainId);
    }
    void UpdateSEODetails(bool siteDetails, bool whois, bool thumbnails) override
    {
        if (recordRefreshes)
            calls << QStringLiteral("refresh %1 %2 %3").arg(siteDetails).arg(whois).arg(thumbnails);
        else
            WNDMain::UpdateSEODetails(siteDetails, whois, thumbnails);
    }
    void LSTLibrary_GroupSelected(cLibraryListbox *list, const QString &sql) override
    {
        if (onGroupSelected)
            onGroupSelected();
        WNDMain::LSTLibrary_GroupSelected(list, sql);
    }
};

// Reaches the viewer's own hit test, which a click on it goes through.
struct ViewerHit : DomainViewer {
    static cDisplayObjectRef At(const DomainViewer &viewer, int x, int y)
    {
        return (viewer.*&ViewerHit::GetObjectAtOffset)(x, y);
    }
};

using TestFiles::ReadFile;
using TestFiles::WriteFile;

QByteArray FixtureBytes(const QString &name)
{
    return ReadFile(QStringLiteral(SITEMARQ_TEST_DATA "/") + name);
}

} // namespace CommandsFixture

using namespace CommandsFixture;

class CommandsTestBed {
protected:
    QTemporaryDir mTemplate;
    std::unique_ptr<TestHome> mHome;
    std::unique_ptr<FakePresenter> mPresenter;
    std::unique_ptr<FakeWhois> mWhois;
    CommandsWindow *mWindow = nullptr;
    QList<QUrl> mOpened;

    QString libraryPath() const { return mHome->dataHome() + QStringLiteral("/Sitemarq/") + kDatabaseName; }
    QString plugInsPath() const { return mHome->path() + QStringLiteral("/PlugIns"); }

    QString value(const QString &sql) const { return LibraryFixture::value(libraryPath(), sql); }
    QStringList rows(const QString &sql) const { return LibraryFixture::rows(libraryPath(), sql); }

    // The window on a copy of the fixture library, shown and filled; the links it opens are recorded.
    CommandsWindow *open()
    {
        return openWindow([this](CommandsWindow *window) {
            window->mHandling.openUrl = [this](const QUrl &url) { mOpened << url; };
        });
    }

    // Clicks the domain's row in the viewer, where the viewer itself finds it.
    void clickDomain(qint64 id)
    {
        DomainViewer *viewer = mWindow->Displayer();
        const int x = viewer->width() / 2;
        for (int y = viewer->HeaderHeight() + 1; y < viewer->height(); ++y) {
            const cDisplayObjectRef found = ViewerHit::At(*viewer, x, y);
            if (found && found->GetDomainId() == id) {
                QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(x, y + 2));
                QCOMPARE(viewer->GetDomainId(viewer->Listindex()), id);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("domain %1 is not in view").arg(id)));
    }

    int rowOf(const QString &name) const { return mWindow->LSTLibrary()->GetColumnAsArray(0).indexOf(name); }
    // Gives the smart group "Any" a stored query that never ends, and leaves it chosen.
    void makeAnyRunaway()
    {
        cLibraryListbox *list = mWindow->LSTLibrary();
        list->SetListIndex(rowOf(QStringLiteral("Any")));
        list->EditCurrentGroupSQL(QStringLiteral(
            "SELECT * FROM Domains WHERE domainId IN (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
            "SELECT x FROM n)"));
    }

    // The fixture library opened, and the window on it shown and filled; `prepare` sees the window
    // before it shows.
    CommandsWindow *openWindow(const std::function<void(CommandsWindow *)> &prepare = {})
    {
        Preferences::instance().Load();
        QDir().mkpath(mHome->dataHome() + QStringLiteral("/Sitemarq"));
        QFile::copy(mTemplate.filePath(kDatabaseName), libraryPath());
        DBGlobals::MyDB = std::make_shared<DomainLibrary>();
        DBGlobals::MyDB->NewDB(kDatabaseName, FolderItem(mHome->dataHome() + QStringLiteral("/Sitemarq")));
        mWindow = new CommandsWindow;
        mWindow->plugIns = FolderItem(plugInsPath());
        if (prepare)
            prepare(mWindow);
        mWindow->show();
        if (!QTest::qWaitForWindowExposed(mWindow))
            qWarning("the window was not exposed");
        if (!QTest::qWaitFor([this] { return !mWindow->FillingAtStart(); }))
            qWarning("the viewer was not filled");
        return mWindow;
    }

    void select(const QList<qint64> &ids)
    {
        DomainViewer *viewer = mWindow->Displayer();
        viewer->RemoveAllSelection();
        for (const qint64 id : ids) {
            const cDisplayObjectRef domain = viewer->GetObjectForDomainID(id);
            QVERIFY2(domain, qPrintable(QString::number(id)));
            viewer->SelectObject(domain, true, true);
        }
    }

    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (int i = 0; i < mWindow->Displayer()->ListCount(); ++i)
            ids << mWindow->Displayer()->GetDomainId(i);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    void trigger(const char *name) { mWindow->MenuItemNamed(QLatin1String(name))->trigger(); }

    int rowsOfDomain(qint64 id) const
    {
        int count = 0;
        for (const char *table : kDomainTables)
            count += value(QStringLiteral("SELECT count(*) FROM %1 WHERE domainId=%2").arg(QLatin1String(table)).arg(id)).toInt();
        return count;
    }

    void activate(QWidget *window)
    {
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    }

    // Answers the sheet the next command shows, once it is up.
    void answerSheet(const std::function<void(QWidget *sheet)> &answer)
    {
        QTimer::singleShot(0, [answer] {
            QWidget *sheet = QApplication::activeModalWidget();
            QVERIFY(sheet);
            answer(sheet);
        });
    }

    // Imports a fixture file through File > Import CSV..., telling the mapping sheet whether its
    // first line holds the headings.
    void importFile(const QString &name, bool header)
    {
        mPresenter->pathAnswers.enqueue(QStringLiteral(SITEMARQ_TEST_DATA "/") + name);
        answerSheet([header](QWidget *sheet) {
            auto *mapping = qobject_cast<ImportCSVWindow *>(sheet);
            QVERIFY(mapping);
            mapping->BtnUseFirstLine->setChecked(header);
            mapping->BtnOK->click();
        });
        trigger("FileImportCSV");
    }

    // A CSV file of `count` new domain names, one a line.
    QString writeLines(int count)
    {
        QByteArray text;
        for (int i = 1; i <= count; ++i)
            text += "domain-" + QByteArray::number(i) + ".example,Registrar " + QByteArray::number(i) + "\n";
        const QString path = mHome->path() + QStringLiteral("/lines.csv");
        WriteFile(path, text);
        return path;
    }

    // Imports the file, its first line not a header, with the fields as the sheet presets them.
    void importPath(const QString &path)
    {
        mPresenter->pathAnswers.enqueue(path);
        answerSheet([](QWidget *sheet) {
            auto *mapping = qobject_cast<ImportCSVWindow *>(sheet);
            QVERIFY(mapping);
            mapping->BtnOK->click();
        });
        trigger("FileImportCSV");
    }

    // Calls `look` between the steps of the next import, once its progress window shows, until
    // it answers false.
    void whileImporting(const std::function<bool(WNDImportProgress *)> &look)
    {
        auto *timer = new QTimer(mWindow);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, look] {
            auto *progress = qobject_cast<WNDImportProgress *>(QApplication::activeModalWidget());
            if (progress && progress->isVisible() && !look(progress))
                timer->deleteLater(), timer->stop();
        });
        timer->start();
    }

    // Exports the shown entry with the columns the chooser starts with into `path`.
    void exportTo(const QString &path)
    {
        mPresenter->pathAnswers.enqueue(path);
        answerSheet([](QWidget *sheet) {
            auto *chooser = qobject_cast<WNDExport *>(sheet);
            QVERIFY(chooser);
            chooser->btnExport->click();
        });
        trigger("FileExportAsCSV");
    }

    void waitForPage(const std::function<void()> &render)
    {
        QSignalSpy loaded(mWindow->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded);
        render();
        QVERIFY(loaded.wait(15000));
    }

    // The text of a PDF file, as pdftotext reads it.
    static QString pdfText(const QString &path)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
            return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(pdftotext.readAllStandardError()));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // The text the details pane shows now, as its page gives it.
    QString paneText() const
    {
        return pageAnswer<QString>(QStringLiteral("<the page gave no text>"), [this](auto answer) {
            mWindow->CCDomainDetails1()->Page()->toPlainText(answer);
        });
    }

    // What `script` gives, run in the page the details pane shows now; an invalid value when the
    // page gave nothing.
    QVariant paneScript(const QString &script) const
    {
        return pageAnswer<QVariant>(QVariant(), [this, &script](auto answer) {
            mWindow->CCDomainDetails1()->Page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, answer);
        });
    }

    // The answer a page gives asynchronously to `ask`, or `none` when it gives none in time.
    template <typename T, typename Ask>
    static T pageAnswer(const T &none, const Ask &ask)
    {
        auto given = std::make_shared<std::optional<T>>();
        ask([given](const T &answer) { *given = answer; });
        if (!QTest::qWaitFor([given] { return given->has_value(); }, 10000))
            return none;
        return **given;
    }

    // The fixture library, made once for every test.
    void buildTemplate()
    {
        TestHome home;
        FakePresenter presenter;
        {
            DomainLibrary library;
            library.NewDB(kDatabaseName, FolderItem(mTemplate.path()));
            library.CloseDB();
        }
        LibraryFixture::run(mTemplate.filePath(kDatabaseName), QString::fromUtf8(kFixtureSql));
        // Every domain has history in every table.
        QString history;
        for (qint64 id = kAlpha; id <= kHostile; ++id) {
            history += QStringLiteral("INSERT INTO downTime (domainId) VALUES (%1);"
                                      "INSERT INTO nameServers (domainId, dnsServer) VALUES (%1, 'ns.example');"
                                      "INSERT INTO pageRanks (domainId, pageRank) VALUES (%1, 3);"
                                      "INSERT INTO alexaRanks (domainId, alexaRank) VALUES (%1, 30);")
                           .arg(id);
            if (id != kHostile)
                history += QStringLiteral("INSERT INTO backLinks (domainId, backLinkUrl) VALUES (%1, 'l');"
                                          "INSERT INTO tags (domainId, tagName, count) VALUES (%1, 't', 1);")
                               .arg(id);
        }
        LibraryFixture::run(mTemplate.filePath(kDatabaseName), history);
        MGlobals::SetColumnHeaders();
        MGlobals::LoadResources();
    }

    void startTest()
    {
        mHome = std::make_unique<TestHome>();
        mPresenter = std::make_unique<FakePresenter>();
        mWhois = std::make_unique<FakeWhois>();
        mOpened.clear();
        // Settings of an earlier test stay in memory unless a file replaces them.
        WriteFile(mHome->configHome() + QStringLiteral("/com.velkweb.sitemarq.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportableItem><dictionary></dictionary>"
                  "</TransportableItem>");
        WriteFile(plugInsPath() + QStringLiteral("/default/index.html"), FixtureBytes(QStringLiteral("details-template.html")));
        WriteFile(plugInsPath() + QStringLiteral("/Night/index.html"), "<p>night {%-DOMAIN-%}</p>");
        WriteFile(plugInsPath() + QStringLiteral("/.hidden/index.html"), "hidden");
        WriteFile(plugInsPath() + QStringLiteral("/notes.txt"), "not a theme");
        QDir().mkpath(plugInsPath() + QStringLiteral("/Empty"));
    }

    void endTest()
    {
        if (WNDDomainInfo *info = WNDDomainInfo::Current())
            delete info;
        if (MGlobals::GetThumbPicWindowVisible)
            WNDGetDomainThumb::instance()->Close();
        delete mWindow;
        mWindow = nullptr;
        if (DBGlobals::MyDB)
            DBGlobals::MyDB->CloseDB();
        DBGlobals::MyDB.reset();
        mWhois.reset();
        mPresenter.reset();
        mHome.reset();
    }
};
