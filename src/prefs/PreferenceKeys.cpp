#include "prefs/PreferenceKeys.h"

namespace PreferenceKeys {

namespace {
constexpr int kFirstColumnWidth = 300;
constexpr int kOtherColumnWidth = 130;
} // namespace

PreferenceKey<bool> SkipVersion(const QString &version)
{
    // The version comes from a file on the network: only characters that are safe in a key pass.
    QString safe;
    for (const QChar c : version) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
                           || c == QLatin1Char('-') || c == QLatin1Char('_');
        if (plain)
            safe += c;
    }
    return {QStringLiteral("SkipVersion-") + safe, false};
}

PreferenceKey<int> SplitterPosition(int currentTop)
{
    return {QStringLiteral("Splitter_Position"), currentTop};
}

PreferenceKey<int> ColumnWidth(const QString &heading, bool firstColumn)
{
    return {heading + QStringLiteral("_width"), firstColumn ? kFirstColumnWidth : kOtherColumnWidth};
}

} // namespace PreferenceKeys
