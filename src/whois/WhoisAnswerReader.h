#pragma once

#include "whois/WhoisRuleSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Reads a whois answer into registration fields with the rule files of the "tlds" folder: XML
// files that say, per domain ending, after which marker and before which marker each field
// stands, how its date is written, or which fixed value to take. The first file that lists the
// ending wins; a file without a list of endings applies to every name and never ends the search.
// Where a registry's layout needs more than markers, an item gives a "pattern": a regular
// expression (letter case ignored, ^ and $ at line ends) whose first group that took part in the
// match is the value. A pattern item changes its field only when it finds a value, so several
// pattern items for one field are alternatives, the last one that finds a value winning; for name
// servers every match adds a name, and an item that finds any replaces the names found before.
class WhoisAnswerReader {
public:
    // Result fields; a date that was not found is invalid.
    QString Registrar;
    QString ReferralUrl;
    QString Owner;
    QDate CreationDate;
    QDate ExpiredDate;
    QStringList nameServers;

    void Clear();

    // Copies the result fields into a client that carries fields of the same names.
    template <class Client>
    void CopyFieldsTo(Client &client) const
    {
        client.Registrar = Registrar;
        client.ReferralUrl = ReferralUrl;
        client.Owner = Owner;
        client.CreationDate = CreationDate;
        client.ExpiredDate = ExpiredDate;
        client.nameServers = nameServers;
    }

    // Reads `answer`, the whois output for `domain`, with the rule files in `folder`. A rule file
    // that is not well-formed ends the search and is reported to the user (and in `error`).
    void GetDetails(const QString &answer, const QString &domain, const QString &folder);
    // The port-43 client's reading: the file is chosen by the whole ending the server table
    // matched ("co.uk"), name-server markers have no block mode, and a month a date format does
    // not give is the current one.
    void GetDetailsForEnding(const QString &answer, const QString &domain, const QString &ending,
                             const QString &folder);

    QString error() const { return mError; }
    // The rule file whose list of endings held the ending; empty when only files without such
    // a list were applied.
    QString RuleFile() const { return mRuleFile; }

    // The ending of a name or URL: the last label of its host.
    static QString GetTLDFromURL(const QString &text);
    // A date from fixed-width fields (%d day, %m month, %b month name, %Y year, others skipped);
    // invalid when the fields do not make a real date.
    static QDate FormatDate(const QString &text, const QString &format, bool currentMonth = false);
    static int GetMonth(const QString &text);
    // The dates a registry writes without a rule's format: year first ("2026-12-14", "2026.12.14",
    // "20261214", "2026-Dec-14"), day first ("14.12.2026", "14/12/26"), or with the month's name
    // in any order with weekday, ordinal day, time and zone ("Mon Dec 14 2026", "14th December
    // 2026", "Dec 14 01:02:03 PDT 2026"); a time after the date is ignored. Invalid when none fits.
    static QDate ParseDate(const QString &text);
    // The record of `domain`: from its "Domain Name:" line to the next record of another name
    // (the whole answer when it has none).
    static QString RecordOf(const QString &answer, const QString &domain);

private:
    void ParseWhoIs(const QList<WhoisRuleSet::Item> &items);
    QString ParseWhoIsItem(const WhoisRuleSet::Item &item) const;
    void GetNameServers(const QString &marker, const QString &endMarker);
    void applyPattern(const WhoisRuleSet::Item &item);
    QDate dateFromValue(const QString &value, const QString &format) const;
    void reportBrokenFile(const WhoisRuleSet::File &file);

    void readWithRules(const QString &answer, const QString &domain, const QString &ending, const QString &folder);

    QString mAnswer;
    QString mError;
    QString mRuleFile;
    bool mPort43 = false;
};
