#include "controls/TextEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace TextEditing {

namespace {

std::function<void(const QString &)> &speaker()
{
    static std::function<void(const QString &)> current;
    return current;
}

} // namespace

bool ClipboardHoldsText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void SetSpeaker(std::function<void(const QString &)> speak)
{
    speaker() = std::move(speak);
}

void Speak(const QString &text)
{
    if (speaker())
        speaker()(text);
}

} // namespace TextEditing
