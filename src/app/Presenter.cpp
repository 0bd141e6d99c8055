#include "app/Presenter.h"

#include "app/Folders.h"
#include "app/SystemLog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Used where nobody installed a presenter (a tool without windows): says what it would have
// shown in the log and takes the default answer, never blocking.
class HeadlessPresenter final : public Presenter {
public:
    Button ShowMessage(const Message &m) override
    {
        SystemLog::Write(QStringLiteral("Message: ") + m.message + QStringLiteral(" - ") + m.explanation);
        return Button::Action;
    }
    QString GetOpenFile(const FileRequest &) override { return {}; }
    QString GetSaveFile(const FileRequest &) override { return {}; }
    QString GetFolder(const FileRequest &) override { return {}; }
    void Beep() override {}
};

HeadlessPresenter gHeadless;
Presenter *gInstalled = nullptr;

Presenter &installed()
{
    return gInstalled ? *gInstalled : static_cast<Presenter &>(gHeadless);
}

bool needsOnlyOK(const Presenter::Message &m)
{
    return m.cancelCaption.isEmpty() && m.alternateCaption.isEmpty();
}

bool sameMessage(const Presenter::Message &a, const Presenter::Message &b)
{
    return a.message == b.message && a.explanation == b.explanation && a.icon == b.icon;
}

// The program's message boxes open now, the outermost first.
QList<Presenter::Message> gShowing;

// A note the same as one on the screen joins it rather than showing again.
bool joinsOneShowing(const Presenter::Message &m)
{
    return needsOnlyOK(m)
           && std::any_of(gShowing.cbegin(), gShowing.cend(), [&](const Presenter::Message &shown) {
                  return sameMessage(shown, m);
              });
}

// Stands in for the installed presenter while a Hold lives.
class HoldingPresenter final : public Presenter {
public:
    int depth = 0;
    QList<Message> waiting;

    Button ShowMessage(const Message &m) override
    {
        if (!needsOnlyOK(m))
            return installed().ShowMessage(m);
        if (joinsOneShowing(m))
            return Button::Action;
        if (std::none_of(waiting.begin(), waiting.end(), [&](const Message &w) { return sameMessage(w, m); })) {
            waiting << m;
            // The window the message belonged to may be gone by the time it shows.
            waiting.last().parent = nullptr;
        }
        return Button::Action;
    }
    QString GetOpenFile(const FileRequest &r) override { return installed().GetOpenFile(r); }
    QString GetSaveFile(const FileRequest &r) override { return installed().GetSaveFile(r); }
    QString GetFolder(const FileRequest &r) override { return installed().GetFolder(r); }
    void Beep() override { installed().Beep(); }

    void showWaiting()
    {
        const QList<Message> messages = std::exchange(waiting, {});
        for (const Message &m : messages)
            Presenter::instance().ShowMessage(m);
    }
};

HoldingPresenter gHolding;

QString filterText(const QStringList &filters)
{
    return filters.join(QStringLiteral(";;"));
}

// The folder of the file chosen last in a dialog. A dialog without a folder of its own would open
// where the program was started (often "/"): it opens there, or in the home folder.
QString gLastFolder;

QString startFolder(const Presenter::FileRequest &r)
{
    if (!r.directory.isEmpty())
        return r.directory;
    if (!gLastFolder.isEmpty() && QFileInfo(gLastFolder).isDir())
        return gLastFolder;
    return Folders::Home().NativePath();
}

QString chosen(const QString &path)
{
    if (!path.isEmpty())
        gLastFolder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

Presenter &Presenter::instance()
{
    return gHolding.depth > 0 ? static_cast<Presenter &>(gHolding) : installed();
}

Presenter::Hold::Hold()
{
    ++gHolding.depth;
}

Presenter::Hold::~Hold()
{
    if (--gHolding.depth > 0 || gHolding.waiting.isEmpty())
        return;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { gHolding.showWaiting(); });
    else
        gHolding.showWaiting();
}

void Presenter::setInstance(Presenter *presenter)
{
    gInstalled = presenter;
}

void Presenter::Tell(const QString &message, const QString &explanation, Icon icon, QWidget *parent)
{
    Message m;
    m.message = message;
    m.explanation = explanation;
    m.icon = icon;
    m.parent = parent;
    instance().ShowMessage(m);
}

Presenter::Button QtPresenter::ShowMessage(const Message &m)
{
    if (joinsOneShowing(m))
        return Button::Action;
    QMessageBox box(m.parent);
    // Messages carry outside text (an error's message, a server's answer, a file name): never
    // read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(m.message);
    if (m.explanation != m.message) {
        box.setInformativeText(m.explanation);
        if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    switch (m.icon) {
    case Icon::Note: box.setIcon(QMessageBox::Information); break;
    case Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    }
    QPushButton *action = box.addButton(m.actionCaption, QMessageBox::AcceptRole);
    QPushButton *cancel = m.cancelCaption.isEmpty() ? nullptr : box.addButton(m.cancelCaption, QMessageBox::RejectRole);
    QPushButton *alternate = m.alternateCaption.isEmpty() ? nullptr
                                                          : box.addButton(m.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    // Escape and the close button, as a quit closing every window, take the safe answer: Cancel
    // where there is one, else the default (Quit where Quit is offered beside another way on).
    box.setEscapeButton(cancel ? cancel : action);
    if (m.parent)
        box.setWindowModality(Qt::WindowModal);
    gShowing.append(m);
    {
        // A note raised by what runs while the box shows waits for its answer, then shows.
        const Hold others;
        box.exec();
    }
    gShowing.removeLast();
    const QAbstractButton *pressed = box.clickedButton();
    if (pressed == action)
        return Button::Action;
    if (cancel && pressed == cancel)
        return Button::Cancel;
    if (alternate && pressed == alternate)
        return Button::Alternate;
    return Button::None;
}

QString QtPresenter::GetOpenFile(const FileRequest &r)
{
    return chosen(QFileDialog::getOpenFileName(r.parent, r.title, startFolder(r), filterText(r.nameFilters)));
}

QString QtPresenter::GetSaveFile(const FileRequest &r)
{
    const QString folder = startFolder(r);
    const QString start = r.suggestedName.isEmpty() ? folder : QDir(folder).filePath(r.suggestedName);
    return chosen(QFileDialog::getSaveFileName(r.parent, r.title, start, filterText(r.nameFilters)));
}

QString QtPresenter::GetFolder(const FileRequest &r)
{
    const QString folder = QFileDialog::getExistingDirectory(r.parent, r.title, startFolder(r));
    if (!folder.isEmpty())
        gLastFolder = folder;
    return folder;
}

void QtPresenter::Beep()
{
    QApplication::beep();
}
