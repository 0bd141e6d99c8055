#pragma once

#include "platform/RuntimeException.h"

#include <QApplication>

// The program's application object. An error that escapes an event handler ends here, not in
// Qt: it goes to UnhandledException, which reports it (GlobalMethods.HandleException); an error
// that arrives while a report is open is logged and the program runs on.
class SitemarqApplication : public QApplication {
    Q_OBJECT
public:
    SitemarqApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

protected:
    // Answers whether the error was reported; False leaves it to the log.
    virtual bool UnhandledException(const RuntimeException &error);

private:
    void reportUnhandled(const RuntimeException &error);
};
