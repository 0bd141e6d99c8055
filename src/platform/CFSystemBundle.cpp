#include "platform/CFSystem.h"

#include "platform/CFSystemTable.h"
#include "platform/FileManager.h"
#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace CFSystem {

using namespace internal;

namespace {

const QString kMainBundleIdentifier = QStringLiteral("com.velkweb.sitemarq");
const QString kInfoFileName = QStringLiteral("Info.json");
const QString kIdentifierKey = QStringLiteral("CFBundleIdentifier");

CFTypeRef newURL(const QString &absolutePath, bool isDirectory)
{
    return store(std::make_unique<URLObject>(QDir::cleanPath(absolutePath), isDirectory));
}

CFTypeRef urlOfExisting(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? newURL(info.absoluteFilePath(), info.isDir()) : 0;
}

// A name that stays inside its folder: no separators leading out, no "." or "..".
bool isPlainPart(const QString &part)
{
    return part != QStringLiteral(".") && part != QStringLiteral("..") && !part.contains(QChar('/'));
}

// The entry of that name in the folder: the exact spelling first, else one differing only in
// letter case.
QString findEntry(const QString &folder, const QString &name)
{
    if (name.isEmpty() || !isPlainPart(name))
        return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The folder a subfolder name leads to inside the resources, or empty when it leads nowhere.
QString subFolder(const QString &resources, CFTypeRef subDirName, const char *function)
{
    if (subDirName == 0)
        return resources;
    QString folder = resources;
    const QStringList parts = text(subDirName, function).split(QChar('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        folder = findEntry(folder, part);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return {};
    }
    return folder;
}

QString resourcesFolder(const BundleObject &bundle) { return findEntry(bundle.root, QStringLiteral("Resources")); }

QJsonObject readInfo(const QString &root)
{
    QFile info(QDir(root).filePath(kInfoFileName));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(info.readAll()).object();
}

QJsonObject readMainInfo(const QString &root)
{
    QJsonObject info = readInfo(root);
    if (info.value(kIdentifierKey).toString().isEmpty())
        info.insert(kIdentifierKey, kMainBundleIdentifier);
    return info;
}

QString identifierOf(const BundleObject &bundle) { return bundle.info.value(kIdentifierKey).toString(); }

QString runningProgram() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

CFTypeRef frameworkBundle()
{
    Table &t = table();
    if (!t.frameworkBundle) {
        const QJsonObject info{{kIdentifierKey, QStringLiteral("com.apple.CoreFoundation")}};
        auto bundle = std::make_unique<BundleObject>(FrameworkBundlePath(), info);
        bundle->isFramework = true;
        t.frameworkBundle = store(std::move(bundle), true);
    }
    return t.frameworkBundle;
}

QString fileSystemPath(const QString &path, CFIndex pathStyle)
{
    switch (pathStyle) {
    case kCFURLPOSIXPathStyle:
        return path;
    case kCFURLWindowsPathStyle:
        return QDir::fromNativeSeparators(QString(path).replace(QChar('\\'), QChar('/')));
    case kCFURLHFSPathStyle: {
        // "Volume:folder:file": the volume is the root of the one file system here.
        QStringList parts = path.split(QChar(':'));
        if (parts.size() > 1)
            parts.removeFirst();
        return QStringLiteral("/") + parts.join(QChar('/'));
    }
    default:
        return {};
    }
}

} // namespace

// URLs

CFTypeRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFTypeRef filePath, CFIndex pathStyle, bool isDirectory)
{
    const TableLock lock;
    const QString path = fileSystemPath(text(filePath, "CFURLCreateWithFileSystemPath"), pathStyle);
    if (path.isEmpty())
        return 0;
    return newURL(QDir::current().absoluteFilePath(path), isDirectory);
}

CFTypeRef CFURLCreateFromFSRef(CFAllocatorRef, const FSRefRecord *fsRef)
{
    const TableLock lock;
    if (!fsRef)
        throw NilObjectException(QStringLiteral("CFURLCreateFromFSRef: null record"));
    if (FileManager::CheckRecord(*fsRef) != FileManager::noErr)
        return 0;
    return newURL(fsRef->path, QFileInfo(fsRef->path).isDir());
}

bool CFURLGetFSRef(CFTypeRef url, FSRefRecord *fsRef)
{
    const TableLock lock;
    const URLObject &u = lookUpAs<URLObject>(url, kURLTypeID, "CFURLGetFSRef");
    if (!fsRef)
        throw NilObjectException(QStringLiteral("CFURLGetFSRef: null record"));
    FSRefRecord record;
    if (FileManager::MakeRecord(u.path, record) != FileManager::noErr)
        return false;
    *fsRef = record;
    return true;
}

CFTypeRef CFURLGetString(CFTypeRef url)
{
    const TableLock lock;
    URLObject &u = lookUpAs<URLObject>(url, kURLTypeID, "CFURLGetString");
    if (!u.string)
        u.string = newString(u.description());
    return u.string;
}

QString URLPath(CFTypeRef url)
{
    const TableLock lock;
    return lookUpAs<URLObject>(url, kURLTypeID, "URLPath").path;
}

// Bundles

QString MainBundleFolderFor(const QString &executablePath)
{
    const QDir binFolder = QFileInfo(executablePath).absoluteDir();
    return QDir::cleanPath(binFolder.filePath(QStringLiteral("../share/sitemarq")));
}

CFTypeRef CFBundleGetMainBundle()
{
    const TableLock lock;
    Table &t = table();
    if (t.mainBundle)
        return t.mainBundle;
    QString root = t.mainBundleFolder;
    if (root.isEmpty()) {
        const QString executable = runningProgram();
        root = executable.isEmpty() ? QString() : MainBundleFolderFor(executable);
    }
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return 0;
    auto bundle = std::make_unique<BundleObject>(root, readMainInfo(root));
    bundle->isMain = true;
    t.mainBundle = store(std::move(bundle), true);
    return t.mainBundle;
}

void SetMainBundleFolder(const QString &root)
{
    const TableLock lock;
    Table &t = table();
    t.mainBundleFolder = root;
    if (t.mainBundle) {
        auto &bundle = static_cast<BundleObject &>(*t.objects.at(t.mainBundle));
        bundle.root = root.isEmpty() ? MainBundleFolderFor(runningProgram()) : QDir::cleanPath(root);
        bundle.info = readMainInfo(bundle.root);
    }
}

CFTypeRef CFBundleCreate(CFAllocatorRef, CFTypeRef bundleURL)
{
    const TableLock lock;
    const QString root = lookUpAs<URLObject>(bundleURL, kURLTypeID, "CFBundleCreate").path;
    if (root == FrameworkBundlePath())
        return CFRetain(frameworkBundle());
    if (!QFileInfo(root).isDir())
        return 0;
    return store(std::make_unique<BundleObject>(root, readInfo(root)));
}

CFTypeRef CFBundleGetBundleWithIdentifier(CFTypeRef bundleID)
{
    const TableLock lock;
    const QString wanted = text(bundleID, "CFBundleGetBundleWithIdentifier");
    CFBundleGetMainBundle();
    frameworkBundle();
    for (const auto &[ref, object] : table().objects)
        if (object->typeID == kBundleTypeID && !wanted.isEmpty() && identifierOf(static_cast<const BundleObject &>(*object)) == wanted)
            return ref;
    return 0;
}

CFTypeRef CFBundleCopyResourcesDirectoryURL(CFTypeRef bundle)
{
    const TableLock lock;
    const QString folder =
        resourcesFolder(lookUpAs<BundleObject>(bundle, kBundleTypeID, "CFBundleCopyResourcesDirectoryURL"));
    return folder.isEmpty() ? 0 : urlOfExisting(folder);
}

CFTypeRef CFBundleCopyBuiltInPlugInsURL(CFTypeRef bundle)
{
    const TableLock lock;
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, "CFBundleCopyBuiltInPlugInsURL");
    const QString folder = findEntry(b.root, QStringLiteral("PlugIns"));
    return folder.isEmpty() ? 0 : urlOfExisting(folder);
}

CFTypeRef CFBundleCopyResourceURL(CFTypeRef bundle, CFTypeRef resourceName, CFTypeRef resourceType,
                                  CFTypeRef subDirName)
{
    const TableLock lock;
    const char *const function = "CFBundleCopyResourceURL";
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, function);
    const QString name = text(resourceName, function);
    const QString type = resourceType ? text(resourceType, function) : QString();
    const QString folder = subFolder(resourcesFolder(b), subDirName, function);
    if (folder.isEmpty())
        return 0;
    const QString found = findEntry(folder, type.isEmpty() ? name : name + QChar('.') + type);
    return found.isEmpty() ? 0 : urlOfExisting(found);
}

CFTypeRef CFBundleCopyResourceURLsOfType(CFTypeRef bundle, CFTypeRef resourceType, CFTypeRef subDirName)
{
    const TableLock lock;
    const char *const function = "CFBundleCopyResourceURLsOfType";
    const BundleObject &b = lookUpAs<BundleObject>(bundle, kBundleTypeID, function);
    const QString type = resourceType ? text(resourceType, function) : QString();
    const QString folder = subFolder(resourcesFolder(b), subDirName, function);
    const CFTypeRef result = CFArrayCreateMutable(kCFAllocatorDefault, 0, kCFTypeArrayCallBacks());
    if (folder.isEmpty())
        return result;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (!type.isEmpty() && QFileInfo(entry).suffix().compare(type, Qt::CaseInsensitive) != 0)
            continue;
        const CFTypeRef url = urlOfExisting(QDir(folder).filePath(entry));
        if (!url)
            continue;
        CFArrayAppendValue(result, url);
        CFRelease(url);
    }
    return result;
}

// A bundle's other places

namespace {

const BundleObject &bundleOf(CFTypeRef bundle, const char *function)
{
    return lookUpAs<BundleObject>(bundle, kBundleTypeID, function);
}

// The URL of a place inside the bundle, answered whether it exists or not.
CFTypeRef urlInside(const BundleObject &bundle, const QString &name)
{
    return newURL(QDir(bundle.root).filePath(name), true);
}

QString executableFolder(const BundleObject &bundle)
{
    return bundle.isMain ? QFileInfo(runningProgram()).absolutePath() : QDir(bundle.root).filePath(QStringLiteral("bin"));
}

QString infoText(const BundleObject &bundle, const char *key)
{
    return bundle.info.value(QLatin1String(key)).toString();
}

// The string the bundle keeps for an Info.json text, made on first request.
CFTypeRef keptString(BundleObject &bundle, CFTypeRef &cell, const char *key)
{
    const QString value = infoText(bundle, key);
    if (value.isEmpty())
        return 0;
    if (!cell)
        cell = store(std::make_unique<StringObject>(value, false), bundle.keptBySystem);
    return cell;
}

quint32 fourCharCode(const QString &code)
{
    const QByteArray bytes = code.toLatin1();
    if (code.size() != 4 || bytes.size() != 4 || QString::fromLatin1(bytes) != code)
        return 0x3F3F3F3F; // '????'
    return quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16 | quint32(quint8(bytes[2])) << 8
        | quint32(quint8(bytes[3]));
}

// The string tables to search, most wanted first.
QStringList stringTables(const BundleObject &bundle, const QString &tableName)
{
    const QString resources = resourcesFolder(bundle);
    const QString fileName = tableName + QStringLiteral(".strings.json");
    if (resources.isEmpty() || !isPlainPart(tableName) || tableName.isEmpty())
        return {};
    QStringList languages;
    for (const QString &language : QLocale().uiLanguages())
        languages << language << QString(language).replace(QChar('-'), QChar('_')) << language.section(QChar('-'), 0, 0);
    languages << infoText(bundle, "CFBundleDevelopmentRegion");
    QStringList tables;
    for (const QString &language : languages) {
        if (language.isEmpty() || !isPlainPart(language))
            continue;
        const QString folder = findEntry(resources, language + QStringLiteral(".lproj"));
        const QString table = folder.isEmpty() ? QString() : findEntry(folder, fileName);
        if (!table.isEmpty() && !tables.contains(table))
            tables << table;
    }
    if (const QString table = findEntry(resources, fileName); !table.isEmpty())
        tables << table;
    return tables;
}

} // namespace

CFTypeRef CFBundleCopyExecutableURL(CFTypeRef bundle)
{
    const TableLock lock;
    const BundleObject &b = bundleOf(bundle, "CFBundleCopyExecutableURL");
    if (b.isMain)
        return urlOfExisting(runningProgram());
    const QString name = infoText(b, "CFBundleExecutable");
    const QString found = isPlainPart(name) ? findEntry(executableFolder(b), name) : QString();
    return found.isEmpty() ? 0 : urlOfExisting(found);
}

CFTypeRef CFBundleCopyAuxiliaryExecutableURL(CFTypeRef bundle, CFTypeRef executableName)
{
    const TableLock lock;
    const BundleObject &b = bundleOf(bundle, "CFBundleCopyAuxiliaryExecutableURL");
    const QString found = findEntry(executableFolder(b), text(executableName, "CFBundleCopyAuxiliaryExecutableURL"));
    return found.isEmpty() ? 0 : urlOfExisting(found);
}

CFTypeRef CFBundleCopyPrivateFrameworksURL(CFTypeRef bundle)
{
    const TableLock lock;
    return urlInside(bundleOf(bundle, "CFBundleCopyPrivateFrameworksURL"), QStringLiteral("Frameworks"));
}

CFTypeRef CFBundleCopySharedFrameworksURL(CFTypeRef bundle)
{
    const TableLock lock;
    return urlInside(bundleOf(bundle, "CFBundleCopySharedFrameworksURL"), QStringLiteral("SharedFrameworks"));
}

CFTypeRef CFBundleCopySharedSupportURL(CFTypeRef bundle)
{
    const TableLock lock;
    return urlInside(bundleOf(bundle, "CFBundleCopySharedSupportURL"), QStringLiteral("SharedSupport"));
}

CFTypeRef CFBundleCopySupportFilesDirectoryURL(CFTypeRef bundle)
{
    const TableLock lock;
    return newURL(bundleOf(bundle, "CFBundleCopySupportFilesDirectoryURL").root, true);
}

CFTypeRef CFBundleCopyBundleURL(CFTypeRef bundle)
{
    const TableLock lock;
    return newURL(bundleOf(bundle, "CFBundleCopyBundleURL").root, true);
}

CFTypeRef CFBundleCopyLocalizedString(CFTypeRef bundle, CFTypeRef key, CFTypeRef value, CFTypeRef tableName)
{
    const TableLock lock;
    const char *const function = "CFBundleCopyLocalizedString";
    const BundleObject &b = bundleOf(bundle, function);
    const QString wanted = text(key, function);
    const QString table = tableName ? text(tableName, function) : QStringLiteral("Localizable");
    for (const QString &path : stringTables(b, table)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonValue found = QJsonDocument::fromJson(file.readAll()).object().value(wanted);
        if (found.isString())
            return newString(found.toString());
    }
    if (value && !text(value, function).isEmpty())
        return CFRetain(value);
    return CFRetain(key);
}

CFTypeRef CFBundleGetDevelopmentRegion(CFTypeRef bundle)
{
    const TableLock lock;
    auto &b = const_cast<BundleObject &>(bundleOf(bundle, "CFBundleGetDevelopmentRegion"));
    return keptString(b, b.developmentRegion, "CFBundleDevelopmentRegion");
}

CFTypeRef CFBundleGetIdentifier(CFTypeRef bundle)
{
    const TableLock lock;
    auto &b = const_cast<BundleObject &>(bundleOf(bundle, "CFBundleGetIdentifier"));
    return keptString(b, b.identifier, "CFBundleIdentifier");
}

void CFBundleGetPackageInfo(CFTypeRef bundle, quint32 *packageType, quint32 *packageCreator)
{
    const TableLock lock;
    const BundleObject &b = bundleOf(bundle, "CFBundleGetPackageInfo");
    if (packageType)
        *packageType = fourCharCode(infoText(b, "CFBundlePackageType"));
    if (packageCreator)
        *packageCreator = fourCharCode(infoText(b, "CFBundleSignature"));
}

quint32 CFBundleGetVersionNumber(CFTypeRef bundle)
{
    const TableLock lock;
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})(?:\\.(\\d)(?:\\.(\\d))?)?(?:([dabf])(\\d{1,3}))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(infoText(bundleOf(bundle, "CFBundleGetVersionNumber"), "CFBundleVersion"));
    if (!m.hasMatch())
        return 0;
    const int major = m.captured(1).toInt();
    const quint32 stages[] = {0x20, 0x40, 0x60, 0x80};
    const int stage = m.captured(4).isEmpty() ? 3 : QStringLiteral("dabf").indexOf(m.captured(4).toLower());
    const int revision = m.captured(5).toInt();
    if (revision > 255)
        return 0;
    return quint32((major / 10) << 4 | (major % 10)) << 24 | quint32(m.captured(2).toInt()) << 20
        | quint32(m.captured(3).toInt()) << 16 | stages[stage] << 8 | quint32(revision);
}

QString FrameworkBundlePath() { return QStringLiteral("/System/Library/Frameworks/CoreFoundation.framework"); }

const void *CFBundleGetDataPointerForName(CFTypeRef bundle, CFTypeRef symbolName, qsizetype *size)
{
    const TableLock lock;
    const char *const function = "CFBundleGetDataPointerForName";
    const bool exports = bundleOf(bundle, function).isFramework;
    const QString name = text(symbolName, function);
    const CFTypeRef *cell = nullptr;
    if (exports && name == QStringLiteral("kCFBooleanTrue")) {
        kCFBooleanTrue();
        cell = &table().booleanTrue;
    } else if (exports && name == QStringLiteral("kCFBooleanFalse")) {
        kCFBooleanFalse();
        cell = &table().booleanFalse;
    }
    if (size)
        *size = cell ? qsizetype(sizeof *cell) : 0;
    return cell;
}

} // namespace CFSystem
