/*
 * Builds display items, opens a display for a test and turns what the display raises into plain
 * texts that can be compared as string lists. nameOf supplies the item names both for namesOf and
 * for EventLog, so an item reads the same in either list. An EventLog records from its
 * construction on; clear() starts a new stretch, and matching() picks one kind of event out of the
 * rest.
 */
#pragma once

#include "viewer/cObjectDisplay.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <memory>

// A display item named by its "domainName", with an id and any further values.
inline cDisplayObjectRef makeItem(const QString &name, int id = 0, const QVariantMap &values = {})
{
    auto item = std::make_shared<cDisplayObject>();
    item->AddProperty(QStringLiteral("domainName"), name);
    item->AddProperty(QStringLiteral("domainId"), id);
    // The further values go in after the name and the id, in key order, as QVariantMap iterates.
    for (auto it = values.begin(); it != values.end(); ++it)
        item->AddProperty(it.key(), it.value());
    return item;
}

// Sizes and opens a display whose add and remove effects run without pauses.
inline void openDisplay(cObjectDisplay &display, int width, int height)
{
    // Size and pauses are set first, so they already hold when OpenCanvas runs.
    display.resize(width, height);
    display.AddEffectPause = 0;
    display.RemoveEffectPause = 0;
    display.OpenCanvas();
}

// A null item gives "-", so an event raised for no item still leaves a readable entry.
inline QString nameOf(const cDisplayObjectRef &item)
{
    return item ? item->GetProperty(QStringLiteral("domainName")).toString() : QStringLiteral("-");
}

// Keeps the order and length of the list: an item named a followed by a null one gives "a", "-".
inline QStringList namesOf(const QList<cDisplayObjectRef> &items)
{
    QStringList names;
    for (const cDisplayObjectRef &item : items)
        names << nameOf(item);
    return names;
}

// Writes down every event a display raises, as short texts in order.
class EventLog : public QObject {
public:
    QStringList events;
    // Also log each DrawObject (off by default: paints add many).
    bool logDraws = false;

    explicit EventLog(cObjectDisplay &display)
    {
        connect(&display, &cObjectDisplay::Change, this,
                [this](const cDisplayObjectRef &item) { events << "Change " + nameOf(item); });
        connect(&display, &cObjectDisplay::ObjectAdded, this,
                [this](const cDisplayObjectRef &item) { events << "ObjectAdded " + nameOf(item); });
        connect(&display, &cObjectDisplay::ObjectRemoved, this,
                [this](const cDisplayObjectRef &item) { events << "ObjectRemoved " + nameOf(item); });
        connect(&display, &cObjectDisplay::UpdateBars, this,
                [this](int w, int h) { events << QStringLiteral("UpdateBars %1x%2").arg(w).arg(h); });
        connect(&display, &cObjectDisplay::UpdateScrollXY, this,
                [this](int x, int y) { events << QStringLiteral("UpdateScrollXY %1,%2").arg(x).arg(y); });
        connect(&display, &cObjectDisplay::ViewChanged, this, [this] { events << QStringLiteral("ViewChanged"); });
        // Logs the code of the first character, so control keys stay readable: "a" gives 97, and
        // an empty key gives -1.
        connect(&display, &cObjectDisplay::KeyDown, this,
                [this](const QString &key) { events << QStringLiteral("KeyDown %1").arg(key.isEmpty() ? -1 : key.at(0).unicode()); });
        connect(&display, &cObjectDisplay::DoubleClickObject, this,
                [this](const cDisplayObjectRef &item) { events << "DoubleClickObject " + nameOf(item); });
        connect(&display, &cObjectDisplay::ColumnsAdjusted, this,
                [this](int column) { events << QStringLiteral("ColumnsAdjusted %1").arg(column); });
        // The entry starts with "MouseDown", shorter than the signal's name, and leaves out the
        // two numbers.
        connect(&display, &cObjectDisplay::MouseDownObject, this,
                [this](const cDisplayObjectRef &item, int, int) { events << "MouseDown " + nameOf(item); });
        // Of the numbers passed, the entry keeps the index and the factor, the latter with one
        // decimal: "DrawObject a 0 0.5 growing". The four ints before the index are left out.
        connect(&display, &cObjectDisplay::DrawObject, this,
                [this](QPainter *, const cDisplayObjectRef &item, int, int, int, int, int index, double factor,
                       bool shrinking) {
                    // Read at each draw, so a test can switch logging on or off midway.
                    if (logDraws)
                        events << QStringLiteral("DrawObject %1 %2 %3 %4")
                                      .arg(nameOf(item))
                                      .arg(index)
                                      .arg(factor, 0, 'f', 1)
                                      .arg(shrinking ? "shrinking" : "growing");
                });
    }

    // The prefix is used as a regular expression, so characters such as ( or + keep their special
    // meaning. The ^ ties it to the start: "Object" finds "ObjectAdded a" but not
    // "DoubleClickObject a".
    QStringList matching(const QString &prefix) const { return events.filter(QRegularExpression("^" + prefix)); }
    void clear() { events.clear(); }
};
