/*
 * Pairs each message's key with its built-in English text and passes both, with the requested
 * language, through text(), which fixes the WNDPreferences group. Nothing is kept between calls,
 * so each call looks up its text again.
 */
#include "prefswindow/PreferencesStrings.h"

#include "app/Localizable.h"

namespace PreferencesStrings {

namespace {
// The built-in text is decoded as UTF-8, so it may hold characters outside ASCII.
QString text(const char *name, const char *builtIn, const QString &language)
{
    return Localizable::Lookup("WNDPreferences", name, QString::fromUtf8(builtIn), language);
}
} // namespace

QString kConfirmDeleteField(const QString &language)
{
    return text("kConfirmDeleteField",
                "Are you sure you want to delete the custom field?\r\rAny data you have set for this field will be "
                "deleted. This action can not be undone.",
                language);
}

QString kFieldNameEmpty(const QString &language)
{
    return text("kFieldNameEmpty", "A custom field needs a name.\r\rPlease provide a name for your custom field.",
                language);
}

QString kFieldNameInUse(const QString &language)
{
    return text("kFieldNameInUse",
                "A column with this name already exists.\r\rEvery column needs a name of its own. Please provide a "
                "unique name for your custom field.",
                language);
}

} // namespace PreferencesStrings
