/*
 * Checks the wording of the built-in texts, the filling of numbered placeholders, the addresses
 * built from the maker's web site, and the lookup of translations. The site set through
 * Localizable::SetMakerWebSite outlasts a test, so the tests that depend on it set it first. A
 * translation is found by two names together: the module as context and the constant's name as
 * key, not its English text. The translation tests install a translator holding one such pair,
 * read the text through its usual function, and remove the translator again.
 */
#include "app/FileCommands.h"
#include "app/Localizable.h"
#include "app/kCommonStrings.h"
#include "app/mLocalization.h"

#include <QTranslator>
#include <QtTest>

// Answers one translation, as a compiled translation file for the user's language would.
class OneTextTranslator : public QTranslator {
public:
    // QByteArray copies the characters, so the pointers passed in need not outlive the
    // constructor.
    OneTextTranslator(const char *context, const char *key, const QString &text)
        : mContext(context), mKey(key), mText(text)
    {
    }
    // A QTranslator that has loaded no file calls itself empty, and installTranslator then returns
    // false; the tests require true.
    bool isEmpty() const override { return false; }
    // Both names are compared by content, not by pointer. The null string for any other pair tells
    // Qt that this translator has no answer, so the lookup goes on elsewhere. The disambiguation
    // and the plural number are ignored.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return mContext == context && mKey == sourceText ? mText : QString();
    }

private:
    QByteArray mContext;
    QByteArray mKey;
    QString mText;
};

class TestLocalizable : public QObject {
    Q_OBJECT
private slots:
    // Without a translation every constant is its built-in text exactly: carriage returns kept,
    // "^0" left for the caller, the spelling of each text as it stands.
    void builtInTexts_areReturnedExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Must come before the rows: they call the text functions while the table is being built,
        // so the address is fixed in their values from then on.
        Localizable::SetMakerWebSite(QStringLiteral("http://127.0.0.1:9"));
        QTest::newRow("mLocalization.kConfirmDomainDelete")
            << mLocalization::kConfirmDomainDelete()
            << QStringLiteral("Are you sure you want to delete the selected domains?");
        QTest::newRow("mLocalization.kConfirmDeleteGroup")
            << mLocalization::kConfirmDeleteGroup()
            << QStringLiteral("Are you sure you want to delete the selected group?");
        QTest::newRow("mLocalization.kConfirmDeleteExpl")
            << mLocalization::kConfirmDeleteExpl()
            << QStringLiteral("The action can not be undone");
        QTest::newRow("mLocalization.kConfirmRemoveFromGroup")
            << mLocalization::kConfirmRemoveFromGroup()
            << QStringLiteral("Are you sure you want to remove the selected domain(s) from the current group?");
        QTest::newRow("mLocalization.kSelectCSV")
            << mLocalization::kSelectCSV()
            << QStringLiteral("Select a CSV file to import domains");
        QTest::newRow("mLocalization.kCheckStatus")
            << mLocalization::kCheckStatus()
            << QStringLiteral("Check Status");
        QTest::newRow("mLocalization.kNewDomain")
            << mLocalization::kNewDomain()
            << QStringLiteral("New Domain");
        QTest::newRow("mLocalization.kPreferences")
            << mLocalization::kPreferences()
            << QStringLiteral("Preferences");
        QTest::newRow("mLocalization.kDeleteGroup")
            << mLocalization::kDeleteGroup()
            << QStringLiteral("Delete Group");
        QTest::newRow("mLocalization.kNewSmartGroup")
            << mLocalization::kNewSmartGroup()
            << QStringLiteral("New Smart Group");
        QTest::newRow("mLocalization.kEditSmartGroup")
            << mLocalization::kEditSmartGroup()
            << QStringLiteral("Edit Smart Group");
        QTest::newRow("mLocalization.kNewGroup")
            << mLocalization::kNewGroup()
            << QStringLiteral("New Group");
        // The ending is three full stops, not the single ellipsis character; the exact comparison
        // tells them apart.
        QTest::newRow("mLocalization.kDeleteDomain")
            << mLocalization::kDeleteDomain()
            << QStringLiteral("Delete Domain...");
        QTest::newRow("mLocalization.kEditDomain")
            << mLocalization::kEditDomain()
            << QStringLiteral("Edit Domain");
        QTest::newRow("mLocalization.kUpdateDomainDetails")
            << mLocalization::kUpdateDomainDetails()
            << QStringLiteral("Update Domain Details...");
        QTest::newRow("mLocalization.kEnterDomain")
            << mLocalization::kEnterDomain()
            << QStringLiteral("Please enter a domain name to add to your library.");
        QTest::newRow("mLocalization.kToday")
            << mLocalization::kToday()
            << QStringLiteral("Today");
        QTest::newRow("mLocalization.kYesterday")
            << mLocalization::kYesterday()
            << QStringLiteral("Yesterday");
        QTest::newRow("mLocalization.kNoDate")
            << mLocalization::kNoDate()
            << QStringLiteral("No Date");
        // The constant's spelling differs from its text. The name is also the translation key, so
        // renaming it would lose translations stored under it.
        QTest::newRow("mLocalization.ktommorow")
            << mLocalization::ktommorow()
            << QStringLiteral("Tomorrow");
        QTest::newRow("mLocalization.kNewDomainNameText")
            << mLocalization::kNewDomainNameText()
            << QStringLiteral("Enter Domain Name");
        QTest::newRow("mLocalization.kopenINBrowser")
            << mLocalization::kopenINBrowser()
            << QStringLiteral("Open In Web Browser");
        QTest::newRow("mLocalization.kMultipleDomainsSelected")
            << mLocalization::kMultipleDomainsSelected()
            << QStringLiteral("Multiple Domains Selected");
        QTest::newRow("mLocalization.kNoDomainsSelected")
            << mLocalization::kNoDomainsSelected()
            << QStringLiteral("No Domain Selected");
        QTest::newRow("mLocalization.kPreview")
            << mLocalization::kPreview()
            << QStringLiteral("Preview");
        // Two carriage returns in a row leave an empty line between the heading and the
        // explanation. A line feed in their place would fail the comparison.
        QTest::newRow("mLocalization.kCantCreateiCalCalendar")
            << mLocalization::kCantCreateiCalCalendar()
            << QStringLiteral("iCal syncing could not be completed\r\rSitemarq could not create a custom calendar in your iCal Calendar. Try syncing again later.");
        QTest::newRow("mLocalization.kdomains")
            << mLocalization::kdomains()
            << QStringLiteral("domains");
        QTest::newRow("mLocalization.kNoDescriptionAvailable")
            << mLocalization::kNoDescriptionAvailable()
            << QStringLiteral("No Description Available");
        QTest::newRow("mLocalization.kCantFindFeed")
            << mLocalization::kCantFindFeed()
            << QStringLiteral("The web site's blog feed could not be found.\r\rEnter the blog URL in the Domain Information window and update your domain details. Blog feeds can only be found if you have added a Technorati API key in the Preferences. Open the Preferences window for more details.");
        QTest::newRow("mLocalization.kUnknown")
            << mLocalization::kUnknown()
            << QStringLiteral("Unknown");
        QTest::newRow("mLocalization.kExportDomainReport")
            << mLocalization::kExportDomainReport()
            << QStringLiteral("Export Domain Report...");
        QTest::newRow("mLocalization.kRename")
            << mLocalization::kRename()
            << QStringLiteral("Rename");
        QTest::newRow("kCommonStrings.kCantFindHelp")
            << kCommonStrings::kCantFindHelp()
            << QStringLiteral("The Manual Could Not Be Found");
        // The site is already filled in while "^0" stays for the caller. The address appears as it
        // was set, with no slash added at its end.
        QTest::newRow("kCommonStrings.kCantFindHelpExpl")
            << kCommonStrings::kCantFindHelpExpl()
            << QStringLiteral("The manual is included in the ^0 folder. If you do not have it, you can go to http://127.0.0.1:9 and download it again.");
        QTest::newRow("kCommonStrings.kCancel")
            << kCommonStrings::kCancel()
            << QStringLiteral("Cancel");
        QTest::newRow("kCommonStrings.kOpenInWebMsg")
            << kCommonStrings::kOpenInWebMsg()
            << QStringLiteral("Would you like to open, ^0 in your web browser?");
        QTest::newRow("kCommonStrings.kOpenInWeb")
            << kCommonStrings::kOpenInWeb()
            << QStringLiteral("Would You Like to Open the following URL in your Web browser?");
        QTest::newRow("kCommonStrings.kOK")
            << kCommonStrings::kOK()
            << QStringLiteral("OK");
        QTest::newRow("kCommonStrings.kIf")
            << kCommonStrings::kIf()
            << QStringLiteral("If");
        QTest::newRow("kCommonStrings.kAny")
            << kCommonStrings::kAny()
            << QStringLiteral("Any");
        QTest::newRow("kCommonStrings.kAll")
            << kCommonStrings::kAll()
            << QStringLiteral("All");
        QTest::newRow("kCommonStrings.kDays")
            << kCommonStrings::kDays()
            << QStringLiteral("days");
        QTest::newRow("kCommonStrings.kUnableToCreateDatabase")
            << kCommonStrings::kUnableToCreateDatabase()
            << QStringLiteral("Unable To Create Database");
        // Here a path follows the site, so a slash is put between them, as the setting above has
        // none.
        QTest::newRow("kCommonStrings.kUnableToMakeDatabaseMSG")
            << kCommonStrings::kUnableToMakeDatabaseMSG()
            << QStringLiteral("Sitemarq could not create the database in your Application Support folder. Make sure you have write permission on this directory. Sitemarq will now quit. If you are unable to solve this issue, please visit http://127.0.0.1:9/support/ and we will work with you to solve this problem.");
    }
    void builtInTexts_areReturnedExactly()
    {
        // Both strings were computed with the table; no text function is called here.
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void filled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        // The digit after the caret is an index into the values, counted from zero: "^0" takes "3"
        // and "^1" takes "7".
        QTest::newRow("two in order") << "^0 of ^1" << QStringList{"3", "7"} << "3 of 7";
        // Values are chosen by index, not by order of appearance, and one can be used more than
        // once: "^1" gives "b" in both places.
        QTest::newRow("out of order, repeated") << "^1/^0/^1" << QStringList{"a", "b"} << "b/a/b";
        // Inserted values are not searched again. Replacing one placeholder after the other over
        // the whole text would first give "x^1 and ^1" and then "xy and y".
        QTest::newRow("a value holding a placeholder stays") << "^0 and ^1" << QStringList{"x^1", "y"}
                                                             << "x^1 and y";
        // Index 2 lies beyond the single value, so the placeholder stays visible instead of
        // becoming empty or reading past the list.
        QTest::newRow("no value for it") << "^0 ^2" << QStringList{"a"} << "a ^2";
        // A caret followed by a blank, by a letter or by nothing is plain text. The last one also
        // checks that the search for a digit stops at the end of the string.
        QTest::newRow("caret alone and at the end") << "5^ ^x ^" << QStringList{"a"} << "5^ ^x ^";
    }
    void filled()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QCOMPARE(Localizable::Filled(text, values), expected);
    }

    void makerAddresses_comeFromTheSetting()
    {
        // Set with a trailing slash this time, unlike in the table of built-in texts. Paths must
        // still be joined with one slash, not two.
        Localizable::SetMakerWebSite(QStringLiteral("http://127.0.0.1:9/"));
        // The blank before the address and the words after it pin down both ends, so an extra or
        // missing slash would fail the match.
        QVERIFY(kCommonStrings::kCantFindHelpExpl().contains(QStringLiteral(" http://127.0.0.1:9/ and download")));
        QVERIFY(kCommonStrings::kUnableToMakeDatabaseMSG().contains(QStringLiteral(" http://127.0.0.1:9/support/ and we")));
        // The two literals are joined by the compiler, so the query holds "utm_content=menu"
        // without a gap.
        QCOMPARE(Localizable::MakerProductsPage(),
                 QStringLiteral("http://127.0.0.1:9/products.php?utm_source=software&utm_medium=sitemarq&utm_content="
                                "menu&utm_campaign=productspage"));
    }

    void makerAddresses_withoutASite_sendTheUserNowhere()
    {
        // Without a site the whole sentence that offers the address is dropped, rather than left
        // with a hole in it. The placeholder in the remaining sentence is still there for the
        // caller to fill.
        Localizable::SetMakerWebSite(QString());
        QCOMPARE(kCommonStrings::kCantFindHelpExpl(), QStringLiteral("The manual is included in the ^0 folder."));
        QVERIFY(kCommonStrings::kUnableToMakeDatabaseMSG().endsWith(QStringLiteral("Sitemarq will now quit.")));
        // The page addresses come back empty, not as a bare path such as "/products.php", so a
        // caller can tell that there is nowhere to go.
        QVERIFY(Localizable::MakerSupportPage().isEmpty());
        QVERIFY(Localizable::MakerProductsPage().isEmpty());
    }

    void translation_isFoundUnderTheModuleAndConstantName_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("key");
        // The position of the row's function in the texts array of the test below; the two orders
        // must be kept in step.
        QTest::addColumn<int>("which");
        QTest::newRow("misspelled key kept") << QByteArray("mLocalization") << QByteArray("ktommorow") << 0;
        QTest::newRow("mixed-case key kept") << QByteArray("mLocalization") << QByteArray("kopenINBrowser") << 1;
        QTest::newRow("common strings") << QByteArray("kCommonStrings") << QByteArray("kCancel") << 2;
        QTest::newRow("file errors") << QByteArray("FileCommands") << QByteArray("kFileError_FileNotFound") << 3;
    }
    void translation_isFoundUnderTheModuleAndConstantName()
    {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, key);
        QFETCH(int, which);
        // Functions rather than strings, because each text has to be looked up anew before, during
        // and after the translation. Strings would keep the value from the moment the array was
        // built.
        const std::function<QString()> texts[] = {[] { return mLocalization::ktommorow(); },
                                                  [] { return mLocalization::kopenINBrowser(); },
                                                  [] { return kCommonStrings::kCancel(); },
                                                  [] { return FileCommands::kFileError_FileNotFound(); }};
        // Read before the translator is installed, to have the text that must return at the end.
        const QString builtIn = texts[which]();
        OneTextTranslator translator(module.constData(), key.constData(), QStringLiteral("traduit"));
        // The application keeps a pointer and takes no ownership, so the translator must stay
        // alive while installed. If a check returns early, its destructor removes it from the
        // application.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        // Looked up on every use: the translation applies at once and goes with the translator.
        QCOMPARE(texts[which](), QStringLiteral("traduit"));
        QVERIFY(QCoreApplication::removeTranslator(&translator));
        // A text cached while the translator was installed would still read "traduit" here.
        QCOMPARE(texts[which](), builtIn);
    }

    void translation_ofAnotherModule_doesNotApply()
    {
        // The key is right but the context is another module's. If the lookup went by key alone,
        // the French text would appear below.
        OneTextTranslator translator("kCommonStrings", "kToday", QStringLiteral("Aujourd'hui"));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCOMPARE(mLocalization::kToday(), QStringLiteral("Today"));
        QVERIFY(QCoreApplication::removeTranslator(&translator));
    }
};

// These tests need no windows, so a core application without a display is enough. It must exist,
// since translators are installed on it.
QTEST_GUILESS_MAIN(TestLocalizable)
#include "TestLocalizable.moc"
