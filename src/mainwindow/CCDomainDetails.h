#pragma once

#include "app/MenuHandler.h"

#include <QImage>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

#include <functional>

class FolderItem;
class QWebEngineView;

// The page of the details pane. It shows only what the program loads into it: a user's click on
// an http or https link goes to the browser and the page stays; every other navigation (other
// schemes, frames, forms, redirects) is refused. JavaScript of the page is off; the program's
// own scripts (scroll positions) run in its separate world.
class DetailsPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit DetailsPage(QObject *parent = nullptr);

    // Opens a link the user clicked; the program's default is the desktop's browser.
    std::function<void(const QUrl &url)> OpenInBrowser;

    // Loads the program's own page: `html` with relative references resolved against `base`.
    void LoadPage(const QString &html, const QUrl &base);

    // What a navigation request comes to.
    enum class Decision { Load, Browser, Refuse };
    // `programLoad` is true for the one load that LoadPage started.
    static Decision Decide(const QUrl &url, NavigationType type, bool isMainFrame, bool programLoad);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    // Loads started by LoadPage whose navigation has not been asked about yet.
    int mProgramLoads = 0;
};

// The details pane: a container holding the HTML viewer that shows the selected domain's page
// (or the default page). It reports each finished load through DocumentLoaded, never consumes a
// key, and shows the standard arrow pointer. While the keyboard focus is in the pane (a click in
// its page puts it there) it serves the Edit menu's Copy (of the page's selection) and Select All.
class CCDomainDetails : public QWidget, public MenuHandler {
    Q_OBJECT
public:
    explicit CCDomainDetails(QWidget *parent = nullptr);

    QWebEngineView *HTMLViewer1() const { return mViewer; }
    DetailsPage *Page() const { return mPage; }

    // Shows the program's page `html`, resolving its relative references against `base` (the
    // theme's template file, or the default page's file).
    void LoadPage(const QString &html, const FolderItem &base);
    // The page's vertical scroll position, answered through `done` once the page has told it.
    void ReadScrollPosition(std::function<void(int)> done);
    void SetScrollPosition(int y);

    bool handleMenu(const QString &name) override;
    void EnableMenuItems() override;

signals:
    // After every finished load; the picture is always empty.
    void DocumentLoaded(const QImage &picture);

protected:
    void enterEvent(QEnterEvent *event) override;

private:
    QWebEngineView *mViewer = nullptr;
    DetailsPage *mPage = nullptr;
};
