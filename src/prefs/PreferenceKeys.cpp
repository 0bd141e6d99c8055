#include "prefs/PreferenceKeys.h"

namespace PreferenceKeys {

namespace {
constexpr int kFirstColumnWidth = 300;
constexpr int kOtherColumnWidth = 130;
} // namespace

PreferenceKey<bool> SkipVersion(const QString &version)
{
    // The version comes from a file on the network: only characters that are safe in a key pass.
    const auto safe = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
               || c == u'-' || c == u'_';
    };
    QString key = QStringLiteral("SkipVersion-");
    for (const QChar c : version) {
        if (safe(c))
            key += c;
    }
    return {key, false};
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
