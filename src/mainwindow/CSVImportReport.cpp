#include "mainwindow/CSVImportReport.h"

#include "app/Localizable.h"
#include "app/MGlobals.h"
#include "exchange/CSVImport.h"
#include "mainwindow/MainWindowTexts.h"

#include <QLocale>

namespace CSVImportReport {

namespace {

QString count(int number)
{
    return QLocale().toString(number);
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
                                                                   result.invalidNameReason});
    for (const CSVDomainImport::UnreadDates &dates : result.unreadDates) {
        if (dates.lines.count == 0)
            continue;
        QString heading = MGlobals::GetDisplayColumnNameForDBName(dates.column);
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
    if (lines.count > lines.named.size())
        list = Localizable::Filled(MainWindowTexts::kImportMoreLines(), {list, count(lines.count - int(lines.named.size()))});
    return Localizable::Filled(lines.count == 1 ? MainWindowTexts::kImportLine() : MainWindowTexts::kImportLines(), {list});
}

Told EndOf(const CSVDomainImport::Result &result)
{
    using namespace MainWindowTexts;
    if (result.cancelled)
        return {kImportCancelled(), kImportCancelledExpl(), Presenter::Icon::Note};
    if (result.failedLine > 0)
        return {kImportFailed(),
                Localizable::Filled(kImportLineFailed(), {QString::number(result.failedLine), result.error}),
                Presenter::Icon::Stop};
    if (!result.stored)
        return {kImportFailed(), Localizable::Filled(kImportNotStored(), {result.error}), Presenter::Icon::Stop};
    return {Localizable::Filled(kImportDone(), {count(result.inserted)}), leftOut(result), Presenter::Icon::Note};
}

Told TooManyFields(int line)
{
    using namespace MainWindowTexts;
    return {kImportFailed(), CSVImport::TooManyFields(line), Presenter::Icon::Stop};
}

} // namespace CSVImportReport
