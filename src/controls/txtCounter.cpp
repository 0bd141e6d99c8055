#include "controls/txtCounter.h"

#include "app/HelpTags.h"

#include <QPainter>
#include <QStringList>
#include <QStyle>

// The note names domains and quotes answers, which are shown as written, never as markup.
txtCounter::txtCounter(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString txtCounter::TextFor(int count, const QString &caption, int domainsUpdating)
{
    // The caption is a plural; one of a thing drops its last letter.
    QString text = QString::number(count) + QLatin1Char(' ') + (count == 1 ? caption.left(caption.size() - 1) : caption);
    if (domainsUpdating > 0)
        text += QStringLiteral(" - updating ") + QString::number(domainsUpdating) + QStringLiteral(" domain");
    if (domainsUpdating > 1)
        text += QLatin1Char('s');
    return text;
}

QString txtCounter::Notes() const
{
    return QStringList(mNotes.values()).join(QStringLiteral(" - "));
}

QString txtCounter::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void txtCounter::paintEvent(QPaintEvent *event)
{
    const QString shown = ShownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    // A centred line wider than the label would lose both ends, the count with them: the line
    // starts at the label's start instead.
    QPainter painter(this);
    const Qt::Alignment start = Qt::AlignLeading | (alignment() & Qt::AlignVertical_Mask);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), start), palette(),
                          isEnabled(), shown, foregroundRole());
}

void txtCounter::UpdateText()
{
    const QString text = TextFor(Count, MyCaption, DomainsUpdatingCount);
    const QString notes = Notes();
    setText(notes.isEmpty() ? text : text + QStringLiteral(" - ") + notes);
}

void txtCounter::SetNote(int about, const QString &note)
{
    if (note.isEmpty())
        mNotes.remove(about);
    else
        mNotes.insert(about, note);
    setToolTip(HelpTags::PlainTip(Notes()));
    UpdateText();
}

void txtCounter::SetCount(int count)
{
    Count = count;
    UpdateText();
}

void txtCounter::Add()
{
    ++Count;
    UpdateText();
}

void txtCounter::Subtract()
{
    --Count;
    UpdateText();
}

void txtCounter::SetCaption(const QString &caption)
{
    MyCaption = caption;
    UpdateText();
}

void txtCounter::SetCaptionAndCount(int count, const QString &caption)
{
    MyCaption = caption;
    Count = count;
    UpdateText();
}

void txtCounter::AddDomainUpdating()
{
    ++DomainsUpdatingCount;
    UpdateText();
}

void txtCounter::SubtractDomainUpdating()
{
    --DomainsUpdatingCount;
    UpdateText();
}

void txtCounter::RemoveDomainUpdatingCount()
{
    DomainsUpdatingCount = 0;
    UpdateText();
}
