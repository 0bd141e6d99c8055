// Messages held while a window is shown: they wait for the event loop, each different one once,
// and a question is still asked at once. The program's message box: Escape, its close button and
// a quit that arrives while it shows take the safe answer, and the quit goes on to end the program.

#include "FakePresenter.h"
#include "TestHome.h"
#include "app/MenuRouter.h"
#include "app/QuitSignals.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>

namespace {

// Calls `act` with the program's message box once it shows, from the event loop it runs.
void WhenTheBoxShows(const std::function<void(QMessageBox *)> &act, int triesLeft = 1000)
{
    QTimer::singleShot(1, qApp, [act, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            act(box);
        else if (triesLeft > 0)
            WhenTheBoxShows(act, triesLeft - 1);
    });
}

// Calls `act` with the modal window that shows next, from the event loop it runs.
void WhenModal(const std::function<void(QWidget *)> &act, int triesLeft = 1000)
{
    QTimer::singleShot(1, qApp, [act, triesLeft] {
        QWidget *shown = QApplication::activeModalWidget();
        if (shown && shown->isVisible())
            act(shown);
        else if (triesLeft > 0)
            WhenModal(act, triesLeft - 1);
    });
}

} // namespace

class TestPresenter : public QObject {
    Q_OBJECT

    // The message boxes the program shows: a note, a question with Cancel, and the start-up's
    // choice between quitting and another way on, which has no Cancel.
    static void safeAnswers()
    {
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("alternate");
        QTest::addColumn<Presenter::Button>("safe");
        QTest::newRow("OK") << "" << "" << Presenter::Button::Action;
        QTest::newRow("Delete or Cancel") << "Cancel" << "" << Presenter::Button::Cancel;
        QTest::newRow("Quit or Set Aside") << "" << "Set Aside and Start New" << Presenter::Button::Action;
        QTest::newRow("all three") << "Cancel" << "Don't Save" << Presenter::Button::Cancel;
    }

private slots:
    void hold_keepsOKMessagesForTheEventLoop_eachOnce()
    {
        FakePresenter presenter;
        {
            Presenter::Hold outer;
            {
                Presenter::Hold inner;
                Presenter::Tell(QStringLiteral("The library is not connected."), QStringLiteral("SELECT 1"));
            }
            Presenter::Tell(QStringLiteral("The library is not connected."), QStringLiteral("SELECT 1"));
            Presenter::Tell(QStringLiteral("The library is not connected."), QStringLiteral("SELECT 2"));
            QVERIFY(presenter.messages.isEmpty());
        }
        // Not within the pass that ended the hold either.
        QVERIFY(presenter.messages.isEmpty());
        QTRY_COMPARE(presenter.messages.size(), 2);
        QCOMPARE(presenter.messages[0].explanation, QStringLiteral("SELECT 1"));
        QCOMPARE(presenter.messages[1].explanation, QStringLiteral("SELECT 2"));

        Presenter::Tell(QStringLiteral("Shown at once without a hold."));
        QCOMPARE(presenter.messages.size(), 3);
    }

    void hold_asksAQuestionAtOnce()
    {
        FakePresenter presenter;
        presenter.buttonAnswers << Presenter::Button::Cancel;
        Presenter::Hold hold;
        Presenter::Message question;
        question.message = QStringLiteral("Delete the group?");
        question.cancelCaption = QStringLiteral("Cancel");
        QCOMPARE(Presenter::instance().ShowMessage(question), Presenter::Button::Cancel);
        QCOMPARE(presenter.messages.size(), 1);
    }


    void qtMessage_escapeAndTheCloseButton_takeTheSafeAnswer_data()
    {
        safeAnswers();
    }
    void qtMessage_escapeAndTheCloseButton_takeTheSafeAnswer()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(Presenter::Button, safe);
        Presenter::Message message;
        message.message = QStringLiteral("Quit?");
        message.cancelCaption = cancel;
        message.alternateCaption = alternate;
        QtPresenter presenter;
        for (const bool escape : {true, false}) {
            QString stuck;
            WhenTheBoxShows([escape, &stuck](QMessageBox *box) {
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
                // A box that ignored them is ended with its last button, for the test to go on.
                if (box->isVisible()) {
                    stuck = escape ? QStringLiteral("Escape") : QStringLiteral("the close button");
                    box->buttons().constLast()->click();
                }
            });
            QCOMPARE(presenter.ShowMessage(message), safe);
            QVERIFY2(stuck.isEmpty(), qPrintable(stuck + QStringLiteral(" did not close the box")));
        }
    }

    // A file dialog asked for without a folder of its own opens in the home folder, not where the
    // program was started, and after a choice in the folder chosen last, for saving and opening.
    void qtFileDialogs_openInTheHomeFolderThenWhereTheLastChoiceWas()
    {
        TestHome home;
        const QString started = QDir::currentPath();
        QDir::setCurrent(QStringLiteral("/"));
        const auto restore = qScopeGuard([started] { QDir::setCurrent(started); });
        const QString reports = home.path() + QStringLiteral("/Reports");
        QVERIFY(QDir().mkpath(reports));
        QtPresenter presenter;
        Presenter::FileRequest request;
        request.title = QStringLiteral("Save the domain report to...");
        request.suggestedName = QStringLiteral("alpha.example Report.pdf");

        QString opened;
        const auto answer = [&opened](const QString &chosen) {
            WhenModal([&opened, chosen](QWidget *shown) {
                auto *dialog = qobject_cast<QFileDialog *>(shown);
                QVERIFY(dialog);
                opened = dialog->directory().absolutePath();
                if (chosen.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(chosen);
                    static_cast<QDialog *>(dialog)->accept();
                }
            });
        };
        answer({});
        QCOMPARE(presenter.GetSaveFile(request), QString());
        QCOMPARE(opened, QDir(home.path()).absolutePath());

        const QString chosen = reports + QStringLiteral("/alpha.example Report.pdf");
        answer(chosen);
        QCOMPARE(presenter.GetSaveFile(request), chosen);
        QCOMPARE(opened, QDir(home.path()).absolutePath());

        Presenter::FileRequest open;
        open.title = QStringLiteral("Select a CSV file");
        answer({});
        QCOMPARE(presenter.GetOpenFile(open), QString());
        QCOMPARE(opened, reports);
        answer({});
        presenter.GetSaveFile(request);
        QCOMPARE(opened, reports);

        // A folder asked for is where the dialog opens.
        open.directory = home.path();
        answer({});
        presenter.GetOpenFile(open);
        QCOMPARE(opened, QDir(home.path()).absolutePath());
    }

    // A note raised while a box shows (a write's failure, from the events the box lets run) waits
    // for the box's answer and then shows; the same note as the one on the screen joins it.
    void qtMessage_raisedWhileAnotherShows_waitsForItsAnswer()
    {
        QtPresenter presenter;
        Presenter::setInstance(&presenter);
        const auto restore = qScopeGuard([] { Presenter::setInstance(nullptr); });
        QStringList shown;
        std::function<void(QMessageBox *)> answer = [&](QMessageBox *box) {
            shown << box->text();
            if (shown.size() == 1) {
                Presenter::Tell(QStringLiteral("The library could not be saved: the disk is full."));
                Presenter::Tell(QStringLiteral("The library could not be saved: another program is using it."));
                QCOMPARE(QApplication::activeModalWidget(), box);
                WhenTheBoxShows(answer);
            }
            box->buttons().constFirst()->click();
        };
        WhenTheBoxShows(answer);
        Presenter::Tell(QStringLiteral("The library could not be saved: the disk is full."));
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown, (QStringList{"The library could not be saved: the disk is full.",
                                     "The library could not be saved: another program is using it."}));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // SIGTERM while a message shows, as logout and SIGINT come: the message takes its safe answer
    // and the quit closes the windows and ends the event loop.
    void quitSignal_whileAMessageShows_endsTheProgram_data()
    {
        safeAnswers();
    }
    void quitSignal_whileAMessageShows_endsTheProgram()
    {
        QFETCH(QString, cancel);
        QFETCH(QString, alternate);
        QFETCH(Presenter::Button, safe);
        QtPresenter presenter;
        Presenter::setInstance(&presenter);
        QuitSignals::Install([] { MenuRouter::instance().Quit(); });
        const auto restore = qScopeGuard([] {
            Presenter::setInstance(nullptr);
            QuitSignals::Install([] {});
        });
        QWidget window;
        window.show();

        Presenter::Button answer = Presenter::Button::None;
        QTimer::singleShot(0, qApp, [&] {
            Presenter::Message message;
            message.message = QStringLiteral("The library could not be saved.");
            message.cancelCaption = cancel;
            message.alternateCaption = alternate;
            message.parent = &window;
            answer = Presenter::instance().ShowMessage(message);
        });
        WhenTheBoxShows([](QMessageBox *) { std::raise(SIGTERM); });
        // A quit that is lost leaves the loop running.
        QTimer lost;
        lost.setSingleShot(true);
        connect(&lost, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        lost.start(10000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(answer, safe);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestPresenter)
#include "TestPresenter.moc"
