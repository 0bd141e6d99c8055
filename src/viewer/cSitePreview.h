#pragma once

#include "viewer/DoubleBufferCanvas.h"

#include <QImage>
#include <QString>
#include <functional>

// The small preview pane under the library list: under a light "Preview" band, the name and
// home-page thumbnail (with reflection and shadow) of the one selected domain, or a message when
// several domains or none are selected. It draws everything itself and takes no input.
class cSitePreview : public DoubleBufferCanvas {
    Q_OBJECT
public:
    static constexpr int kSeveralSelected = -1;
    static constexpr int kNoneSelected = -2;
    // Shown after a failed lookup: the pane stays empty and any id may be asked for again.
    static constexpr int kNothingShown = -3;

    // What the pane shows of a domain, as the domains table stores it.
    struct Details {
        QString thumbnail; // base64 text of the picture's file
        QString domainName;
        double totalTags = 0;
        double totalLinks = 0;
        QString currentPageRank;
    };
    enum class Lookup { Found, Missing, Failed };
    // Reads one domain's details. A lookup that fails has reported the failure to the user
    // already.
    using DomainLookup = std::function<Lookup(int domainId, Details &details)>;

    explicit cSitePreview(QWidget *parent = nullptr);

    // The open library (DBGlobals::MyDB) at first; without a lookup every domain is missing.
    DomainLookup LookupDomain;

    // Shows the domain with that id, or the message for kSeveralSelected or kNoneSelected. The
    // database is read only when the id differs from the one shown.
    void GetDomainDetails(int domainId);
    // Back to the several-selected message.
    void ResetPreview();
    // Draws the whole pane into g from what it holds; changes nothing.
    void RedrawMe(QPainter &g) const;

    int shownId() const { return id; }
    const QImage &shownPicture() const { return BackPick; }
    const QString &shownDomain() const { return Domain; }
    const QString &shownPageRank() const { return PageRank; }
    double shownTotalLinks() const { return TotalLinks; }
    double shownTotalTags() const { return TotalTags; }

    // A stored thumbnail (base64 text of an image file) as a picture; null when the text is
    // empty, is no readable picture, or would decode to more pixels than a thumbnail may have.
    static QImage DecodeThumbnail(const QString &base64);
    // The picture drawn for a thumbnail: fitted within 150 x 150 logical pixels, made opaque,
    // reflected and shadowed, at the device pixel ratio it is drawn at. Always a new picture; the
    // thumbnail itself is not touched.
    static QImage PreparedThumbnail(const QImage &thumbnail, qreal ratio = 1.0);

signals:
    // The pane has opened; its owner sizes and places it then.
    void Opened();

protected:
    void Open() override { emit Opened(); }
    void Paint(QPainter &g) override { RedrawMe(g); }

private:
    void clearShown(int newId);

    int id = kSeveralSelected;
    QImage BackPick;
    QString Domain;
    QString PageRank;
    double TotalLinks = 0;
    double TotalTags = 0;
};
