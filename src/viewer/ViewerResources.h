#pragma once

#include <QImage>
#include <QString>

// The viewer's pictures from the bundle's resource folder (share/sitemarq/Resources beside the
// program). Each call gives a new picture the caller may draw on. A file that is missing or
// unreadable gives the viewer's own drawing of that picture (the sort arrows, the drag badge),
// or a blank 32 x 32 picture for any other name.
namespace ViewerResources {

QString ResourceFolder();
QImage GetPNGPicture(const QString &name);

} // namespace ViewerResources
