#include "whois/WhoisRuleSet.h"

#include "app/FileCommands.h"
#include "platform/Basic.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

using namespace Basic;

namespace {

using Item = WhoisRuleSet::Item;
using Section = WhoisRuleSet::Section;
using File = WhoisRuleSet::File;

// The text of an element's first child node, as the rule files hold markers and values.
QString firstChildText(const QDomElement &element)
{
    const QDomNode first = element.firstChild();
    return first.isNull() ? QString() : first.nodeValue();
}

// A marker, value or format as written in a rule file: "\n" and "\r" stand for line ends, and
// "space" for a lone blank (XML keeps no element that holds only blanks).
QString ruleText(const QDomElement &element)
{
    QString text = firstChildText(element);
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    if (SameText(text, QStringLiteral("space")))
        text = QStringLiteral(" ");
    return text;
}

Item::Field fieldOf(const QString &data)
{
    static const QHash<QString, Item::Field> kFields = {
        {QStringLiteral("create"), Item::Field::Create},
        {QStringLiteral("expire"), Item::Field::Expire},
        {QStringLiteral("registrar"), Item::Field::Registrar},
        {QStringLiteral("registrarurl"), Item::Field::RegistrarUrl},
        {QStringLiteral("owner"), Item::Field::Owner},
        {QStringLiteral("nameserver"), Item::Field::NameServer},
    };
    return kFields.value(data.toLower(), Item::Field::Ignored);
}

QDomElement childNamed(const QDomElement &element, QLatin1String name)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return {};
}

// Reads one rule item; false (with `error` and `line`) for a pattern that is no regular expression.
bool parseItem(const QDomElement &element, Item &item, QString &error, int &line)
{
    item.field = fieldOf(element.attribute(QStringLiteral("data")));
    if (item.field == Item::Field::Ignored)
        return true;

    const QDomElement pattern = childNamed(element, QLatin1String("pattern"));
    if (!pattern.isNull()) {
        item.hasPattern = true;
        item.pattern = QRegularExpression(firstChildText(pattern), QRegularExpression::CaseInsensitiveOption
                                                                      | QRegularExpression::MultilineOption);
        if (!item.pattern.isValid()) {
            error = QStringLiteral("The pattern \"%1\" is not a regular expression: %2")
                        .arg(item.pattern.pattern(), item.pattern.errorString());
            line = pattern.lineNumber();
            return false;
        }
        item.pattern.optimize();
        const QDomElement format = childNamed(element, QLatin1String("date"));
        if (!format.isNull())
            item.format = ruleText(format);
        return true;
    }

    if (item.field == Item::Field::NameServer) {
        // Taken by position whatever their names, and as written.
        const QDomElement marker = element.firstChildElement();
        const QDomElement endMarker = marker.nextSiblingElement();
        item.hasNameServerMarkers = !marker.isNull() && !endMarker.isNull();
        if (item.hasNameServerMarkers) {
            item.marker = firstChildText(marker);
            item.endMarker = firstChildText(endMarker);
        }
        return true;
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName().toLower();
        if (name == QLatin1String("set")) {
            // A fixed value: the answer is not searched, and what follows is not read.
            item.hasSet = true;
            item.set = ruleText(child);
            break;
        }
        if (name == QLatin1String("after"))
            item.after = ruleText(child);
        else if (name == QLatin1String("before"))
            item.before = ruleText(child);
        else if (name == QLatin1String("date"))
            item.format = ruleText(child);
    }
    return true;
}

File parseFile(const QString &path)
{
    File file;
    file.name = QFileInfo(path).fileName();
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return file; // unreadable: lists nothing and applies nothing
    QDomDocument document;
    int column = 0;
    if (!document.setContent(&source, &file.errorMessage, &file.errorLine, &column)) {
        file.broken = true;
        return file;
    }
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        Section section;
        if (SameText(child.tagName(), QStringLiteral("tlds"))) {
            section.isEndings = true;
            for (QDomElement tld = child.firstChildElement(); !tld.isNull(); tld = tld.nextSiblingElement())
                section.endings << firstChildText(tld).trimmed().toLower();
        } else if (SameText(child.tagName(), QStringLiteral("details"))) {
            for (QDomElement element = child.firstChildElement(); !element.isNull();
                 element = element.nextSiblingElement()) {
                Item item;
                if (!parseItem(element, item, file.errorMessage, file.errorLine)) {
                    file.broken = true;
                    file.sections.clear();
                    return file;
                }
                if (item.field != Item::Field::Ignored)
                    section.items << item;
            }
        } else {
            continue;
        }
        file.sections << section;
    }
    return file;
}

// What changes when a rule file is added, removed or rewritten: the names in the folder with
// their sizes and modification and change times. Read with one stat per file, since it is taken
// for every answer.
QByteArray folderSignature(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR *dir = path.isEmpty() ? nullptr : opendir(path.constData());
    if (!dir)
        return QByteArrayLiteral("-");
    std::vector<std::string> entries;
    while (const dirent *entry = readdir(dir)) {
        struct stat info {};
        if (entry->d_name[0] == '.' || fstatat(dirfd(dir), entry->d_name, &info, 0) != 0)
            continue;
        // The change time too: it moves when a file is made readable, or rewritten within the
        // resolution of its modification time.
        entries.push_back(std::string(entry->d_name) + '\t' + std::to_string(info.st_size) + '\t'
                          + std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec) + '\t'
                          + std::to_string(info.st_ctim.tv_sec) + '.' + std::to_string(info.st_ctim.tv_nsec));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end());
    QByteArray signature;
    for (const std::string &entry : entries)
        signature.append(entry.data(), qsizetype(entry.size())).append('\n');
    return signature;
}

} // namespace

bool WhoisRuleSet::File::HasEndings() const
{
    return std::any_of(sections.begin(), sections.end(), [](const Section &s) { return s.isEndings; });
}

std::shared_ptr<const WhoisRuleSet> WhoisRuleSet::Load(const QString &folder)
{
    auto rules = std::make_shared<WhoisRuleSet>();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return rules;
    // Hidden files are left out; the others are read in the order the folder lists them.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const FolderItem item(dir.filePath(name));
        if (!FileCommands::IsInvisibleFile(item))
            rules->files << parseFile(item.NativePath());
    }
    return rules;
}

std::shared_ptr<const WhoisRuleSet> WhoisRuleSet::ForFolder(const QString &folder)
{
    struct Cached {
        QByteArray signature;
        std::shared_ptr<const WhoisRuleSet> rules;
    };
    static QMutex mutex;
    static QHash<QString, Cached> cache;

    const QByteArray signature = folderSignature(folder);
    QMutexLocker lock(&mutex);
    Cached &cached = cache[folder];
    if (!cached.rules || cached.signature != signature) {
        cached.rules = Load(folder);
        cached.signature = signature;
    }
    return cached.rules;
}
