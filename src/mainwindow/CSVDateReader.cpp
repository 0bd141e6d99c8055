/*
 * Turns a date text into a QDate by trying one reader after another until one gives a valid day.
 * The constructor derives the user's patterns and the order of day and month from the locale once,
 * and Read then only consults them, so one reader can serve a whole file.
 */
#include "mainwindow/CSVDateReader.h"

#include <QRegularExpression>

namespace {

// Two-digit years below this are in the 2000s, the others in the 1900s.
constexpr int kCenturyPivot = 70;

// Forms with English month names, as registries and spreadsheets write them whatever the
// user's language.
const char *const kEnglishForms[] = {"MMMM d, yyyy", "MMM d, yyyy", "d MMMM yyyy", "d MMM yyyy", "d-MMM-yyyy",
                                     "MMM d yyyy"};

// The number of digits decides, not the value: with two digits 69 gives 2069 and 70 gives 1970,
// while longer years pass unchanged.
int fullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    return year < kCenturyPivot ? 2000 + year : 1900 + year;
}

bool hasTwoDigitYear(const QString &format)
{
    // "yyyy" also contains "yy", so the longer form has to be excluded.
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

} // namespace

CSVDateReader::CSVDateReader(const QLocale &locale)
    : mLocale(locale)
{
    static const QRegularExpression weekday(QStringLiteral("\\s*dddd[,.]?\\s*"));
    QStringList formats;
    QString longForm = locale.dateFormat(QLocale::LongFormat);
    formats << longForm;
    // A space takes the weekday's place so that the parts around it do not run together: "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy" once trimmed.
    longForm.replace(weekday, QStringLiteral(" "));
    longForm = longForm.trimmed();
    formats << longForm;
    if (longForm.contains(QLatin1String("MMMM")))
        formats << QString(longForm).replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    const QString shortForm = locale.dateFormat(QLocale::ShortFormat);
    formats << shortForm;
    formats.removeDuplicates();
    for (const QString &format : formats)
        mForms.append({format, hasTwoDigitYear(format)});
    const qsizetype month = shortForm.indexOf(QLatin1Char('M'));
    const qsizetype day = shortForm.indexOf(QLatin1Char('d'));
    // "M/d/yy" has M at 0 and d at 2, so the month comes first; "dd.MM.yyyy" gives false, as does
    // a form lacking either letter.
    mMonthFirst = month >= 0 && day >= 0 && month < day;
}

QDate CSVDateReader::Read(const QString &value) const
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    QDate date = readIso(text);
    if (date.isValid())
        return date;
    for (const Form &form : mForms) {
        date = mLocale.toDate(text, form.format);
        // The century the locale chose is dropped and set again by the pivot: 1925 gives 25, then
        // 2025.
        if (date.isValid())
            return form.twoDigitYear ? QDate(fullYear(date.year() % 100, 2), date.month(), date.day()) : date;
    }
    date = readNumeric(text);
    return date.isValid() ? date : readNamed(text);
}

// The library's own form, as an export writes it, with a time after it as other programs add.
QDate CSVDateReader::readIso(const QString &text) const
{
    // The length is tested before position 10 is read. Whatever follows the blank or the T is
    // ignored, so a malformed time does not spoil the date.
    if (text.size() < 10 || (text.size() > 10 && text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')))
        return {};
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QDate CSVDateReader::readNumeric(const QString &text) const
{
    // Three numbers with one separator between them, and perhaps a time after them.
    static const QRegularExpression numeric(QStringLiteral(
        "^(\\d{1,4})([./ -])(\\d{1,2})\\2(\\d{1,4})\\.?(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp]\\.?[Mm]\\.?)?)?$"));
    const QRegularExpressionMatch match = numeric.match(text);
    if (!match.hasMatch())
        return {};
    const QString first = match.captured(1);
    const QString last = match.captured(4);
    const int a = first.toInt();
    const int b = match.captured(3).toInt();
    const int c = last.toInt();
    if (first.size() == 4)
        return last.size() <= 2 ? QDate(a, b, c) : QDate();
    if (first.size() > 2 || (last.size() != 2 && last.size() != 4))
        return {};
    const int year = fullYear(c, int(last.size()));
    bool monthFirst = mMonthFirst && match.captured(2) != QLatin1String(".");
    // A number above 12 can only be the day.
    if (a > 12)
        monthFirst = false;
    else if (b > 12)
        monthFirst = true;
    // With the month first, 3/4/25 is 4 March 2025, but 31/12/25 still reads as 31 December. In
    // 13/13/2025 the month is 13, so the date is invalid.
    return monthFirst ? QDate(year, a, b) : QDate(year, b, a);
}

QDate CSVDateReader::readNamed(const QString &text) const
{
    const QLocale english = QLocale::c();
    // These forms all have four-digit years, so no century has to be worked out.
    for (const char *form : kEnglishForms) {
        const QDate date = english.toDate(text, QLatin1String(form));
        if (date.isValid())
            return date;
    }
    return {};
}
