/*
 * Gives the shared text control logic one set of calls for two kinds of editor, and one route to
 * speech. The text operations come in pairs of overloads, so a template can call them without
 * knowing whether it holds a QLineEdit or a QPlainTextEdit. Speech goes through a single
 * SpeechOutput record: a speaker placed there by SetSpeaker comes first, and otherwise
 * systemEngine looks for the system's engine on first use and remembers the outcome.
 */
#include "controls/TextEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextToSpeech>

namespace TextEditing {

namespace {

// replaced is kept apart from speaker because replaced with an empty speaker means no speech at
// all, not a return to the engine. The application object owns the engine, and the QPointer turns
// null when it is deleted.
struct SpeechOutput {
    bool replaced = false;
    std::function<void(const QString &)> speaker;
    bool probed = false;
    QPointer<QTextToSpeech> engine;
};

SpeechOutput &speech()
{
    static SpeechOutput output;
    return output;
}

// The system's engine, made once; none when no engine is installed or the default one fails.
QTextToSpeech *systemEngine()
{
    SpeechOutput &output = speech();
    // Before the application object exists the search is not marked as done, so a later call can
    // still make it. Once made, a failed search is not repeated.
    if (!output.probed && QCoreApplication::instance()) {
        output.probed = true;
        if (!QTextToSpeech::availableEngines().isEmpty()) {
            auto *engine = new QTextToSpeech(QCoreApplication::instance());
            if (engine->state() == QTextToSpeech::Error)
                delete engine;
            else
                output.engine = engine;
        }
    }
    // The state is checked on each call, since an engine that started well can fail later.
    return output.engine && output.engine->state() != QTextToSpeech::Error ? output.engine.data() : nullptr;
}

} // namespace

bool ClipboardHoldsText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void SetSpeaker(std::function<void(const QString &)> speak)
{
    speech().replaced = true;
    speech().speaker = std::move(speak);
}

void ResetSpeaker()
{
    speech().replaced = false;
    speech().speaker = nullptr;
}

bool SpeechAvailable()
{
    const SpeechOutput &output = speech();
    return output.replaced ? bool(output.speaker) : systemEngine() != nullptr;
}

void Speak(const QString &text)
{
    const SpeechOutput &output = speech();
    if (output.replaced) {
        // The speaker gets blank texts too, so it also hears requests to stop.
        if (output.speaker)
            output.speaker(text);
        return;
    }
    QTextToSpeech *engine = systemEngine();
    if (!engine)
        return;
    if (text.trimmed().isEmpty())
        engine->stop();
    else
        engine->say(text);
}

QString WholeText(const QLineEdit &field)
{
    return field.text();
}

QString WholeText(const QPlainTextEdit &area)
{
    return area.toPlainText();
}

void SetWholeText(QLineEdit &field, const QString &text)
{
    field.setText(text);
}

void SetWholeText(QPlainTextEdit &area, const QString &text)
{
    area.setPlainText(text);
}

QString SelectedText(const QLineEdit &field)
{
    return field.selectedText();
}

QString SelectedText(const QPlainTextEdit &area)
{
    // The editor hands a selection's line breaks over as paragraph separators.
    QString selected = area.textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return selected;
}

bool HasSelection(const QLineEdit &field)
{
    return field.hasSelectedText();
}

bool HasSelection(const QPlainTextEdit &area)
{
    return area.textCursor().hasSelection();
}

void Select(QLineEdit &field, int start, int length)
{
    field.setSelection(start, length);
}

// textCursor() returns a copy, so the selection shows only after setTextCursor. Start 3 and length
// 4 put the anchor at 3 and the cursor at 7.
void Select(QPlainTextEdit &area, int start, int length)
{
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
}

// Inserting an empty text deletes the selection, which is how the menu's Delete works.
void Insert(QLineEdit &field, const QString &text)
{
    field.insert(text);
}

void Insert(QPlainTextEdit &area, const QString &text)
{
    area.insertPlainText(text);
}

void ClearSelection(QLineEdit &field)
{
    if (field.hasSelectedText())
        field.deselect();
}

void ClearSelection(QPlainTextEdit &area)
{
    if (!area.textCursor().hasSelection())
        return;
    QTextCursor cursor = area.textCursor();
    cursor.clearSelection();
    area.setTextCursor(cursor);
}

void MoveInsertionPointToEnd(QLineEdit &field)
{
    field.setCursorPosition(field.text().size());
}

void MoveInsertionPointToEnd(QPlainTextEdit &area)
{
    area.moveCursor(QTextCursor::End);
}

} // namespace TextEditing
