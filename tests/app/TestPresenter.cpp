// Messages held while a window is shown: they wait for the event loop, each different one once,
// and a question is still asked at once.

#include "FakePresenter.h"

#include <QtTest>

class TestPresenter : public QObject {
    Q_OBJECT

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
};

QTEST_MAIN(TestPresenter)
#include "TestPresenter.moc"
