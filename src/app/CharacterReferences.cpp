/*
 * Turns the character references in a text into the characters they stand for, for the properties
 * that hold page text. Decode() walks from one "&" to the next and hands the text up to a nearby
 * ";" to referenced(), which reads a number or looks a name up in a table built on first use. Zero
 * means "no reference" throughout, which works because NUL is never accepted as a character.
 */
#include "app/CharacterReferences.h"

#include <QHash>

#include <algorithm>

namespace CharacterReferences {

namespace {

// The names of the characters 160 to 255, in order.
const char *const kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// Codes are assigned by counting up from here, so a name added to or dropped from the list above
// would shift every later one.
constexpr char32_t kFirstLatin1Named = 160;

struct Named {
    const char *name;
    char32_t character;
};
const Named kOtherNames[] = {
    {"amp", U'&'},       {"lt", U'<'},        {"gt", U'>'},        {"quot", U'"'},      {"apos", U'\''},
    {"OElig", 0x152},    {"oelig", 0x153},    {"Scaron", 0x160},   {"scaron", 0x161},   {"Yuml", 0x178},
    {"fnof", 0x192},     {"circ", 0x2C6},     {"tilde", 0x2DC},    {"ensp", 0x2002},    {"emsp", 0x2003},
    {"thinsp", 0x2009},  {"zwnj", 0x200C},    {"zwj", 0x200D},     {"lrm", 0x200E},     {"rlm", 0x200F},
    {"ndash", 0x2013},   {"mdash", 0x2014},   {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"sbquo", 0x201A},
    {"ldquo", 0x201C},   {"rdquo", 0x201D},   {"bdquo", 0x201E},   {"dagger", 0x2020},  {"Dagger", 0x2021},
    {"bull", 0x2022},    {"hellip", 0x2026},  {"permil", 0x2030},  {"prime", 0x2032},   {"Prime", 0x2033},
    {"lsaquo", 0x2039},  {"rsaquo", 0x203A},  {"euro", 0x20AC},    {"trade", 0x2122},   {"larr", 0x2190},
    {"rarr", 0x2192},    {"hearts", 0x2665},
};
// No reference of this table is longer between its "&" and ";" (a number may have leading
// zeros), so the search for the ";" stays short whatever the text.
constexpr qsizetype kLongestReference = 32;

// Built once, on the first lookup. Keys keep their letter case, which tells "Auml" (196) from
// "auml" (228).
const QHash<QString, char32_t> &namedCharacters()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> names;
        char32_t character = kFirstLatin1Named;
        for (const char *name : kLatin1Names)
            names.insert(QString::fromLatin1(name), character++);
        for (const Named &named : kOtherNames)
            names.insert(QString::fromLatin1(named.name), named.character);
        return names;
    }();
    return table;
}

// A character a reference may stand for: none of NUL, a surrogate half or past the last.
bool isCharacter(qulonglong code)
{
    return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The character of the reference whose text (between "&" and ";") is `body`; 0 when none.
char32_t referenced(QStringView body)
{
    // "#39" is read in base 10 and "#x27" in base 16; both give 39, the apostrophe.
    if (body.startsWith(u'#')) {
        QStringView digits = body.sliced(1);
        int base = 10;
        if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
            digits = digits.sliced(1);
            base = 16;
        }
        // Signs and blanks, which the number reading would let pass, make no reference.
        for (const QChar c : digits) {
            const char16_t u = c.unicode();
            const bool decimal = u >= u'0' && u <= u'9';
            // Setting bit 0x20 folds capitals to small letters, so "F" (0x46) is tested as "f"
            // (0x66).
            const bool hexLetter = (u | 0x20) >= u'a' && (u | 0x20) <= u'f';
            if (!decimal && !(base == 16 && hexLetter))
                return 0;
        }
        bool ok = false;
        const qulonglong code = digits.toULongLong(&ok, base);
        // `ok` is false when no digits follow the "#" or "#x" and when the number overflows, so
        // both give 0.
        return ok && isCharacter(code) ? char32_t(code) : 0;
    }
    return namedCharacters().value(body.toString(), 0);
}

} // namespace

// Appends to a new string and never rereads what it has written, so a decoded "&" cannot begin
// another reference.
QString Decode(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype ampersand = text.indexOf(u'&', i);
        if (ampersand < 0)
            break;
        decoded += QStringView(text).sliced(i, ampersand - i);
        i = ampersand + 1;
        // The view holds at most 32 characters including the ";", so a body has at most 31. The
        // limit also keeps a text full of lone "&" from being searched to its end each time.
        const QStringView near = QStringView(text).sliced(i, std::min(kLongestReference, text.size() - i));
        const qsizetype length = near.indexOf(u';');
        // A length of -1 means no ";" is near and 0 means "&;"; neither is a reference.
        const char32_t character = length > 0 ? referenced(QStringView(text).sliced(i, length)) : 0;
        if (character) {
            // Characters above 0xFFFF become two UTF-16 units here, so a single QChar would not
            // do.
            decoded += QString::fromUcs4(&character, 1);
            i += length + 1;
        } else {
            // Only the "&" is passed over, so what follows is still examined: in "&&amp;" the
            // first stays, the second is decoded, and the result is "&&".
            decoded += u'&';
        }
    }
    // Copies what follows the last "&" handled; when that is nothing, `i` equals the size and the
    // slice is empty.
    decoded += QStringView(text).sliced(i);
    return decoded;
}

bool HoldsPageText(const QString &property)
{
    return property.compare(QLatin1String("pageTitle"), Qt::CaseInsensitive) == 0
           || property.compare(QLatin1String("pageDescription"), Qt::CaseInsensitive) == 0;
}

QString Shown(const QString &property, const QString &text)
{
    return HoldsPageText(property) ? Decode(text) : text;
}

} // namespace CharacterReferences
