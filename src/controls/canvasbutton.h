#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <functional>

// A button drawn entirely from pictures: one for each combination of its Value and its look
// (standby, pressed, disabled). It acts as a push button (Type 0), a toggle (1) or a sticky
// button (2), and can derive all six pictures from one picture with Initialize.
class canvasbutton : public QWidget {
    Q_OBJECT
public:
    enum ButtonType { PushButton = 0, ToggleButton = 1, StickyButton = 2 };

    // Which of the six pictures a state shows.
    enum class Look { Standby, Pressed, Disabled, VStandby, VPressed, VDisabled };

    // The look for a button state: the whole choice of RefreshState in one table.
    static Look ChooseLook(bool enablePress, bool value, bool standby, bool mousein, bool actionEvent);

    // A level map: 256 entries, applied to each of red, green and blue (or to a mask).
    using LevelMap = std::array<int, 256>;
    static LevelMap MaskMap();          // white stays transparent, the rest turns opaque
    static LevelMap PressedMap();       // v / 1.8
    static LevelMap ValueMap();         // v / 1.3
    static LevelMap DisabledMaskMap();  // v + (255 - v) / 3

    explicit canvasbutton(QWidget *parent = nullptr);

    // The picture a window's layout gives the button itself; it becomes the standby picture at
    // Open when none was handed over.
    QImage Backdrop;

    bool EnablePress() const { return mEnablePress; }
    int Type() const { return mType; }
    bool Value() const { return mValue; }
    bool UseGraphics() const { return mUseGraphics; }

    void SetStandbyPicture(const QImage &picture);
    void SetPressedPicture(const QImage &picture);
    void SetDisabledPicture(const QImage &picture);
    void SetVStandbyPicture(const QImage &picture);
    void SetVPressedPicture(const QImage &picture);
    void SetVDisabledPicture(const QImage &picture);
    void SetEnablePress(bool enable);
    void SetValue(bool value);
    void SetType(int type);
    void SetUseGraphics(bool use);
    void SetEnabled(bool enabled);

    void Press();
    void PressToClose();
    // Ends the pressed state PressToClose left when the window it was to close stays open, so the
    // next click, by code or by mouse, acts again.
    void EndPressToClose();
    bool Initialize(const QImage &picture, const QImage &mask, bool pressedOnly);
    void RefreshState(bool clearFirst);
    bool HasDefaultPicture() const;

    // Where a picture of that logical size is drawn in a button of that size: at (0, 0) at its own
    // size when it fits, else reduced to fit and centred.
    static QRectF PictureRect(const QSizeF &picture, const QSizeF &control);

    QImage Picture(Look look) const { return mPictures[static_cast<int>(look)]; }
    // The picture the button shows now; null when its state has none.
    QImage ShownPicture() const { return mShown; }

    // A contextual click on an enabled button: true takes the click over and no press starts.
    std::function<bool()> CMMclick;

signals:
    void Open();
    void Action();
    void MouseUp();

protected:
    // The framework's mouse events in the button's coordinates; MouseDown answers whether the
    // press was taken (drag and release follow only then).
    virtual bool MouseDown(int x, int y, bool contextual);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUpAt(int x, int y);

    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void StorePicture(Look look, const QImage &picture);
    void SetPic(const QImage &picture, bool clearFirst);
    void RaiseAction();
    // Steps shared by Press and PressToClose; false when the click did not happen.
    bool ClickByCode();
    void OpenButton();
    bool IsInside(int x, int y) const;

    bool mEnablePress = false;
    int mType = PushButton;
    bool mValue = false;
    bool mUseGraphics = false;

    bool standby = true;
    bool mousein = false;
    bool ImOpen = false;
    bool ActionEvent = false;
    int Refreshing = 0;
    bool mPressTaken = false;

    std::array<QImage, 6> mPictures;
    QImage mShown;
};
