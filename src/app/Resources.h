#pragma once

#include "platform/FolderItem.h"

#include <QImage>
#include <QString>

#include <functional>

// The files that ship inside the application bundle: named resources, pictures, the resources
// folder and the plug-ins folder (themes). A resource the bundle lacks is reported to the user,
// after which the application quits.
namespace Resources {

// A file name with its extension, or a folder name without one ("tlds"). Nil (or an item that
// does not exist) when the bundle lacks it, after the message and the request to quit.
FolderItem GetFile(const QString &name);
// The picture with its transparency; a blank 10 by 10 picture for a file that is no PNG and a
// blank 32 by 32 one for a missing file.
QImage GetPNGPicture(const QString &name);
// As GetPNGPicture for TIFF files; a file that is no TIFF raises NilObjectException.
QImage GetTiffPicture(const QString &name);
// Raises NilObjectException when the bundle has no resources folder.
FolderItem GetResourceFolder();
// Nil when the bundle has no plug-ins folder.
FolderItem GetPluginsFolder();

// How the application quits after a missing resource; the program's default asks the event
// loop to end with exit code 0. A test installs a recorder.
void SetQuitHandler(std::function<void()> handler);

// Every picture ships at 1x ("name.png") and 2x ("name@2x.png"). Pictures are read at this ratio:
// 2 while any screen shows more than one device pixel per logical pixel, so they stay sharp there
// (and are drawn smoothly reduced on a plain screen beside it), else 1. A picture read at 2x
// carries that device pixel ratio, so it is drawn at the same logical size as its 1x twin.
int PictureRatio();
// Fixes the ratio, for a test; 0 follows the screens again.
void SetPictureRatio(int ratio);
// The size at which the picture is drawn, in logical pixels.
QSize LogicalSize(const QImage &picture);

// The pictures of the windows and controls, read once and shared; a null picture when the file
// cannot be read, tried again at the next call.
QImage PicAdd();
QImage PicAddDisabled();
QImage PicAddPressed();
QImage PicRemove();
QImage PicRemoveDisabled();
QImage PicRemovePressed();
QImage AppIcon();
QImage AppIconMask();
QImage actionbardown();
QImage ActionBarPic();
QImage alllibrary();
QImage smart_playlist();
QImage regularfolder();
QImage Find();
QImage Inspector();
QImage newwebsite();
QImage plusbuttondown();
QImage plusbutton();
QImage removebuttondown();
QImage removebutton();
// The names cross on purpose: the button shows what pressing it will do.
QImage showpreview();
QImage hidepreview();

} // namespace Resources
