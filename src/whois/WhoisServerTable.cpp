/*
 * Reads an XML list into a dictionary once, at construction, and answers look-ups from memory
 * afterwards. A caller first gets a key from EndingOf, then passes it to the getters for the host
 * and the marker. Keys are stored in lower case, so a caller bringing its own ending should use
 * that form.
 */
#include "whois/WhoisServerTable.h"

#include "app/Resources.h"
#include "platform/RuntimeException.h"

#include <QDomDocument>
#include <QFile>

WhoisServerTable::WhoisServerTable(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return;
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("ending")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("ending"))) {
        // Element text, not attributes: markers keep their tabs and trailing blanks.
        mTable.SetValue(e.attribute(QStringLiteral("name")).toLower(),
                        QStringList{e.firstChildElement(QStringLiteral("host")).text(),
                                    e.firstChildElement(QStringLiteral("notfound")).text()});
    }
}

QString WhoisServerTable::DefaultPath()
{
    try {
        return Resources::GetResourceFolder().Child(QStringLiteral("whois-servers.xml")).NativePath();
    } catch (const RuntimeException &) {
        return {}; // no resources: an empty table
    }
}

QString WhoisServerTable::EndingOf(const QString &domain) const
{
    QString best;
    for (const QString &key : mTable.Keys()) {
        // Skipping keys no longer than the best so far makes the result independent of key order:
        // for "shop.co.uk", "co.uk" (5) wins over "uk" (2).
        if (key.size() <= best.size())
            continue;
        if (domain.endsWith(QChar('.') + key, Qt::CaseInsensitive))
            best = key;
    }
    return best;
}

QString WhoisServerTable::getWhoisServer(const QString &ending) const
{
    // value(0) gives an empty string when the list is empty, where an index would fail.
    return mTable.Value(ending).toStringList().value(0);
}

QString WhoisServerTable::getNotFoundStr(const QString &ending) const
{
    return mTable.Value(ending).toStringList().value(1);
}
