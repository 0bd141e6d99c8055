/*
 * Fills and reads the tables and pictures that the whole program shares, and shows its message
 * box. SetColumnHeaders copies one built-in table into two parallel lists; the two name lookups
 * search one list and answer from the same index of the other, so while the lists are empty they
 * answer an empty string. MsgBox passes its text to the Presenter and turns the button pressed
 * into a number.
 */
#include "app/MGlobals.h"

#include "app/Presenter.h"
#include "app/Resources.h"
#include "app/kCommonStrings.h"
#include "platform/Basic.h"

namespace MGlobals {

namespace {

constexpr int kOKAnswer = 6;
constexpr int kCancelAnswer = 7;

struct Column {
    const char *heading;
    const char *name;
};

constexpr Column kBuiltInColumns[] = {
    {"Domain Name", "domainName"},
    {"Creation Date", "Created"},
    {"Expiration Date", "Expiring"},
    {"Registrar", "registrar"},
    {"Registrar URL", "registrarURL"},
    {"Owner", "Owner"},
    {"Page Rank", "currentPageRank"},
    {"Alexa Rank", "currentAlexaRank"},
    {"Incoming Links", "totalLinks"},
    {"Total Tags", "totalTags"},
    {"FTP Server", "FTPServer"},
    {"FTP Login", "FTPLogin"},
    {"Hosting Company", "HostingCompany"},
    {"Hosting Company URL", "HostingCompanyURL"},
    {"Hosting Package", "HostingPackage"},
    {"Notes", "Notes"},
    {"Digg Count", "diggStories"},
    {"Blog Name", "blogName"},
    {"Blog URL", "blogUrl"},
    {"Blog Last Updated", "blogLastUpdate"},
    {"RSS URL", "rssUrl"},
    {"Atom URL", "atomUrl"},
    {"Blog Rank", "blogRank"},
    {"Links To Blog", "inBoundLinksBlog"},
    {"Feed Hits", "fb_hits"},
    {"Feed Reach", "fb_reach"},
    {"Feed Circulation", "fb_circulation"},
    {"Name Servers", "nameservers"},
    {"IP", "ip"},
};

// Entry i of `to` for the first entry of `from` equal to `key`, letter case ignored.
QString lookUp(const QStringList &from, const QStringList &to, const QString &key)
{
    // The first match decides, even when `to` is too short to hold its index; the answer is then
    // an empty string and the search does not go on.
    for (qsizetype i = 0; i < from.size(); ++i)
        if (Basic::SameText(from.at(i), key))
            return i < to.size() ? to.at(i) : QString();
    return {};
}

} // namespace

int BoolToInt(bool value)
{
    return value ? 1 : 0;
}

void SetColumnHeaders()
{
    // Clearing first lets a repeated call replace the columns instead of doubling them, and
    // filling both lists in one pass keeps their indexes in step.
    ColumnHeaders.clear();
    DBNames.clear();
    for (const Column &column : kBuiltInColumns) {
        ColumnHeaders << QString::fromLatin1(column.heading);
        DBNames << QString::fromLatin1(column.name);
    }
}

void LoadResources()
{
    NoThumbnailPic = Resources::GetPNGPicture(QStringLiteral("nothumb.png"));
    NoFavIconPicture = Resources::GetPNGPicture(QStringLiteral("default-fav-icon.png"));
}

QString GetDisplayColumnNameForDBName(const QString &columnName)
{
    return lookUp(DBNames, ColumnHeaders, columnName);
}

QString GetDBNameForDisplayColumnName(const QString &heading)
{
    return lookUp(ColumnHeaders, DBNames, heading);
}

quint32 OSTypeToUInt(const QString &code)
{
    // Pads with zero bytes on the right and cuts after four, so "ab" becomes 61 62 00 00 and the
    // result is 0x61620000.
    const QByteArray bytes = code.toLatin1().leftJustified(4, '\0', true);
    quint32 value = 0;
    // The quint8 cast keeps a byte of 0x80 or more from being sign-extended, which would overwrite
    // the bytes already shifted in.
    for (const char byte : bytes)
        value = (value << 8) | quint8(byte);
    return value;
}

int MsgBox(const QString &text, int style, QWidget *parent)
{
    // split gives at least one piece even for empty text, so first and last are valid. "A\rB\rC"
    // shows A and C and drops B.
    const QStringList pieces = text.split(QChar(13));
    Presenter::Message m;
    m.message = pieces.first();
    m.explanation = pieces.last();
    m.icon = Presenter::Icon::Stop;
    m.actionCaption = kCommonStrings::kOK();
    if (style > 0)
        m.cancelCaption = kCommonStrings::kCancel();
    m.parent = parent;
    // Cancel is nonzero too, so a caller must compare the answer with 6.
    switch (Presenter::instance().ShowMessage(m)) {
    case Presenter::Button::Action: return kOKAnswer;
    case Presenter::Button::Cancel: return kCancelAnswer;
    default: return 0;
    }
}

} // namespace MGlobals
