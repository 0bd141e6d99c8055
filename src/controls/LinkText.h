#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>

// A label that acts as a hyperlink: blue and underlined, a pointing-finger cursor, colour feedback
// on hover and press, and its address opened in the browser when a click is released on it. Only
// http and https addresses are opened; a link without an address is not shown.
class LinkText : public QLabel {
    Q_OBJECT
public:
    static const QColor kLinkColour;
    static const QColor kHoverColour;
    static const QColor kPressedColour;

    explicit LinkText(QWidget *parent = nullptr);

    // The address opened on a click; set by the window's layout.
    QString sURL;

    QColor TextColour() const;
    // Whether the address may be handed to the browser: http or https with a host.
    static bool IsOpenableAddress(const QString &address);

    // Hands addresses to the system's browser; a test installs a recorder (nullptr restores it).
    static void SetBrowser(std::function<void(const QUrl &)> browser);

signals:
    void Open();

protected:
    // The framework's mouse events in the label's coordinates.
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual bool MouseDown(int x, int y);
    virtual void MouseUp(int x, int y);

    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetTextColour(const QColor &colour);
    void OpenLink();

    bool mOpened = false;
};
