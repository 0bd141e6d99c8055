#pragma once

#include <QLabel>
#include <QMap>

// A label that shows a count and a caption ("12 domains", "1 domain") and, while domains are
// being updated in the background, how many ("12 domains - updating 3 domains"). It keeps its
// numbers itself and rebuilds the whole text after every change.
class txtCounter : public QLabel {
    Q_OBJECT
public:
    explicit txtCounter(QWidget *parent = nullptr);

    void SetCount(int count);
    void Add();
    void Subtract();
    void SetCaption(const QString &caption);
    void SetCaptionAndCount(int count, const QString &caption);
    void AddDomainUpdating();
    void SubtractDomainUpdating();
    void RemoveDomainUpdatingCount();
    // Short remarks after the count, each about one thing the owner names by a number (what the
    // viewer shows, what the last update of a domain could not find): shown in the order of
    // those numbers, also as the label's tip, each kept until another about the same thing
    // replaces it or an empty one clears it.
    void SetNote(int about, const QString &note);
    QString Note(int about) const { return mNotes.value(about); }
    // Every note, as the label shows them.
    QString Notes() const;

    // What the label shows at its width: the whole text where it fits, else its start with the
    // count, cut at its end with "…"; text() and the tip keep the whole.
    QString ShownText() const;

    // The label's text for the given numbers.
    static QString TextFor(int count, const QString &caption, int domainsUpdating);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateText();

    int Count = 0;
    QString MyCaption;
    int DomainsUpdatingCount = 0;
    QMap<int, QString> mNotes;
};
