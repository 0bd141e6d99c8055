// The two controls the criteria rows are made of: the popup that tells a mouse choice from a
// change made by code, and the value field that knows when it has the focus.

#include "smartgroups/EnhancedPopup.h"
#include "smartgroups/FocusField.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Records each event of a popup with the indexes it saw at that moment.
struct PopupLog {
    // Each entry reads "name last>current": "Change -1>2" means that LastSelectedIndex was still
    // -1 while ListIndex() was already 2.
    QStringList events;
    explicit PopupLog(EnhancedPopup &popup)
    {
        // Builds one slot per signal name. The slots hold the address of this log, so it must stay
        // where it was made for as long as the popup can signal.
        const auto record = [this, &popup](const char *name) {
            return [this, &popup, name] {
                events << QStringLiteral("%1 %2>%3").arg(QLatin1String(name)).arg(popup.LastSelectedIndex).arg(popup.ListIndex());
            };
        };
        QObject::connect(&popup, &EnhancedPopup::UserSelected, &popup, record("UserSelected"));
        QObject::connect(&popup, &EnhancedPopup::Change, &popup, record("Change"));
    }
};

void fill(EnhancedPopup &popup)
{
    // Signals are blocked so that filling raises none, even for a log connected beforehand.
    const QSignalBlocker quiet(&popup);
    popup.addItem(QStringLiteral("Domain Name"), QStringLiteral("domainName"));
    popup.addItem(QStringLiteral("Owner"), QStringLiteral("Owner"));
    popup.addItem(QStringLiteral("Number"), 42);
    // Differs from row 1 only in letter case, in text and tag alike, so a search that ignores case
    // has two candidates.
    popup.addItem(QStringLiteral("owner"), QStringLiteral("OWNER"));
    // The count is 4 here, so the separator becomes row 4.
    popup.insertSeparator(popup.count());
    // A combo box selects its first item when it is added to an empty list; this goes back to no
    // selection, the -1 that the tests start from.
    popup.setCurrentIndex(-1);
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for the test of the same name.
class TestSheetControls : public QObject {
    Q_OBJECT

private slots:
    void popup_mouseChoiceRaisesUserSelectedThenChange()
    {
        EnhancedPopup popup;
        fill(popup);
        popup.show();
        PopupLog log(popup);
        QTest::mousePress(&popup, Qt::LeftButton);
        QVERIFY(popup.UserMouseDown);
        popup.setCurrentIndex(1); // what the open list does with the user's choice
        popup.hidePopup();
        // Both signals still see the old index -1 beside the new 1, so a handler can compare the
        // two; LastSelectedIndex has moved to 1 by the time the list is closed.
        QCOMPARE(log.events, (QStringList{"UserSelected -1>1", "Change -1>1"}));
        QVERIFY(!popup.UserMouseDown);
        QCOMPARE(popup.LastSelectedIndex, 1);
    }

    void popup_releaseEndsThePress()
    {
        EnhancedPopup popup;
        fill(popup);
        popup.MouseDown = [](int, int) { return true; }; // keeps the list closed
        popup.show();
        PopupLog log(popup);
        QTest::mousePress(&popup, Qt::LeftButton);
        QVERIFY(popup.UserMouseDown);
        QVERIFY(!popup.view()->isVisible());
        QTest::mouseRelease(&popup, Qt::LeftButton);
        QVERIFY(!popup.UserMouseDown);
        // With the press ended, a selection by code must raise Change alone; a flag left set would
        // make it look like the user's choice.
        popup.SetListIndex(2);
        QCOMPARE(log.events, QStringList{"Change -1>2"});
    }

    void popup_selectsTheFirstMatch_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<int>("selected");
        // Row 3 is spelled exactly "owner", yet row 1 wins: the first match counts, not the
        // closest.
        QTest::newRow("text in small letters") << "text" << QVariant("owner") << 1;
        QTest::newRow("tag in capitals") << "tag" << QVariant("DOMAINNAME") << 0;
        QTest::newRow("tag of two entries: the first") << "tag" << QVariant("owner") << 1;
        QTest::newRow("number tag as text") << "tag" << QVariant("42") << 2;
        QTest::newRow("variant tag") << "variant" << QVariant(42) << 2;
        // The variant search compares exactly: "owner" equals neither "Owner" nor "OWNER", though
        // the search by text tag finds row 1.
        QTest::newRow("variant of other letter case") << "variant" << QVariant("owner") << -1;
        QTest::newRow("whole number tag") << "int64" << QVariant(42) << 2;
        // A separator carries no data, which reads as empty text.
        QTest::newRow("empty tag is the separator's") << "tag" << QVariant("") << 4;
        QTest::newRow("no match") << "text" << QVariant("Registrar") << -1;
    }
    void popup_selectsTheFirstMatch()
    {
        QFETCH(QString, operation);
        QFETCH(QVariant, argument);
        QFETCH(int, selected);
        EnhancedPopup popup;
        fill(popup);
        PopupLog log(popup);
        if (operation == QLatin1String("text"))
            popup.SelectText(argument.toString());
        else if (operation == QLatin1String("tag"))
            popup.SelectRowTag(argument.toString());
        else if (operation == QLatin1String("variant"))
            popup.SelectRowTagVariant(argument);
        else
            popup.SelectRowTagInt64(argument.toLongLong());
        QCOMPARE(popup.ListIndex(), selected);
        // A selection by code is a change, never a user's choice; no match changes nothing.
        QCOMPARE(log.events, selected < 0 ? QStringList{} : QStringList{QStringLiteral("Change -1>%1").arg(selected)});
        // Holds for a miss too: the index was -1 and stays so.
        QCOMPARE(popup.LastSelectedIndex, selected);
    }

    void field_knowsWhenItHasTheFocus()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new FocusField;
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on the other field, since a window may give it to its first widget on
        // activation.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(!field->HasFocus);
        field->setFocus();
        QTRY_VERIFY(field->HasFocus);
        field->setText(QStringLiteral("some text"));
        // Selects "me t", so that the last check has a selection to see dropped.
        field->setSelection(2, 4);
        other->setFocus();
        QTRY_VERIFY(!field->HasFocus);
        QVERIFY(!field->hasSelectedText());
    }

    void field_maskAdmitsDigitsOnly_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Unfit characters are skipped without ending the input: 12, 3, 4 and 5 remain.
        QTest::newRow("digits of a number") << "################" << "12ab-3 4.5" << "12345";
        QTest::newRow("as many digits as positions") << "###" << "123456" << "123";
        QTest::newRow("no mask") << "" << "ab 1'" << "ab 1'";
    }
    void field_maskAdmitsDigitsOnly()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        FocusField field;
        // A mask is set first so that the row with an empty one proves that a mask can be taken
        // off again.
        field.SetMask(QStringLiteral("#"));
        field.SetMask(mask);
        QCOMPARE(field.Mask(), mask);
        QTest::keyClicks(&field, typed);
        QCOMPARE(field.text(), text);
    }

    void field_maskLeavesTextSetByTheProgram()
    {
        FocusField field;
        // No letter of "shop" fits the mask and it is longer than three positions, yet it stays:
        // the mask restricts typing only.
        field.setText(QStringLiteral("shop"));
        field.SetMask(QStringLiteral("###"));
        QCOMPARE(field.text(), QStringLiteral("shop"));
    }
};

QTEST_MAIN(TestSheetControls)
#include "TestSheetControls.moc"
