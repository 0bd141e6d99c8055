#include "viewer/ValueOrder.h"

#include <QDate>
#include <QtTest>

#include <limits>

// The order of values when the viewer sorts by a column.
class TestValueOrder : public QObject {
    Q_OBJECT

private slots:
    // Every pair of values, whatever numbers the library holds, has one order that a sort can rely
    // on: no value before itself, the reverse pair the other way, and transitive.
    void compare_isAStrictOrder_evenForNumbersThatAreNone()
    {
        const double infinite = std::numeric_limits<double>::infinity();
        const QList<QVariant> values{QVariant(std::numeric_limits<double>::quiet_NaN()), QVariant(-infinite),
                                     QVariant(qint64(-3)), QVariant(0.5), QVariant(2), QVariant(infinite),
                                     QVariant(std::numeric_limits<double>::quiet_NaN()), QVariant(),
                                     QVariant(QDate(2030, 1, 1)), QVariant(QStringLiteral("text"))};
        for (const QVariant &a : values) {
            for (const QVariant &b : values) {
                QCOMPARE(ValueOrder::Compare(a, b), -ValueOrder::Compare(b, a));
                for (const QVariant &c : values)
                    if (ValueOrder::Compare(a, b) <= 0 && ValueOrder::Compare(b, c) <= 0)
                        QVERIFY(ValueOrder::Compare(a, c) <= 0);
            }
        }
        QCOMPARE(ValueOrder::Compare(values.at(0), values.at(5)), 1);
        QCOMPARE(ValueOrder::Compare(values.at(0), values.at(6)), 0);
    }
};

QTEST_MAIN(TestValueOrder)
#include "TestValueOrder.moc"
