#pragma once

#include <QMainWindow>
#include <QString>

// A window base offering window attributes as properties (no title bar, shadow, alpha, ...)
// and a few window-manager services. Every attribute reads back what was last assigned to it,
// not what the desktop made of it; LastErrorCode keeps the status of the last operation.
class OSXWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit OSXWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    int LastErrorCode = 0;

    float Transparency() const { return mTransparency; }
    void setTransparency(float alpha);
    bool HideTitleBar() const { return mHasTitleBar; }
    void setHideTitleBar(bool hide);
    bool IsMetalWindow() const { return mIsMetalWindow; }
    void setIsMetalWindow(bool metal);
    bool IsUnified() const { return misUnified; }
    void setIsUnified(bool unified);
    bool HasShadow() const { return mHasShadow; }
    void setHasShadow(bool shadow);
    bool IncludeInWindowMenu() const { return mIncludeInWindowMenu; }
    void setIncludeInWindowMenu(bool include);

    // Drawer edges.
    static constexpr int FacingDefault = 0;
    static constexpr int FacingTop = 1;
    static constexpr int FacingLeft = 2;
    static constexpr int FacingBottom = 4;
    static constexpr int FacingRight = 8;

    // The title shown where the window is listed (task bar, window switcher).
    void setAlternateTitle(const QString &text);
    // The window this sheet or drawer belongs to; nullptr for any other window.
    QWidget *GetWindowParent();
    // Shows `drawer` against the given edge of this window.
    void ShowDrawer(QWidget *drawer, int edge);
    void DisableScreenUpdates();
    void EnableScreenUpdates();
    // Repaints, so a drawn outline and its shadow follow a new shape.
    void InvalidateShadow();
    void ReshapeCustomWindow();

private:
    void setFlag(Qt::WindowType flag, bool on);

    float mTransparency = 0;
    bool mHasTitleBar = false;
    bool mIsMetalWindow = false;
    bool misUnified = false;
    bool mHasShadow = false;
    bool mIncludeInWindowMenu = false;
};
