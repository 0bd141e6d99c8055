#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Everything that asks the user something or tells the user something goes through the one
// Presenter: the program installs the Qt dialogs, a test installs a recording fake with preset
// answers, so every behaviour runs without a screen.
class Presenter {
public:
    enum class Icon { Note, Caution, Stop };
    enum class Button { None, Action, Cancel, Alternate };

    struct Message {
        QString message;       // the headline
        QString explanation;   // the text under it
        Icon icon = Icon::Note;
        QString actionCaption = QStringLiteral("OK");
        QString cancelCaption;    // empty: no Cancel button
        QString alternateCaption; // empty: no third button
        QWidget *parent = nullptr;
    };

    struct FileRequest {
        QString title;
        QString directory;
        QString suggestedName; // save dialogs only
        QStringList nameFilters; // "CSV files (*.csv)"
        QWidget *parent = nullptr;
    };

    virtual ~Presenter() = default;

    // Shows the message modally and answers the button pressed. Escape and the window's close
    // button answer Cancel, or Action where there is no Cancel button.
    virtual Button ShowMessage(const Message &message) = 0;
    // Answer the chosen path, or an empty text when the user cancelled.
    virtual QString GetOpenFile(const FileRequest &request) = 0;
    virtual QString GetSaveFile(const FileRequest &request) = 0;
    virtual QString GetFolder(const FileRequest &request) = 0;
    virtual void Beep() = 0;

    // Tells the user something that needs only OK, through the installed presenter.
    static void Tell(const QString &message, const QString &explanation = {}, Icon icon = Icon::Note,
                     QWidget *parent = nullptr);

    // While one lives, a message that needs only OK waits, and once the last has gone the waiting
    // ones are shown from the event loop, each different one once. A message box runs an event
    // loop of its own, which must not run inside Qt's pass that shows, lays out or paints a
    // window's controls: a control freed meanwhile would be used after. A message that asks a
    // question is shown at once, since its caller waits for the answer.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    // The installed presenter; a headless one that logs and answers Action until the program
    // or a test installs its own.
    static Presenter &instance();
    // Installs `presenter` (not owned; nullptr restores the headless one).
    static void setInstance(Presenter *presenter);
};

// Shows the Qt dialogs. Installed by the program's start-up. Messages do not nest: a note raised
// while a box shows (by the events its own loop lets run) waits until the box is answered, and
// one the same as a box on the screen joins it.
class QtPresenter final : public Presenter {
public:
    Button ShowMessage(const Message &message) override;
    QString GetOpenFile(const FileRequest &request) override;
    QString GetSaveFile(const FileRequest &request) override;
    QString GetFolder(const FileRequest &request) override;
    void Beep() override;
};
