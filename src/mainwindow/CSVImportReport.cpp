/*
 * Turns the result of a CSV import into the headline, explanation and icon the user is shown.
 * EndOf tests the outcomes in a fixed order: cancelled, stopped at a line, not stored, done. Only
 * the last goes through leftOut, which builds a sentence for each kind of skipped line and uses
 * LineList to name the lines. Nothing is kept between calls, so they may come in any order.
 */
#include "mainwindow/CSVImportReport.h"

#include "app/Localizable.h"
#include "app/MGlobals.h"
#include "database/LibraryErrors.h"
#include "exchange/CSVImport.h"
#include "mainwindow/MainWindowTexts.h"

#include <QLocale>

namespace CSVImportReport {

namespace {

// Uses the default locale, so 12345 reads "12,345" in US English. Line numbers go through
// QString::number instead and stay ungrouped.
QString count(int number)
{
    return QLocale().toString(number);
}

// A refused name as the message can show it: shortened, and with its line ends, controls and
// direction marks as visible marks, so it cannot change how the text around it reads.
QString shownName(const QString &name)
{
    constexpr int kShown = 40;
    QString shown;
    for (const QChar c : name.left(kShown)) {
        const QChar::Category category = c.category();
        const bool hidden = category == QChar::Other_Control || category == QChar::Other_Format
                            || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        // Each hidden character is swapped for one visible mark, so the length stays the same and
        // the cut at kShown still holds.
        shown += hidden ? QChar(QChar::ReplacementCharacter) : c;
    }
    // Measured on the full name: 40 characters pass unchanged, 41 give the first 40 and an
    // ellipsis.
    return name.size() > kShown ? shown + QChar(0x2026) : shown;
}

// What was left out, one sentence a kind, each on a line of its own.
QString leftOut(const CSVDomainImport::Result &result)
{
    using namespace MainWindowTexts;
    QStringList parts;
    if (result.alreadyPresent > 0)
        parts << Localizable::Filled(kImportLeftOutPresent(), {count(result.alreadyPresent)});
    if (result.withoutName > 0)
        parts << Localizable::Filled(kImportLeftOutWithoutName(), {count(result.withoutName)});
    if (result.invalidNames.count > 0)
        parts << Localizable::Filled(kImportLeftOutInvalidName(), {count(result.invalidNames.count),
                                                                   LineList(result.invalidNames),
                                                                   shownName(result.invalidName),
                                                                   result.invalidNameReason});
    for (const CSVDomainImport::UnreadDates &dates : result.unreadDates) {
        if (dates.lines.count == 0)
            continue;
        QString heading = MGlobals::GetDisplayColumnNameForDBName(dates.column);
        // A column without a display heading is named by its database name, so the sentence never
        // has a gap.
        if (heading.isEmpty())
            heading = dates.column;
        parts << Localizable::Filled(kImportUnreadDates(), {count(dates.lines.count), heading, LineList(dates.lines)});
    }
    return parts.isEmpty() ? kImportNothingLeftOut() : parts.join(QStringLiteral("\r\r"));
}

} // namespace

QString LineList(const CSVDomainImport::Lines &lines)
{
    QStringList numbers;
    for (const int line : lines.named)
        numbers << QString::number(line);
    QString list = numbers.join(QStringLiteral(", "));
    // `count` is the full total and `named` may hold fewer: with 12 lines and 10 named, the list
    // ends with "2" more.
    if (lines.count > lines.named.size())
        list = Localizable::Filled(MainWindowTexts::kImportMoreLines(), {list, count(lines.count - int(lines.named.size()))});
    // Singular or plural follows the total, not the number of lines named.
    return Localizable::Filled(lines.count == 1 ? MainWindowTexts::kImportLine() : MainWindowTexts::kImportLines(), {list});
}

Told EndOf(const CSVDomainImport::Result &result)
{
    using namespace MainWindowTexts;
    // Tested first, so a cancelled import is told as cancelled even when the result also carries
    // an error.
    if (result.cancelled)
        return {kImportCancelled(), kImportCancelledExpl(), Presenter::Icon::Note};
    // The library's own words first where its code says plainly what went wrong (a full disk),
    // SQLite's text as the detail.
    const QString detail = LibraryErrors::Detail(result.error, result.errorCode, {}, false);
    const QString headline = LibraryErrors::Reason(result.errorCode).isEmpty()
                                 ? kImportFailed()
                                 : LibraryErrors::Headline(LibraryErrors::Action::Save, result.errorCode);
    // Comes before the test of `stored`, so a failure with a known line names that line rather
    // than giving the general message.
    if (result.failedLine > 0)
        return {headline, Localizable::Filled(kImportLineFailed(), {QString::number(result.failedLine), detail}),
                Presenter::Icon::Stop};
    // No single line is to blame here, so the headline says whether reading or saving failed.
    if (!result.stored)
        return {LibraryErrors::Headline(result.notRead ? LibraryErrors::Action::Read : LibraryErrors::Action::Save,
                                        result.errorCode),
                Localizable::Filled(kImportNotStored(), {detail}), Presenter::Icon::Stop};
    return {Localizable::Filled(kImportDone(), {count(result.inserted)}), leftOut(result), Presenter::Icon::Note};
}

Told TooManyFields(int line)
{
    using namespace MainWindowTexts;
    return {kImportFailed(), CSVImport::TooManyFields(line), Presenter::Icon::Stop};
}

} // namespace CSVImportReport
