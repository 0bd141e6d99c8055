#pragma once

#include <QString>

#include <functional>

// What the undoable text controls share around their text: the contextual menu's item texts,
// the clipboard test and the speech output.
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

// The speech output. Without an engine on the system there is none and speaking does nothing.
void SetSpeaker(std::function<void(const QString &text)> speaker);
// Speaks the text, cutting off speech in progress.
void Speak(const QString &text);

} // namespace TextEditing
