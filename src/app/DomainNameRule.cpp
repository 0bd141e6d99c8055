/*
 * Decides whether a typed domain name may enter the library, and works out the forms the library,
 * the lists and the DNS need. Check trims the text, sets the scheme and one closing slash aside,
 * then tests the characters, the parts between the dots and the length; the first test that fails
 * ends it with a reason. Only a host that passes as typed is encoded, and the encoded form then
 * meets the length and part tests again, because encoding can lengthen a name. No state is kept
 * between calls.
 */
#include "app/DomainNameRule.h"

#include "app/Localizable.h"

#include <QList>
#include <QStringView>
#include <QUrl>

#include <algorithm>

namespace {

QString text(const char *name, const char *builtIn)
{
    return Localizable::Lookup("DomainNameRule", name, QString::fromUtf8(builtIn));
}

// What is wrong with a character, worst first: the first kind found among a name's characters
// is the reason given, so a name with a line end and an underscore is told about the line end.
enum class Fault { None, Other, Markup, Quote, DirectionMark, Control, Blank };

QString reasonFor(Fault fault)
{
    switch (fault) {
    case Fault::Blank:
        return text("kNameHasBlanks", "A domain name cannot hold blanks or line ends.");
    case Fault::Control:
        return text("kNameHasControls", "A domain name cannot hold control or invisible characters.");
    case Fault::DirectionMark:
        return text("kNameHasDirectionMarks", "A domain name cannot hold marks that change the direction of text.");
    case Fault::Quote:
        return text("kNameHasQuotes", "A domain name cannot hold quotation marks.");
    case Fault::Markup:
        return text("kNameHasMarkup", "A domain name cannot hold the characters <, > and &.");
    case Fault::Other:
        return text("kNameHasOtherCharacters", "A domain name holds only letters, digits, hyphens and dots.");
    case Fault::None:
        break;
    }
    // An empty reason means accepted to Verdict::Accepted, so Check must not build a refusal from
    // Fault::None.
    return {};
}

// The full stops IDNA reads as dots, as an input method may type them.
bool isDot(char32_t c)
{
    return c == U'.' || c == U'\u3002' || c == U'\uFF0E' || c == U'\uFF61';
}

bool isDirectionMark(char32_t c)
{
    return c == U'\u061C' || c == U'\u200E' || c == U'\u200F' || (c >= U'\u202A' && c <= U'\u202E')
           || (c >= U'\u2066' && c <= U'\u2069');
}

// ASCII is settled by the explicit ranges alone; anything above it goes by Unicode category. The
// order of the tests matters wherever a character fits two kinds, since the first match picks the
// reason the user reads.
Fault faultOf(char32_t c)
{
    if (c < 0x80) {
        if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'-'
            || c == U'.')
            return Fault::None;
        // Tested before the control range below, as tab and the line ends are also under 0x20 and
        // would otherwise be reported as control characters.
        if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f')
            return Fault::Blank;
        if (c < 0x20 || c == 0x7F)
            return Fault::Control;
        if (c == U'"' || c == U'\'' || c == U'`')
            return Fault::Quote;
        if (c == U'<' || c == U'>' || c == U'&')
            return Fault::Markup;
        return Fault::Other;
    }
    // Has to precede the category switch: U+0085, a line end, is a control character by category
    // but should be reported as a blank.
    if (QChar::isSpace(c))
        return Fault::Blank;
    // These marks belong to the format category, so after the switch they would get the reason for
    // invisible characters instead.
    if (isDirectionMark(c))
        return Fault::DirectionMark;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    // Covers invisible characters such as the soft hyphen and the zero-width space, which a reader
    // could not spot in a stored name.
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    // Depends on the Unicode tables of the Qt in use: a character newer than those tables is
    // refused.
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return Fault::Control;
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
        return Fault::Quote;
    // Combining marks are not letters to isLetterOrNumber, yet many scripts write vowels and
    // accents with them, so they are accepted here.
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Fault::None;
    default:
        break;
    }
    // Low quotation marks are opening punctuation to Unicode, though they read as quotes.
    if (c == U'\u201A' || c == U'\u201E' || c == U'\uFF02' || c == U'\uFF07')
        return Fault::Quote;
    // The fullwidth forms of <, > and &. They would be refused below anyway; this only gives the
    // more exact reason.
    if (c == U'\uFF1C' || c == U'\uFF1E' || c == U'\uFF06')
        return Fault::Markup;
    // The dots beyond ASCII are punctuation, so without isDot they would be refused before
    // labelsOf could split at them.
    return QChar::isLetterOrNumber(c) || isDot(c) ? Fault::None : Fault::Other;
}

// The host's parts between its dots, as typed; "a..b" gives an empty middle part.
QList<QStringView> labelsOf(QStringView host)
{
    // The parts are views into the host's own characters and stay valid only as long as that text
    // does. Stepping by UTF-16 units is enough, since each accepted dot takes one unit.
    QList<QStringView> labels;
    qsizetype start = 0;
    for (qsizetype i = 0; i < host.size(); ++i) {
        if (isDot(host.at(i).unicode())) {
            labels << host.mid(start, i - start);
            start = i + 1;
        }
    }
    // Added even when empty, so "example.com." gives "example", "com" and an empty last part,
    // which labelReason refuses.
    labels << host.mid(start);
    return labels;
}

// Why the host's parts cannot stand in the DNS as typed, or nothing.
QString labelReason(QStringView host)
{
    for (const QStringView label : labelsOf(host)) {
        if (label.isEmpty())
            return text("kNameHasEmptyPart", "A domain name has no empty part before, between or after its dots.");
        if (label.size() > DomainNameRule::kMaxLabelLength)
            return text("kNamePartTooLong", "Each part of a domain name between its dots has at most 63 characters.");
        if (label.startsWith(u'-') || label.endsWith(u'-'))
            return text("kNamePartHyphen", "No part of a domain name begins or ends with a hyphen.");
    }
    return {};
}

QString tooLong()
{
    return text("kNameTooLong", "A domain name has at most 253 characters.");
}

qsizetype schemeLength(const QString &name)
{
    for (const QLatin1String scheme : {QLatin1String("http://"), QLatin1String("https://")}) {
        if (name.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    }
    return 0;
}

// Leaves name, host and ace empty, so a refused verdict carries nothing that could be stored by
// mistake.
DomainNameRule::Verdict refused(const QString &reason)
{
    DomainNameRule::Verdict verdict;
    verdict.reason = reason;
    return verdict;
}

} // namespace

namespace DomainNameRule {

Verdict Check(const QString &typed)
{
    const QString empty = text("kNameEmpty", "The domain name is empty.");
    // Blanks and line ends around the name go here, so only those inside it count as faults.
    QString name = typed.trimmed();
    const qsizetype scheme = schemeLength(name);
    if (scheme == 0 && name.contains(QLatin1String("://")))
        return refused(text("kNameOtherScheme", "Only http:// or https:// can stand before a domain name."));
    // An address copied from a browser ends in "/", which names no other host.
    if (name.size() > scheme && name.endsWith(u'/'))
        name.chop(1);
    const QString host = name.mid(scheme);
    if (host.isEmpty())
        return refused(empty);

    // The enumerators rise from None to Blank, so std::max keeps the gravest kind wherever it
    // stands: "a_b c" holds Other and Blank, and Blank is reported.
    Fault worst = Fault::None;
    // Whole code points are needed, as a letter outside the basic plane is two surrogates in
    // UTF-16 and each half alone would count as a fault.
    for (const char32_t c : QStringView(host).toUcs4())
        worst = std::max(worst, faultOf(c));
    if (worst != Fault::None)
        return refused(reasonFor(worst));

    const QString parts = labelReason(host);
    if (!parts.isEmpty())
        return refused(parts);
    if (host.size() > kMaxLength)
        return refused(tooLong());

    const QString ace = QString::fromLatin1(QUrl::toAce(host));
    // Must come before the part test below, which would see an empty encoded form as one empty
    // part and give a misleading reason.
    if (ace.isEmpty())
        return refused(text("kNameNotEncodable", "This internationalised domain name cannot be written for the DNS; "
                                                   "each part between its dots has at most 63 characters once encoded."));
    // Encoding can push a host past the limit: "bücher" has 6 characters, "xn--bcher-kva" has 13.
    if (ace.size() > kMaxLength)
        return refused(tooLong());
    const QString encodedParts = labelReason(ace);
    if (!encodedParts.isEmpty())
        return refused(encodedParts);

    Verdict verdict;
    verdict.name = name;
    verdict.host = host;
    verdict.ace = ace;
    return verdict;
}

QString LibraryForm(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("://")))
        return name;
    return QStringLiteral("http://") + name;
}

} // namespace DomainNameRule
