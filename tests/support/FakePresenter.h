#pragma once

#include "app/Presenter.h"

#include <QList>
#include <QQueue>

#include <functional>

// Records every message and file request and answers from preset queues (Action, and an empty
// path, when a queue is empty). Installs itself on construction and removes itself on
// destruction, so each test function can have its own.
class FakePresenter final : public Presenter {
public:
    FakePresenter() { Presenter::setInstance(this); }
    ~FakePresenter() override { Presenter::setInstance(nullptr); }

    QList<Message> messages;
    QList<FileRequest> fileRequests;
    int beeps = 0;

    QQueue<Button> buttonAnswers;
    QQueue<QString> pathAnswers;
    // Runs while a message is "open", as events would while the user reads it.
    std::function<void(const Message &)> onShow;

    Button ShowMessage(const Message &message) override
    {
        messages << message;
        if (onShow)
            onShow(message);
        return buttonAnswers.isEmpty() ? Button::Action : buttonAnswers.dequeue();
    }
    QString GetOpenFile(const FileRequest &request) override { return nextPath(request); }
    QString GetSaveFile(const FileRequest &request) override { return nextPath(request); }
    QString GetFolder(const FileRequest &request) override { return nextPath(request); }
    void Beep() override { ++beeps; }

private:
    QString nextPath(const FileRequest &request)
    {
        fileRequests << request;
        return pathAnswers.isEmpty() ? QString() : pathAnswers.dequeue();
    }
};
