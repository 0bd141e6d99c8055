#include "app/HelpTags.h"

#include <QToolTip>
#include <QtTest>

class TestHelpTags : public QObject {
    Q_OBJECT
private slots:
    void showTag_showsTheTextAndHideTagHidesIt()
    {
        HelpTags::ShowTag(40, 60, QStringLiteral("Add a domain"));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Add a domain"));
        HelpTags::HideTag();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void hideTag_withoutATag_doesNothing()
    {
        HelpTags::HideTag();
        QVERIFY(!QToolTip::isVisible());
    }
};

QTEST_MAIN(TestHelpTags)
#include "TestHelpTags.moc"
