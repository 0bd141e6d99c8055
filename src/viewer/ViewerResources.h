#pragma once

#include <QImage>
#include <QString>

// The viewer's pictures from the bundle's resource folder. Each call gives a new picture the
// caller may draw on. A picture the bundle lacks gives the viewer's own drawing of it (the sort
// arrows, the drag badge), or a blank 32 x 32 picture for any other name, so the viewer works
// before its picture files are shipped.
namespace ViewerResources {

QImage GetPNGPicture(const QString &name);

} // namespace ViewerResources
