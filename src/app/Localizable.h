#pragma once

#include <QString>

// Looks up a localisable text by its module and constant name ("mLocalization", "kToday"),
// the same pair Qt's translation tools use as context and source, so translations can be
// added with those tools. Without a translation the built-in English text is returned as is.
namespace Localizable {

QString Lookup(const char *module, const char *name, const QString &builtIn, const QString &language = {});

// The maker's web site and support page shown inside some texts. Settings of the program,
// set at start-up; the support page is the site with the path "/support/".
QString MakerWebSite();
QString MakerSupportPage();
void SetMakerWebSite(const QString &url);

} // namespace Localizable
