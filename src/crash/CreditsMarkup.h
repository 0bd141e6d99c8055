#pragma once

#include <QList>
#include <QString>

// The small tag markup of the About window's credits: <b> and </b>, <i> and </i>, <font size="N">
// and </font>, tag names in any letter case. Each tag is taken out of the text and sets its style
// from its own place to the end of the text, so a later tag overrides from where it stands. Tags of
// other names are only taken out. A "<" with no ">" after it ends the reading: it and the rest stay
// as text.
namespace CreditsMarkup {

struct Style {
    bool bold = false;
    bool italic = false;
    // In points; 0 is the area's default size.
    int pointSize = 0;
    bool operator==(const Style &) const = default;
};

struct Run {
    QString text;
    Style style;
    bool operator==(const Run &) const = default;
};

// The largest size a font tag may ask for; a larger one is held there.
constexpr int kLargestPointSize = 288;

// The text without its tags, as runs of one style each, in order; adjacent runs differ in style.
// Without markup the whole text is one plain run, tags included.
QList<Run> Read(const QString &text, bool markup = true);

} // namespace CreditsMarkup
