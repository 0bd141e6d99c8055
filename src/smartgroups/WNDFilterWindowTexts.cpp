/*
 * Supplies the smart group sheet's wording, each text looked up under the module name and the name
 * of its own function, with the English wording passed along. The texts are looked up anew at each
 * call and not kept here. Markers such as ^0 are left in place for the caller, which fills them
 * with Localizable::Filled. OperatorTexts gathers the operator wordings into the list for a
 * criterion's kind, and the order of that list carries meaning for the query code.
 */
#include "smartgroups/WNDFilterWindow.h"

#include "app/Localizable.h"

namespace {

// Part of the key of every lookup below, so changing it would detach them all from their
// translations.
const char *const kModule = "WNDFilterWindow";

} // namespace

QString WNDFilterWindow::kCreateNewSmartGroupMsg()
{
    return Localizable::Lookup(kModule, "kCreateNewSmartGroupMsg", QStringLiteral("Create a new smart group based on the following conditions"));
}

// Ends a sentence spread over three controls: "If", the Any/All popup, then this text.
QString WNDFilterWindow::kFollowingCriteriaMsg()
{
    return Localizable::Lookup(kModule, "kFollowingCriteriaMsg", QStringLiteral("of the following criteria are met"));
}

QString WNDFilterWindow::kIsEqualTo()
{
    return Localizable::Lookup(kModule, "kIsEqualTo", QStringLiteral("Is equal to"));
}

QString WNDFilterWindow::kIsNotEqualTo()
{
    return Localizable::Lookup(kModule, "kIsNotEqualTo", QStringLiteral("Is not equal to"));
}

QString WNDFilterWindow::kContains()
{
    return Localizable::Lookup(kModule, "kContains", QStringLiteral("Contains"));
}

// The lookup goes by this exact key, though its spelling differs from the wording shown.
QString WNDFilterWindow::kDoesNotContains()
{
    return Localizable::Lookup(kModule, "kDoesNotContains", QStringLiteral("Does not contain"));
}

QString WNDFilterWindow::kBeginsWith()
{
    return Localizable::Lookup(kModule, "kBeginsWith", QStringLiteral("Begins with"));
}

QString WNDFilterWindow::kEndsWith()
{
    return Localizable::Lookup(kModule, "kEndsWith", QStringLiteral("Ends with"));
}

QString WNDFilterWindow::kIsGreaterThan()
{
    return Localizable::Lookup(kModule, "kIsGreaterThan", QStringLiteral("Is greater than"));
}

QString WNDFilterWindow::kIsLessThan()
{
    return Localizable::Lookup(kModule, "kIsLessThan", QStringLiteral("Is less than"));
}

QString WNDFilterWindow::kIsInTheNext()
{
    return Localizable::Lookup(kModule, "kIsInTheNext", QStringLiteral("Is in the next"));
}

QString WNDFilterWindow::kWasInTheLast()
{
    return Localizable::Lookup(kModule, "kWasInTheLast", QStringLiteral("Was in the last"));
}

// The headline for each refusal by OK; one of the messages below explains the cause.
QString WNDFilterWindow::kNotCreatedMsg()
{
    return Localizable::Lookup(kModule, "kNotCreatedMsg", QStringLiteral("The Smart Group could not be created."));
}

QString WNDFilterWindow::kSetConditionMsg()
{
    return Localizable::Lookup(kModule, "kSetConditionMsg", QStringLiteral("Please set a condition that must be met for the Smart Group."));
}

// ^0 receives the criterion as its popup shows it, ^1 the most digits its kind allows.
QString WNDFilterWindow::kNumberNeededMsg()
{
    return Localizable::Lookup(kModule, "kNumberNeededMsg", QStringLiteral("Please enter ^0 as a whole number of up to ^1 digits, without signs, spaces or separators."));
}

QString WNDFilterWindow::kUnknownCriterionMsg()
{
    return Localizable::Lookup(kModule, "kUnknownCriterionMsg", QStringLiteral("The library no longer has the custom field ^0. Please choose another criterion."));
}

// ^0 receives SmartGroupQuery::kLimitDigits, the same bound the field's validator uses.
QString WNDFilterWindow::kLimitNeededMsg()
{
    return Localizable::Lookup(kModule, "kLimitNeededMsg", QStringLiteral("Please enter the number of domains to limit the Smart Group to, as a whole number of up to ^0 digits."));
}

// Stands before the number field and kLimitUnit after it, so a translation has to read well around
// the number, as in "Limit to 50 domains".
QString WNDFilterWindow::kLimitTo()
{
    return Localizable::Lookup(kModule, "kLimitTo", QStringLiteral("Limit to"));
}

QString WNDFilterWindow::kLimitUnit()
{
    return Localizable::Lookup(kModule, "kLimitUnit", QStringLiteral("domains"));
}

QString WNDFilterWindow::kUnreadMsg()
{
    return Localizable::Lookup(kModule, "kUnreadMsg", QStringLiteral("Some conditions could not be read"));
}

// Ends in a colon because the unread parts follow, one to a line.
QString WNDFilterWindow::kUnreadExpl()
{
    return Localizable::Lookup(kModule, "kUnreadExpl", QStringLiteral("These parts of the stored query could not be read into criteria and will not be kept when you press OK:"));
}

// The stored condition is added on a new line after the closing colon.
QString WNDFilterWindow::kLooseRowNote()
{
    return Localizable::Lookup(kModule, "kLooseRowNote", QStringLiteral("This condition was stored in another form and was read as well as it could be. Please check it before pressing OK. As stored:"));
}

// ^0 receives the stored column name, which is empty when the condition gave none.
QString WNDFilterWindow::kUnknownColumnNote()
{
    return Localizable::Lookup(kModule, "kUnknownColumnNote", QStringLiteral("The stored condition names ^0, which is not a criterion here; this row shows another criterion in its place."));
}

QString WNDFilterWindow::kUnknownOperatorNote()
{
    return Localizable::Lookup(kModule, "kUnknownOperatorNote", QStringLiteral("The stored condition's operator does not suit its criterion; this row shows another operator in its place."));
}

// The position in each list is the operator's number: the sheet passes it to
// SmartGroupQuery::Build and sets it from a stored row. Index 1 means "Is greater than" for a
// number but "Is not equal to" for text. Reordering a list would change what a query means, and
// the lengths 2, 3 and 6 must stay different, since OK tells the kind by them.
QStringList WNDFilterWindow::OperatorTexts(SmartGroupCriteria::Kind kind)
{
    switch (kind) {
    case SmartGroupCriteria::Kind::Date:
        return {kIsInTheNext(), kWasInTheLast()};
    case SmartGroupCriteria::Kind::Numeric:
        return {kIsEqualTo(), kIsGreaterThan(), kIsLessThan()};
    case SmartGroupCriteria::Kind::Text:
        break;
    }
    return {kIsEqualTo(), kIsNotEqualTo(), kContains(), kDoesNotContains(), kBeginsWith(), kEndsWith()};
}
