/*
 * Fetches each text from Localizable under the group name kCommonStrings and a key equal to the
 * function's name, handing over the English wording and the caller's language. Two of the texts
 * are first put together from parts, so that a web address is mentioned only when Localizable
 * supplies one. A ^0 mark is passed along as it stands; nothing here fills it in.
 */
#include "app/kCommonStrings.h"

#include "app/Localizable.h"

namespace kCommonStrings {

QString kCantFindHelp(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kCantFindHelp", QStringLiteral("The Manual Could Not Be Found"), language);
}

QString kCantFindHelpExpl(const QString &language)
{
    const QString site = Localizable::MakerWebSite();
    // Without a site the whole sentence is dropped, not just the address, so the English text ends
    // at "folder." The sentence brings its own leading space because it follows a full stop.
    const QString download = site.isEmpty()
        ? QString()
        : QStringLiteral(" If you do not have it, you can go to ") + site + QStringLiteral(" and download it again.");
    return Localizable::Lookup("kCommonStrings", "kCantFindHelpExpl", QStringLiteral("The manual is included in the ^0 folder.") + download, language);
}

QString kCancel(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kCancel", QStringLiteral("Cancel"), language);
}

QString kOpenInWebMsg(const QString &language)
{
    // The ^0 stands where the address belongs, so a caller has to put it in before showing the
    // question.
    return Localizable::Lookup("kCommonStrings", "kOpenInWebMsg", QStringLiteral("Would you like to open, ^0 in your web browser?"), language);
}

QString kOpenInWeb(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kOpenInWeb", QStringLiteral("Would You Like to Open the following URL in your Web browser?"), language);
}

QString kOK(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kOK", QStringLiteral("OK"), language);
}

QString kIf(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kIf", QStringLiteral("If"), language);
}

QString kAny(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kAny", QStringLiteral("Any"), language);
}

QString kAll(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kAll", QStringLiteral("All"), language);
}

QString kDays(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kDays", QStringLiteral("days"), language);
}

QString kUnableToCreateDatabase(const QString &language)
{
    return Localizable::Lookup("kCommonStrings", "kUnableToCreateDatabase", QStringLiteral("Unable To Create Database"), language);
}

QString kUnableToMakeDatabaseMSG(const QString &language)
{
    const QString support = Localizable::MakerSupportPage();
    const QString visit = support.isEmpty()
        ? QString()
        : QStringLiteral(" If you are unable to solve this issue, please visit ") + support
            + QStringLiteral(" and we will work with you to solve this problem.");
    // The text announces that the program will quit, but this function only returns it; quitting
    // is up to the caller. The support sentence, when there is one, comes after that announcement.
    return Localizable::Lookup("kCommonStrings", "kUnableToMakeDatabaseMSG", QStringLiteral("Sitemarq could not create the database in your Application Support folder. Make sure you have write permission on this directory. Sitemarq will now quit.") + visit, language);
}

} // namespace kCommonStrings
