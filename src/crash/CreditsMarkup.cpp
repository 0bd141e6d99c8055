#include "crash/CreditsMarkup.h"

#include "platform/Basic.h"

#include <QStringView>

#include <algorithm>

namespace CreditsMarkup {

namespace {

// The number written between the first and the second double quote, 0 when there is none.
int quotedSize(const QString &content)
{
    const qsizetype open = content.indexOf(QLatin1Char('"'));
    if (open < 0)
        return 0;
    const qsizetype close = content.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return 0;
    const double size = Basic::Val(content.mid(open + 1, close - open - 1));
    return size > 0 ? int(std::min<double>(size, kLargestPointSize)) : 0;
}

// Appends text of a style, to the last run when it has that style.
void append(QList<Run> &runs, QStringView text, const Style &style)
{
    if (text.isEmpty())
        return;
    if (runs.isEmpty() || !(runs.last().style == style))
        runs.append(Run{QString(), style});
    runs.last().text += text;
}

} // namespace

// One pass: since each tag sets its style from its place to the end, the style of a piece of
// text is that of the tags before it, applied in order.
QList<Run> Read(const QString &text, bool markup)
{
    QList<Run> runs;
    Style style;
    if (!markup) {
        append(runs, text, style);
        return runs;
    }
    int savedSize = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        append(runs, QStringView(text).sliced(from, open - from), style);
        from = close + 1;
        const QString content = text.mid(open + 1, close - open - 1);
        const QString name = content.section(QLatin1Char(' '), 0, 0).toLower();
        if (name == QLatin1String("b")) {
            style.bold = true;
        } else if (name == QLatin1String("/b")) {
            style.bold = false;
        } else if (name == QLatin1String("i")) {
            style.italic = true;
        } else if (name == QLatin1String("/i")) {
            style.italic = false;
        } else if (name == QLatin1String("font")) {
            savedSize = style.pointSize;
            style.pointSize = quotedSize(content);
        } else if (name == QLatin1String("/font")) {
            style.pointSize = savedSize;
        }
    }
    append(runs, QStringView(text).sliced(from), style);
    return runs;
}

} // namespace CreditsMarkup
