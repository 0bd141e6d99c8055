#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// Reads the dates of a CSV file as people and programs write them: the library's own form
// (ISO, "2025-12-31", with or without a time after it), then the user's long and short forms
// (the long one also without its weekday, or with the month's name shortened), then the common
// numeric forms (12/31/2025, 31.12.2025, 2025/12/31, 31-12-25 ...), then English month names
// ("Dec 31, 2025", "31-dec-2025"). A two-digit year falls in 1970 to 2069. A day and a month
// that could each be the other are read in the order the user's short form puts them, except
// after dots, which put the day first everywhere.
class CSVDateReader {
public:
    explicit CSVDateReader(const QLocale &locale = QLocale());

    // Invalid when the text is empty or no form reads it as a day that exists.
    QDate Read(const QString &value) const;

private:
    QDate readIso(const QString &text) const;
    QDate readNumeric(const QString &text) const;
    QDate readNamed(const QString &text) const;

    QLocale mLocale;
    // The user's forms, each marked when its year has two digits.
    struct Form {
        QString format;
        bool twoDigitYear = false;
    };
    QList<Form> mForms;
    bool mMonthFirst = false;
};
