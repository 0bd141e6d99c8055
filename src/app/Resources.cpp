/*
 * Finds files and pictures in the application bundle and turns them into folder items and images.
 * GetFile is the strict path: a missing file brings up a message and a request to quit, and
 * GetPNGPicture and GetTiffPicture go through it. The picture accessors at the end take a quieter
 * path through cachedPicture, which reads the resources folder directly and shows no message. Both
 * paths meet in readAtRatio, which prefers the high-resolution twin of a picture when the current
 * ratio asks for one. The quit handler, the ratio override and the picture cache are shared by the
 * whole process.
 */
#include "app/Resources.h"

#include "app/FileCommands.h"
#include "app/Localizable.h"
#include "app/Presenter.h"
#include "platform/Basic.h"
#include "platform/CFBundle.h"
#include "platform/CFException.h"
#include "platform/CoreFoundation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace Resources {

namespace {

// The different sizes let a caller tell a file the reader refused from a file that is missing.
constexpr int kDamagedPictureSize = 10;
constexpr int kMissingPictureSize = 32;

// A static inside the function is built at its first use, so a handler can be installed at any
// point of startup.
std::function<void()> &quitHandler()
{
    static std::function<void()> handler;
    return handler;
}

void quitApplication()
{
    // An installed handler replaces the default exit entirely; nothing is queued after it.
    if (quitHandler()) {
        quitHandler()();
        return;
    }
    // Queued, so that a lookup made before the event loop runs still ends the program.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// The main bundle for one lookup: the wrapper releases the reference it did not take, so it is
// retained once here.
std::unique_ptr<CFBundle> mainBundle()
{
    auto bundle = std::make_unique<CFBundle>();
    CoreFoundation::Retain(bundle->Handle());
    return bundle;
}

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Sitemarq") : name;
}

void reportMissing(const QString &name)
{
    QString site = Localizable::MakerWebSite();
    // "/products.php" is appended below, so trailing slashes are cut to keep a single one in the
    // address.
    while (site.endsWith(QChar('/')))
        site.chop(1);
    Presenter::Message message;
    message.icon = Presenter::Icon::Stop;
    message.message = applicationName()
        + Localizable::Lookup("Resources", "kCouldNotLocate",
                              QStringLiteral(" could not locate some important resource files."));
    const QString changed = Localizable::Lookup(
        "Resources", "kNotInBundle",
        QStringLiteral(" could not be found within the bundle. This may be the case if you made "
                       "changes to the application bundle or did not download from "));
    message.explanation = Localizable::Lookup("Resources", "kTheFile", QStringLiteral("The file ")) + name;
    // The cut looks for the English words. In a translation without them indexOf() gives -1, and
    // left(-1) returns the whole text.
    if (site.isEmpty()) {
        // Without a maker's site there is nowhere to send the user; only the cause is named.
        message.explanation += changed.left(changed.indexOf(QStringLiteral(" or did not download")));
    } else {
        message.explanation += changed + site
            + Localizable::Lookup("Resources", "kTryAgain", QStringLiteral(". Try downloading the application again from "))
            + site + QStringLiteral("/products.php");
    }
    // This piece opens with a full stop, which closes the sentence left open by either branch
    // above.
    message.explanation += Localizable::Lookup("Resources", "kWillQuit", QStringLiteral(". The application will now quit."));
    Presenter::instance().ShowMessage(message);
}

QImage blankPicture(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    // A new QImage of a given size has undefined pixels, so the fill is what makes it blank.
    picture.fill(Qt::transparent);
    return picture;
}

// 0 means no override; PictureRatio() then follows the screens.
int &pictureRatioOverride()
{
    static int ratio = 0;
    return ratio;
}

// "name@2x.png" beside "name.png".
QString twinPath(const QString &path, int ratio)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
    return info.dir().filePath(stem + QStringLiteral("@%1x").arg(ratio) + (suffix.isEmpty() ? QString() : "." + suffix));
}

// The picture in the file, read with the reader of `format` (any reader when it is empty); null
// when the reader refuses it.
QImage readFile(const QString &path, const QByteArray &format)
{
    QImageReader reader(path, format);
    // With no format named, the content picks the reader and the extension is ignored, so a file's
    // name need not match its data.
    reader.setDecideFormatFromContent(format.isEmpty());
    const QImage picture = reader.read();
    return picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
}

// The picture at the current ratio: its 2x twin when one is shipped and readable, else the file
// itself.
QImage readAtRatio(const QString &path, const QByteArray &format)
{
    const int ratio = PictureRatio();
    if (ratio > 1) {
        const QString twin = twinPath(path, ratio);
        if (QFileInfo::exists(twin)) {
            QImage picture = readFile(twin, format);
            // A twin that exists but cannot be read falls through to the plain file, which keeps a
            // device pixel ratio of 1 and so its right logical size.
            if (!picture.isNull()) {
                // A twin 64 pixels wide at ratio 2 is drawn 32 logical pixels wide, like its plain
                // version.
                picture.setDevicePixelRatio(ratio);
                return picture;
            }
        }
    }
    return readFile(path, format);
}

// The picture in the bundle file, read with the one reader of its format: a blank 32 by 32
// picture when the file is missing (after GetFile's message), null when the reader refuses it.
QImage bundlePicture(const QString &name, const QByteArray &format)
{
    const FolderItem file = GetFile(name);
    // GetFile has already told the user and asked to quit. The blank picture lets the caller carry
    // on until the program ends.
    if (!FileCommands::FileIsOK(file))
        return blankPicture(kMissingPictureSize);
    return readAtRatio(file.NativePath(), format);
}

// One cache entry per accessor's file and ratio, filled on the first successful read.
QImage cachedPicture(const QString &fileName)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    // The lock is held during the read as well, so two threads asking for the same picture do not
    // both decode it.
    const QMutexLocker lock(&mutex);
    // The ratio is part of the key, as in "Find.png@2", so a change of ratio reads the picture
    // anew and leaves the other entry valid.
    const QString key = fileName + QChar('@') + QString::number(PictureRatio());
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    FolderItem folder;
    try {
        folder = mainBundle()->GetResourceFolder();
    } catch (const CFNilObjectException &) {
        return {}; // no main bundle: nothing to read from yet
    }
    if (folder.IsNull())
        return {};
    const FolderItem file = folder.Child(fileName);
    if (file.IsNull())
        throw NilObjectException(QStringLiteral("Resources: no item for ") + fileName);
    // The platform reader takes whatever format the file holds.
    const QImage picture = readAtRatio(file.NativePath(), QByteArray());
    // A failed read is not stored, so the next call tries the file again.
    if (picture.isNull())
        return {};
    return cache.insert(key, picture).value();
}

} // namespace

// An empty handler brings back the default exit.
void SetQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

int PictureRatio()
{
    if (pictureRatioOverride() > 0)
        return pictureRatioOverride();
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Any scale above 1 gives 2: both 1.25 and 3.0 use the "@2x" files. Without a GUI application
    // the ratio is 1.
    return gui && gui->devicePixelRatio() > 1.0 ? 2 : 1;
}

// Negative ratios count as 0. Cached pictures need no clearing, because their keys carry the ratio
// they were read for.
void SetPictureRatio(int ratio) { pictureRatioOverride() = qMax(0, ratio); }

// A picture of 64 by 64 pixels with a device pixel ratio of 2 gives 32 by 32.
QSize LogicalSize(const QImage &picture)
{
    return picture.deviceIndependentSize().toSize();
}

FolderItem GetFile(const QString &name)
{
    // Declared outside the try so that the handler below can still say which item had been found.
    FolderItem item;
    try {
        // "Find.png" is looked up as "Find" of type "png". Only the first two fields are used, so
        // a resource name may hold no more than one dot.
        const QString resourceName = Basic::NthField(name, QStringLiteral("."), 1);
        const QString type = Basic::NthField(name, QStringLiteral("."), 2);
        try {
            item = mainBundle()->GetNamedResource(resourceName, type);
        } catch (const CFNilObjectException &) {
            // No main bundle, or no such file in it: the user is told below.
            item = FolderItem();
        }
        if (FileCommands::FileIsOK(item))
            return item;
        reportMissing(name);
        // The default exit is queued, so this function still returns and callers must cope with a
        // nil or absent item.
        quitApplication();
        return item;
    } catch (RuntimeException &e) {
        e.setStackTrace(e.stackTrace() + QChar(13) + QStringLiteral("Resources.GetFile: Name: ") + name);
        Cascade(e,
                QStringLiteral("Folderitem: ")
                    + (item.Exists() ? QFileInfo(item.NativePath()).absoluteFilePath() : QStringLiteral("nil")));
    }
}

QImage GetPNGPicture(const QString &name)
{
    try {
        const QImage picture = bundlePicture(name, QByteArrayLiteral("png"));
        // A missing file has already become the 32 by 32 blank in bundlePicture, so a null picture
        // here means the reader refused the file.
        return picture.isNull() ? blankPicture(kDamagedPictureSize) : picture;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Resources.GetPNGPicture: Name: ") + name);
    }
}

QImage GetTiffPicture(const QString &name)
{
    const QImage picture = bundlePicture(name, QByteArrayLiteral("tiff"));
    // Only a refused file raises. A missing one comes back as the blank picture, after the
    // message.
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("Resources.GetTiffPicture: ") + name
                                 + QStringLiteral(" is no TIFF picture"));
    return picture;
}

FolderItem GetResourceFolder()
{
    try {
        const FolderItem folder = mainBundle()->GetResourceFolder();
        if (folder.IsNull())
            throw NilObjectException(QStringLiteral("The application bundle has no resources folder"));
        return folder;
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Resources.GetResourceFolder"));
    }
}

FolderItem GetPluginsFolder()
{
    try {
        // A nil folder is passed on unchanged, unlike in GetResourceFolder, so callers have to
        // test for it.
        return mainBundle()->GetBuiltInPlugIns();
    } catch (RuntimeException &e) {
        Cascade(e, QStringLiteral("Resources.GetPluginsFolder"));
    }
}

// The literal names are both the file looked for and the cache key, so a bundle file that is
// renamed must be renamed here too.
QImage PicAdd() { return cachedPicture(QStringLiteral("PicAdd.pct")); }
QImage PicAddDisabled() { return cachedPicture(QStringLiteral("PicAddDisabled.pct")); }
QImage PicAddPressed() { return cachedPicture(QStringLiteral("PicAddPressed.pct")); }
QImage PicRemove() { return cachedPicture(QStringLiteral("PicRemove.pct")); }
QImage PicRemoveDisabled() { return cachedPicture(QStringLiteral("PicRemoveDisabled.pct")); }
QImage PicRemovePressed() { return cachedPicture(QStringLiteral("PicRemovePressed.pct")); }
QImage AppIcon() { return cachedPicture(QStringLiteral("AppIcon.jpg")); }
QImage AppIconMask() { return cachedPicture(QStringLiteral("AppIconMask.jpg")); }
QImage actionbardown() { return cachedPicture(QStringLiteral("actionbar-down.png")); }
QImage ActionBarPic() { return cachedPicture(QStringLiteral("ActionBar.tiff")); }
QImage alllibrary() { return cachedPicture(QStringLiteral("alllibrary.png")); }
QImage smart_playlist() { return cachedPicture(QStringLiteral("smart_playlist.png")); }
QImage regularfolder() { return cachedPicture(QStringLiteral("regular-folder.png")); }
QImage Find() { return cachedPicture(QStringLiteral("Find.png")); }
QImage Inspector() { return cachedPicture(QStringLiteral("Inspector.png")); }
QImage newwebsite() { return cachedPicture(QStringLiteral("new-website.png")); }
QImage plusbuttondown() { return cachedPicture(QStringLiteral("plus-button-down.png")); }
QImage plusbutton() { return cachedPicture(QStringLiteral("plus-button.png")); }
QImage removebuttondown() { return cachedPicture(QStringLiteral("remove-button-down.png")); }
QImage removebutton() { return cachedPicture(QStringLiteral("remove-button.png")); }
QImage showpreview() { return cachedPicture(QStringLiteral("hide-preview.png")); }
QImage hidepreview() { return cachedPicture(QStringLiteral("show-preview.png")); }

} // namespace Resources
