#include "crash/AboutWindow.h"

#include "app/AppInfo.h"
#include "app/Clock.h"
#include "controls/cAppIcon.h"
#include "crash/AboutWinConstants.h"
#include "crash/CreditsMarkup.h"
#include "crash/CrashWindowParts.h"
#include "windowing/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// A guarded pointer, because WA_DeleteOnClose destroys the window without any code here resetting
// it; it turns null by itself, which is what instance() tests.
QPointer<AboutWindow> gOpenWindow;

// Only a starting height: SetupWindow replaces it with 326 or 200 before the window is shown.
constexpr int kCreatedHeight = 365;

QLabel *centredLabel(QWidget *parent, const QRect &frame, int pixelSize, bool bold, bool wrap)
{
    QLabel *label = CrashWindowParts::MakeLabel(parent, QString(), frame, pixelSize, bold);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

AboutWindow *AboutWindow::instance()
{
    if (!gOpenWindow)
        gOpenWindow = new AboutWindow;
    return gOpenWindow;
}

AboutWindow::AboutWindow() : QWidget(nullptr, Qt::Window)
{
    Constructor();
    AddMenuHandlers();
}

void AboutWindow::Constructor()
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A close box, no minimise or zoom box, no title.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(kWidth, kCreatedHeight);

    EditAppCredits = new QTextEdit(this);
    EditAppCredits->setGeometry(0, 132, 284, 136);
    // Pasted text stays plain; the credits' own styles come from their markup.
    EditAppCredits->setAcceptRichText(false);
    EditAppCredits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditAppCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    AppIconCanvas = new cAppIcon(this);
    AppIconCanvas->setGeometry(110, 8, 64, 64);
    AppIconCanvas->setFocusPolicy(Qt::NoFocus);

    StatAppName = centredLabel(this, QRect(20, 86, 244, 16), 14, true, false);
    StatAppVersion = centredLabel(this, QRect(20, 112, 244, 12), 10, false, false);
    StatAppCopyright = centredLabel(this, QRect(20, 280, 244, 42), 10, false, true);
    // These three write into the labels, so they must come after the calls that create them.
    StatAppName_Open();
    StatAppVersion_Open();
    StatAppCopyright_Open();

    // Centring happens once, with the starting height. Show changes only the size, so a window the
    // user has moved stays where it is when shown again.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        WindowPlacement::CentreOn(this, screen->availableGeometry());
}

void AboutWindow::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("FileCloseWindow"), [this] { return _FileCloseWindow_Action(); });
}

void AboutWindow::StatAppName_Open()
{
    StatAppName->setText(AppInfo::ApplicationName());
}

void AboutWindow::StatAppVersion_Open()
{
    StatAppVersion->setText(QStringLiteral("Version ") + AppInfo::LongVersion());
}

void AboutWindow::StatAppCopyright_Open()
{
    // The year is read when the window is built and stays until it is closed and built again.
    StatAppCopyright->setText(CopyrightText(AppInfo::PackageInfo(), Clock::Now().date().year()));
}

QString AboutWindow::CopyrightText(const QString &packageInfo, int year)
{
    if (!packageInfo.isEmpty())
        return packageInfo;
    return QStringLiteral("Copyright \u00A9 2012-") + QString::number(year)
           + QStringLiteral(" VELK Web. All rights reserved.");
}

bool AboutWindow::_FileClose_Action()
{
    close();
    return true;
}

bool AboutWindow::_FileCloseWindow_Action()
{
    close();
    return true;
}

void AboutWindow::Show(bool useCredits)
{
    UseCredits = useCredits;
    SetupWindow();
    show();
    raise();
    activateWindow();
}

void AboutWindow::SetupWindow()
{
    if (UseCredits) {
        SetCreditsFieldText(AboutWinConstants::kAppCredits(QString()), true);
        StatAppCopyright->move(StatAppCopyright->x(), kCopyrightTopWithCredits);
        EditAppCredits->setVisible(true);
        setFixedSize(kWidth, kHeightWithCredits);
    } else {
        EditAppCredits->setVisible(false);
        StatAppCopyright->move(StatAppCopyright->x(), kCopyrightTopWithoutCredits);
        setFixedSize(kWidth, kHeightWithoutCredits);
    }
}

void AboutWindow::SetCreditsFieldText(const QString &text, bool markup)
{
    EditAppCredits->clear();
    QTextCursor cursor(EditAppCredits->document());
    for (const CreditsMarkup::Run &run : CreditsMarkup::Read(text, markup)) {
        // A new format for each run keeps bold, italic or size from carrying over into the next
        // one.
        QTextCharFormat format;
        format.setFontWeight(run.style.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.style.italic);
        // A size of zero or less stays unset, leaving the run at the document's default size.
        if (run.style.pointSize > 0)
            format.setFontPointSize(run.style.pointSize);
        cursor.insertText(run.text, format);
    }
    // Long credits must open at their first line, so both the view and the caret go back to the
    // start.
    EditAppCredits->verticalScrollBar()->setValue(0);
    EditAppCredits->moveCursor(QTextCursor::Start);
}
