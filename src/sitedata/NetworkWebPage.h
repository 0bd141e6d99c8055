#pragma once

#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

// A web page for sites from the network, shown to nobody: it loads in an off-the-record profile
// shared by every such page, runs no plug-ins, opens no windows or dialogs, downloads nothing,
// is refused every permission, client certificate and password, reaches no local files, rejects
// certificate errors, and follows only http and https navigations.
class NetworkWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit NetworkWebPage(QObject *parent = nullptr);

    // The profile of every network page; made on first use and kept until the program ends.
    static QWebEngineProfile *SharedProfile();
    static bool IsWebURL(const QUrl &url);

    // Asked for each http or https navigation; true stops it. Unset: every one goes ahead.
    std::function<bool(const QUrl &url)> CancelLoad;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
};
