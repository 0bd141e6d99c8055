#include "app/Localizable.h"
#include "app/kCommonStrings.h"
#include "app/mLocalization.h"

#include <QtTest>

class TestLocalizable : public QObject {
    Q_OBJECT
private slots:
    void builtInTexts_areReturnedExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tomorrow") << mLocalization::ktommorow() << "Tomorrow";
        QTest::newRow("no final stop") << mLocalization::kConfirmDeleteExpl() << "The action can not be undone";
        QTest::newRow("comma kept") << kCommonStrings::kOpenInWebMsg() << "Would you like to open, ^0 in your web browser?";
        QTest::newRow("two returns") << mLocalization::kCantCreateiCalCalendar()
                                     << "iCal syncing could not be completed\r\rSitemarq could not create a custom "
                                        "calendar in your iCal Calendar. Try syncing again later.";
    }
    void builtInTexts_areReturnedExactly()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void makerAddresses_comeFromTheSetting()
    {
        Localizable::SetMakerWebSite(QStringLiteral("http://127.0.0.1:9/"));
        QVERIFY(kCommonStrings::kCantFindHelpExpl().contains(QStringLiteral(" http://127.0.0.1:9/ and download")));
        QVERIFY(kCommonStrings::kUnableToMakeDatabaseMSG().contains(QStringLiteral(" http://127.0.0.1:9/support/ and we")));
    }
};

QTEST_GUILESS_MAIN(TestLocalizable)
#include "TestLocalizable.moc"
