#pragma once

#include "app/cDisplayObject.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class RecordSet;

// What the domain info window reads from and writes to one row of the domains table, apart from
// the window: the row's fields, the tidying of a typed name, the statement of a save, the object
// that reports it, and where the window opens.
namespace DomainInfoRecord {

// A custom field: its domains column (beginning "ckcustomfield") and its value.
struct CustomValue {
    QString column;
    QString value;
};

struct Fields {
    QString domainName;
    QString registrar;
    QString registrarUrl;
    QString owner;
    QDateTime expiring; // invalid: no date
    QDateTime created;
    QString ftpServer;
    QString ftpLogin;
    QString hostingCompany;
    QString hostingCompanyURL;
    bool checkDomain = true;
    QString notes;
    QString blogUrl;
    QStringList nameServers;
    QList<CustomValue> customFields;
    // An older library's password column; read only, as the fallback of the keyring until a save.
    QString storedPassword;
};

// The fields of the current row; a custom column the row lacks reads as an empty value.
Fields ReadRow(const RecordSet &row, const QStringList &customColumns);

// The stored name servers: the text split at every ","; nothing for an empty text.
QStringList SplitNameServers(const QString &stored);

// A stored date ("2024-03-10" or "2024-03-10 12:00:00"); invalid when empty or unreadable.
QDateTime ReadStoredDate(const QString &stored);

// A typed name tidied as the name field does on losing the focus: trimmed; unless it holds a blank,
// "http://" put in front when it has no "://" and ".com" behind when it then has no ".".
QString TidyDomainName(const QString &text);

// True when the name begins with "http://", letter case ignored.
bool BeginsWithScheme(const QString &name);

struct Statement {
    QString sql;
    QVariantList values;
    // Custom columns left out because the library no longer has them.
    QStringList skipped;
};

// The UPDATE of a save. Every value is bound; a custom column is written only when it is a custom
// field column that `hasColumn` confirms, quoted as an identifier. The password column is always
// emptied: passwords live in the keyring alone.
Statement BuildUpdate(const Fields &fields, qint64 domainId, const std::function<bool(const QString &)> &hasColumn);

// The object that tells the main window about a save: the saved fields under their column names
// ("FTPPassword" always empty), "domainId" the reported id, a custom field only when written.
cDisplayObjectRef MakeDisplayObject(const Fields &fields, qint64 reportedId, const QStringList &writtenCustomColumns);

// Where the window opens: the stored left and top where each is 0 or more, else the default's;
// the default place altogether when the window's title strip would lie on no screen.
QPoint PlaceWindow(int storedLeft, int storedTop, const QPoint &defaultPlace, const QSize &size,
                   const QList<QRect> &screens, int titleHeight);

// Where the window opens when no place is stored: beside the main window's frame `mainFrame`, on
// the side with room for `size` on `screen`, `gap` pixels apart and level with its top; where
// neither side has room, against the screen edge on the roomier side (the right one when they are
// about even), over the main window.
QPoint PlaceBeside(const QRect &mainFrame, const QSize &size, const QRect &screen, int gap);

} // namespace DomainInfoRecord
