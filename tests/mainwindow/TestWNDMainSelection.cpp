// The main window as the user's selection leads it: the details pane and the domain report show
// the domain selected as the library holds it, and the File menu's commands act on that
// selection wherever the keyboard focus is.

#include "CommandsTestBed.h"

#include "controls/TextFieldUndo.h"
#include "domaininfo/FWPushbutton.h"

#include <QStandardPaths>

class TestWNDMainSelection : public QObject, public CommandsTestBed {
    Q_OBJECT

    void storeRegistration(qint64 id, const QString &registrar, const QString &owner)
    {
        DBGlobals::MyDB->SQLExecute(QStringLiteral("UPDATE domains SET registrar=?, Owner=? WHERE domainId=?"),
                                    {registrar, owner, id});
        DBGlobals::MyDB->CommitDB();
    }

    // Replaces the text of a field of the domain info window as typing does.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
    }

private slots:
    void initTestCase() { buildTemplate(); }
    void init() { startTest(); }
    void cleanup() { endTest(); }

    // ---- The page after an edit ----

    // Edited in the domain info window and applied, the domain's registration shows in the pane
    // and in a report asked for at once, as the library holds it.
    void savedEdit_showsInThePaneAndInTheReport()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed here; scripts/packages.txt installs it");
        CommandsWindow *window = open();
        activate(window);
        storeRegistration(kAlpha, QStringLiteral("Registrar Three"), QStringLiteral("Owner Three"));
        waitForPage([this] { clickDomain(kAlpha); });
        QVERIFY(paneText().contains(QLatin1String("Registrar Three / Owner Three")));
        QTRY_VERIFY(!window->TMRSetFocus()->isActive());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        WNDDomainInfo *info = WNDDomainInfo::Current();
        QVERIFY(info);
        QVERIFY(QTest::qWaitForWindowExposed(info));
        QCOMPARE(info->DomainID, kAlpha);
        retype(info->txtRegistrar, QStringLiteral("Registrar Nine"));
        retype(info->CBOwner, QStringLiteral("Owner Nine"));
        QSignalSpy loaded(window->CCDomainDetails1(), &CCDomainDetails::DocumentLoaded);
        QTest::mouseClick(info->FWPBOK, Qt::LeftButton, {}, info->FWPBOK->rect().center());
        QCOMPARE(value(QStringLiteral("SELECT registrar || ' / ' || Owner FROM domains WHERE domainId=1")),
                 QStringLiteral("Registrar Nine / Owner Nine"));
        QCOMPARE(window->Displayer()->GetObjectForDomainID(kAlpha)->GetPropertyAsString(QStringLiteral("registrar")),
                 QStringLiteral("Registrar Nine"));

        // The report is asked for before the pane has shown the edit.
        const QString path = mHome->path() + QStringLiteral("/alpha.pdf");
        mPresenter->pathAnswers.enqueue(path);
        trigger("FileExportDomainReport");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 30000);
        const QString report = pdfText(path);
        QVERIFY2(report.contains(QLatin1String("Registrar Nine / Owner Nine")), qPrintable(report));
        QVERIFY(!report.contains(QLatin1String("Three")));

        QVERIFY(loaded.size() > 0 || loaded.wait(15000));
        QVERIFY(window->tempfield()->toPlainText().contains(QLatin1String("Registrar Nine / Owner Nine")));
        const QString shown = paneText();
        QVERIFY2(shown.contains(QLatin1String("Registrar Nine / Owner Nine")), qPrintable(shown));
        QVERIFY(mPresenter->messages.isEmpty());
        // Nothing is fetched for a name that stayed.
        QCOMPARE(window->TMRAnimateDisplayer()->Count(), 0);
    }
};

QTEST_MAIN(TestWNDMainSelection)
#include "TestWNDMainSelection.moc"
