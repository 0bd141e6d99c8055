#include "sitedata/HTMLParse.h"

#include "app/Presenter.h"
#include "platform/Basic.h"

#include <QRegularExpression>

using namespace Basic;

namespace {

const QString kBlank = QStringLiteral(" ");

QString normalised(QString text)
{
    static const QRegularExpression spacedEquals(QStringLiteral("\\s*=\\s*"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(spacedEquals, QStringLiteral("="));
    return text;
}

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

    QString text = tagText.startsWith(QLatin1Char('<')) ? tagText : QStringLiteral("<") + tagText;
    text = normalised(text);
    const int n = Len(text);

    int p = FindEither(1, text, kBlank, QStringLiteral(">"));
    if (p == 0)
        p = n + 1;
    TagName = Mid(text, 2, p - 2);
    if (TagName.endsWith(QLatin1Char('/')))
        TagName.chop(1);

    if (TagName.startsWith(QLatin1Char('/'))) {
        IsEndingTag = true;
        ActualTagName = Mid(TagName, 2);
    } else if (TagName.startsWith(QLatin1Char('!'))) {
        IsComment = true;
        ActualTagName = Mid(text, 2, n - 2);
        return {};
    } else {
        ActualTagName = TagName;
    }
    IsXHTMLTag = text.endsWith(QStringLiteral("/>")) || text.endsWith(QLatin1Char('/'));
    IsXMLDeclarationTag = text.startsWith(QStringLiteral("<?xml"), Qt::CaseInsensitive);

    int c = p;
    while (c <= n) {
        if (Mid(text, c, 1) != kBlank) {
            ++c;
            continue;
        }
        const int e = InStr(c + 1, text, QStringLiteral("="));
        const int s = InStr(c + 1, text, kBlank);
        if (s > 0 && s < e) {
            const QString word = Mid(text, c + 1, s - c - 1);
            if (!word.isEmpty())
                attributes.SetValue(word, QString());
            c = s;
            continue;
        }
        if (e == 0)
            break;

        const QString name = Trim(Mid(text, c + 1, e - c - 1));
        const QString q = Mid(text, e + 1, 1);
        const bool quoted = q == u"\"" || q == u"'";
        const int valueStart = quoted ? e + 2 : e + 1;
        const int end = InStr(e + 2, text, quoted ? q : kBlank);
        QString value;
        bool last = false;
        if (end > 0) {
            value = Mid(text, valueStart, end - valueStart);
            c = quoted ? end + 1 : end;
        } else {
            value = Mid(text, valueStart, (n - 1) - valueStart + 1);
            last = true;
        }

        // A PHP block inside a value may hold the quote character; the value then runs to the
        // quote after the block.
        if (value.contains(QStringLiteral("<?php"), Qt::CaseInsensitive) && !q.isEmpty()) {
            const int phpEnd = InStr(valueStart, text, QStringLiteral("?>"));
            const int after = phpEnd > 0 ? InStr(phpEnd + 2, text, q) : 0;
            if (after > 0) {
                value = Mid(text, valueStart, after - valueStart);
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
    Presenter::Message message;
    message.message = QStringLiteral("HTMLParese.GetHTMLFileEncoding Not IMplemented");
    Presenter::instance().ShowMessage(message);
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
