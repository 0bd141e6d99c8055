#include "sitedata/HTMLParse.h"

#include "app/Presenter.h"
#include "platform/Basic.h"

#include <algorithm>
#include <map>

using namespace Basic;

namespace {

const QString kBlank = QStringLiteral(" ");

// The whitespace that may surround an "=" and go with it.
bool isEqualsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Every line end (CR LF, CR or LF) and tab becomes one blank, and the whitespace around each "="
// goes, in one pass over the text.
QString normalised(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool afterEquals = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
        if (c == u'=') {
            qsizetype keep = out.size();
            while (keep > 0 && isEqualsSpace(out.at(keep - 1)))
                --keep;
            out.truncate(keep);
            out += c;
            afterEquals = true;
        } else if (!afterEquals || !isEqualsSpace(c)) {
            out += c;
            afterEquals = false;
        }
    }
    return out;
}

// The next place of one text at or after a position (from 1, in UTF-16 units; 0 when there is
// none). The last answer is kept, so searches from positions that move forward read each unit
// once, and a long tag is read in time that grows with its length.
class NextPlace {
public:
    NextPlace(const QString &text, const QString &find) : mText(text), mFind(find) {}

    int From(int start)
    {
        if (mStart < 1 || start < mStart || (mAt > 0 && mAt < start)) {
            mStart = start;
            mAt = int(mText.indexOf(mFind, std::max(start, 1) - 1, Qt::CaseInsensitive) + 1);
        }
        return mAt;
    }

private:
    const QString &mText;
    const QString mFind;
    int mStart = 0;
    int mAt = 0;
};

} // namespace

int HTMLParse::FindEither(int start, const QString &text, const QString &first, const QString &second)
{
    const int a = InStr(start, text, first);
    const int b = InStr(start, text, second);
    if (a > 0 && (b == 0 || b > a))
        return a;
    return b;
}

int HTMLParse::FindCharInSet(int start, const QString &text, const QString &set)
{
    int best = 0;
    for (int i = 1; i <= Len(set); ++i) {
        const int found = InStr(start, text, Mid(set, i, 1));
        if (found > 0 && (best == 0 || found < best))
            best = found;
    }
    return best;
}

void HTMLParse::resetFlags()
{
    TagName.clear();
    ActualTagName.clear();
    IsEndingTag = false;
    IsXHTMLTag = false;
    IsComment = false;
    IsXMLDeclarationTag = false;
    useSingleQuote = false;
}

Dictionary HTMLParse::ParseTag(const QString &tagText)
{
    Dictionary attributes;
    resetFlags();
    useSingleQuote = !tagText.contains(QLatin1Char('"')) && tagText.contains(QLatin1Char('\''));

    const QString text = normalised(tagText.startsWith(QLatin1Char('<')) ? tagText : QStringLiteral("<") + tagText);
    // Positions count UTF-16 units from 1. Every position below is found by a search or steps
    // over a blank, "=" or a quote, so the texts cut out are those that code point positions give.
    const int n = int(text.size());
    const auto mid = [&text](int start, int count) {
        return count <= 0 ? QString() : text.mid(std::max(start, 1) - 1, count);
    };

    // The name ends at the first blank or ">".
    int p = n + 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u' ' || text.at(i) == u'>') {
            p = int(i) + 1;
            break;
        }
    }
    TagName = mid(2, p - 2);
    if (TagName.endsWith(QLatin1Char('/')))
        TagName.chop(1);

    if (TagName.startsWith(QLatin1Char('/'))) {
        IsEndingTag = true;
        ActualTagName = TagName.mid(1);
    } else if (TagName.startsWith(QLatin1Char('!'))) {
        IsComment = true;
        ActualTagName = mid(2, n - 2);
        return {};
    } else {
        ActualTagName = TagName;
    }
    IsXHTMLTag = text.endsWith(QStringLiteral("/>")) || text.endsWith(QLatin1Char('/'));
    IsXMLDeclarationTag = text.startsWith(QStringLiteral("<?xml"), Qt::CaseInsensitive);

    NextPlace nextEquals(text, QStringLiteral("="));
    NextPlace nextBlank(text, kBlank);
    NextPlace nextPhpEnd(text, QStringLiteral("?>"));
    std::map<QString, NextPlace> nextClosing;   // the quote that closes a value
    std::map<QString, NextPlace> nextAfterPhp;  // the quote after a PHP block
    const auto place = [&text](std::map<QString, NextPlace> &places, const QString &find) -> NextPlace & {
        return places.try_emplace(find, text, find).first->second;
    };

    int c = p;
    while (c <= n) {
        if (text.at(c - 1) != u' ') {
            ++c;
            continue;
        }
        const int e = nextEquals.From(c + 1);
        const int s = nextBlank.From(c + 1);
        if (s > 0 && s < e) {
            const QString word = mid(c + 1, s - c - 1);
            if (!word.isEmpty())
                attributes.SetValue(word, QString());
            c = s;
            continue;
        }
        if (e == 0)
            break;

        const QString name = mid(c + 1, e - c - 1).trimmed();
        // The character after "=", a whole surrogate pair included.
        const int qLength = e < n && text.at(e).isHighSurrogate() && e + 1 < n && text.at(e + 1).isLowSurrogate() ? 2 : 1;
        const QString q = mid(e + 1, qLength);
        const bool quoted = q == u"\"" || q == u"'";
        const int valueStart = quoted ? e + 2 : e + 1;
        const int end = quoted ? place(nextClosing, q).From(e + 2) : nextBlank.From(e + 2);
        QString value;
        bool last = false;
        if (end > 0) {
            value = mid(valueStart, end - valueStart);
            c = quoted ? end + 1 : end;
        } else {
            value = mid(valueStart, (n - 1) - valueStart + 1);
            last = true;
        }

        // A PHP block inside a value may hold the quote character; the value then runs to the
        // quote after the block.
        if (value.contains(QStringLiteral("<?php"), Qt::CaseInsensitive) && !q.isEmpty()) {
            const int phpEnd = nextPhpEnd.From(valueStart);
            const int after = phpEnd > 0 ? place(nextAfterPhp, q).From(phpEnd + 2) : 0;
            if (after > 0) {
                value = mid(valueStart, after - valueStart);
                c = quoted ? after + 1 : after;
                last = false;
            }
        }
        attributes.SetValue(name, value);
        if (last)
            break;
    }
    return attributes;
}

QVariant HTMLParse::DictVal(const Dictionary &dictionary, const QVariant &key, const QVariant &defaultValue)
{
    const QString name = key.toString();
    return dictionary.HasKey(name) ? dictionary.Value(name) : defaultValue;
}

QString HTMLParse::GetHTMLFileEncoding()
{
    Presenter::Tell(QStringLiteral("HTMLParese.GetHTMLFileEncoding Not IMplemented"));
    return {};
}

QString HTMLParse::RecreateTag(const Dictionary &attributes) const
{
    const QString quote = useSingleQuote ? QStringLiteral("'") : QStringLiteral("\"");
    QString tag = QStringLiteral("<") + TagName;
    for (int i = 0; i < attributes.Count(); ++i) {
        const QString key = attributes.Key(i);
        if (key.isEmpty())
            continue;
        const QString value = attributes.ValueAt(i).toString();
        tag += kBlank + key + QStringLiteral("=");
        if (!value.isEmpty())
            tag += quote + value + quote;
    }
    if (IsXHTMLTag)
        tag += QStringLiteral(" /");
    if (IsXMLDeclarationTag)
        tag += QStringLiteral("?");
    return tag + QStringLiteral(">");
}

bool HTMLParse::ParseHTML(const QString &)
{
    return false;
}
