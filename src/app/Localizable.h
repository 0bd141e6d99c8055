#pragma once

#include <QString>
#include <QStringList>

// Looks up a localisable text by its module and constant name ("mLocalization", "kToday"),
// the same pair Qt's translation tools use as context and source, so translations can be
// added with those tools. Without a translation the built-in English text is returned as is.
namespace Localizable {

QString Lookup(const char *module, const char *name, const QString &builtIn, const QString &language = {});

// A text with its placeholders "^0", "^1", ... "^9" replaced by `values` in one pass, so a value
// that itself holds "^1" (a file name, an error) stays as it is. A placeholder without a value
// stays too.
QString Filled(const QString &text, const QStringList &values);

// The maker's web site, its support page and its products page, shown inside some texts and
// opened by Help > More SEO Software. The site is a setting of the program, set at start-up and
// empty by default; the support page is the site with the path "/support/", the products page
// the site's "/products.php". Each is empty while the site is.
QString MakerWebSite();
QString MakerSupportPage();
QString MakerProductsPage();
void SetMakerWebSite(const QString &url);

} // namespace Localizable
