#include "crash/CreditsMarkup.h"

#include "platform/Basic.h"

#include <QVector>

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

QList<Run> runsOf(const QString &text, const QVector<Style> &styles)
{
    QList<Run> runs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (runs.isEmpty() || !(runs.last().style == styles[i]))
            runs.append(Run{QString(), styles[i]});
        runs.last().text += text.at(i);
    }
    return runs;
}

} // namespace

QList<Run> Read(const QString &source, bool markup)
{
    QString text = source;
    QVector<Style> styles(text.size());
    if (!markup)
        return runsOf(text, styles);

    int savedSize = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        const QString content = text.mid(open + 1, close - open - 1);
        const QString name = content.section(QLatin1Char(' '), 0, 0).toLower();
        text.remove(open, close - open + 1);
        styles.remove(open, close - open + 1);

        // The style at the tag's place: of the character after it, else of the one before it.
        const Style here = open < styles.size() ? styles[open] : open > 0 ? styles[open - 1] : Style();
        const auto fromHere = [&](auto change) {
            for (qsizetype i = open; i < styles.size(); ++i)
                change(styles[i]);
        };
        if (name == QLatin1String("b"))
            fromHere([](Style &s) { s.bold = true; });
        else if (name == QLatin1String("/b"))
            fromHere([](Style &s) { s.bold = false; });
        else if (name == QLatin1String("i"))
            fromHere([](Style &s) { s.italic = true; });
        else if (name == QLatin1String("/i"))
            fromHere([](Style &s) { s.italic = false; });
        else if (name == QLatin1String("font")) {
            savedSize = here.pointSize;
            const int size = quotedSize(content);
            fromHere([size](Style &s) { s.pointSize = size; });
        } else if (name == QLatin1String("/font")) {
            fromHere([savedSize](Style &s) { s.pointSize = savedSize; });
        }
    }
    return runsOf(text, styles);
}

} // namespace CreditsMarkup
