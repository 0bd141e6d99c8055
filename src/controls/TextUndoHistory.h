#pragma once

#include <QString>
#include <QStringList>

// The whole-text snapshot history behind the undoable text controls: snapshots taken when the
// typing pauses, Undo back through them and, where the control offers it, Redo.
class TextUndoHistory {
public:
    // The starting point: `text` is the only snapshot and nothing can be redone.
    void Reset(const QString &text);
    // Forgets every snapshot, for text that must not be kept (a password).
    void Clear();
    // A new snapshot; what could be redone is forgotten.
    void Add(const QString &text);
    // The pause timer's report: records `text` when it differs, ignoring letter case, from the
    // text of the previous report; answers whether it did.
    bool Report(const QString &text);
    // The text the next report is compared with.
    void SetLastReported(const QString &text) { mLastReported = text; }

    bool CanUndo() const { return mUndo.size() >= 2; }
    bool CanRedo() const { return !mRedo.isEmpty(); }
    // Steps back: answers the text to show and drops the latest snapshot; `current`, the text
    // being undone, is kept for Redo when `keepForRedo`.
    QString Undo(const QString &current, bool keepForRedo);
    // Steps forward: answers the text to show, which becomes the latest snapshot again.
    QString Redo();

    const QStringList &UndoList() const { return mUndo; }
    const QStringList &RedoList() const { return mRedo; }

    // Removes one trailing line end (CR LF, else CR, else LF); answers whether there was one.
    static bool RemoveTrailingLineEnd(QString &text);
    // The positions (from 0) at which ReplaceAll replaces `search` by `replacement` in `text`,
    // each counted in the text as it is after the earlier replacements. Letter case is ignored;
    // inserted text is never searched again, and an empty search text finds nothing.
    static QList<int> ReplaceAllPositions(const QString &text, const QString &search, const QString &replacement);

private:
    QStringList mUndo;
    QStringList mRedo;
    QString mLastReported;
};
