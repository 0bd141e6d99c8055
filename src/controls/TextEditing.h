#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// What the undoable text controls share around their text: the contextual menu's item texts,
// the clipboard test, the speech output, and the few editor operations their shared logic needs
// from the one-line editor (a field) and the multi-line one (an area).
namespace TextEditing {

inline const QString kUndo = QStringLiteral("Undo");
inline const QString kCut = QStringLiteral("Cut");
inline const QString kCopy = QStringLiteral("Copy");
inline const QString kPaste = QStringLiteral("Paste");
inline const QString kDelete = QStringLiteral("Delete");
inline const QString kSelectAll = QStringLiteral("Select All");
inline const QString kSpeech = QStringLiteral("Speech");
inline const QString kStartSpeaking = QStringLiteral("Start Speaking");
inline const QString kStopSpeaking = QStringLiteral("Stop Speaking");

bool ClipboardHoldsText();

// The speech output: the system's text-to-speech engine, found on first use. Without an engine
// there is none: speech is unavailable, the Speech items are disabled and speaking does nothing.
bool SpeechAvailable();
// Speaks the text, cutting off speech in progress; a blank text only stops it.
void Speak(const QString &text);
// Hands speech to `speaker` instead of the system's engine (tests); an empty function leaves no
// speech output at all. ResetSpeaker goes back to the system's engine.
void SetSpeaker(std::function<void(const QString &text)> speaker);
void ResetSpeaker();

QString WholeText(const QLineEdit &field);
QString WholeText(const QPlainTextEdit &area);
void SetWholeText(QLineEdit &field, const QString &text);
void SetWholeText(QPlainTextEdit &area, const QString &text);
QString SelectedText(const QLineEdit &field);
QString SelectedText(const QPlainTextEdit &area);
bool HasSelection(const QLineEdit &field);
bool HasSelection(const QPlainTextEdit &area);
// Selects `length` characters from `start` (from 0).
void Select(QLineEdit &field, int start, int length);
void Select(QPlainTextEdit &area, int start, int length);
// Types `text` over the selection, or at the insertion point when nothing is selected.
void Insert(QLineEdit &field, const QString &text);
void Insert(QPlainTextEdit &area, const QString &text);
void ClearSelection(QLineEdit &field);
void ClearSelection(QPlainTextEdit &area);
void MoveInsertionPointToEnd(QLineEdit &field);
void MoveInsertionPointToEnd(QPlainTextEdit &area);

} // namespace TextEditing
