/*
 * Keeps two stacks of whole texts, newest last: the end of mUndo is the text as now recorded, so a
 * step back shows the entry before it. Recording a new text, directly or through a report that
 * found a change, empties the redo stack. Stepping needs CanUndo or CanRedo to hold first.
 */
#include "controls/TextUndoHistory.h"

#include "platform/Basic.h"

void TextUndoHistory::Reset(const QString &text)
{
    mUndo = QStringList{text};
    mRedo.clear();
}

void TextUndoHistory::Clear()
{
    mUndo.clear();
    mRedo.clear();
}

void TextUndoHistory::Add(const QString &text)
{
    mRedo.clear();
    mUndo << text;
}

bool TextUndoHistory::Report(const QString &text)
{
    const bool changed = !Basic::SameText(text, mLastReported);
    if (changed)
        Add(text);
    mLastReported = text;
    return changed;
}

QString TextUndoHistory::Undo(const QString &current, bool keepForRedo)
{
    if (keepForRedo)
        mRedo << current;
    // Needs two snapshots: with A, B recorded, size 2 gives index 0, so A is answered and B
    // dropped.
    const QString previous = mUndo.at(mUndo.size() - 2);
    mUndo.removeLast();
    return previous;
}

QString TextUndoHistory::Redo()
{
    const QString next = mRedo.takeLast();
    mUndo << next;
    return next;
}

bool TextUndoHistory::RemoveTrailingLineEnd(QString &text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    else
        return false;
    return true;
}

QList<int> TextUndoHistory::ReplaceAllPositions(const QString &text, const QString &search, const QString &replacement)
{
    QList<int> positions;
    // An empty search text would be found at every position without end.
    if (search.isEmpty())
        return positions;
    QString working = text;
    int from = 0;
    for (;;) {
        const int at = working.indexOf(search, from, Qt::CaseInsensitive);
        if (at < 0)
            return positions;
        positions << at;
        working.replace(at, search.size(), replacement);
        // Replacing "a" by "bb" in "aXa" hits 0, searches on from 2 in "bbXa" and hits 3.
        from = at + replacement.size();
    }
}
