#include "prefs/PreferenceKeys.h"

namespace PreferenceKeys {

namespace {
constexpr int kFirstColumnWidth = 300;
constexpr int kOtherColumnWidth = 130;
} // namespace

PreferenceKey<bool> SkipVersion(const QString &version)
{
    return {QStringLiteral("SkipVersion-") + version, false};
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
