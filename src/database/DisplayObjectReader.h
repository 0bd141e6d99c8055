#pragma once

#include "app/cDisplayObject.h"
#include "database/RecordSet.h"

#include <QList>
#include <QStringList>

#include <vector>

// Makes one display object of each row of a domains query, as the viewer holds a loaded group:
// - "domainId" the column's integer value, as a 32-bit integer;
// - "thumbnail" and "favicon" (base64 text of picture files) as pictures held compressed and
//   decoded when drawn; left out when empty or not a picture;
// - every other column under the name the database gives it: a column declared Date keeps its
//   text even when it looks like a number, any other value that reads as a number becomes a
//   double, and the rest stays as read (text, or nothing for NULL). A text that a number would
//   write differently ("0042", "1e3", " 7") stays text, so writing the domain back keeps it.
// - a value the viewer could only show wrongly is left out, so it shows empty and writing the
//   domain back leaves it stored as it is: a date column's text that is no date (neither
//   "YYYY-MM-DD" with an optional time nor "YYYYMMDD"), and a number column's text that is no
//   number.
// A column named like an earlier one replaces its value. Every object of one reader shares one
// table of names for each set of values left out, and holds its values packed.
class DisplayObjectReader {
public:
    explicit DisplayObjectReader(const RecordSet &rows);

    // The object of the current row; the set does not move.
    cDisplayObjectRef Read();
    // One object for each row from the current one on; the set ends at its end.
    static QList<cDisplayObjectRef> ReadAll(RecordSet &rows);

private:
    enum class Rule { Id, Picture, DateText, Number, Typed };
    struct Column {
        int field;  // 1-based in the record set
        int name;   // index in mNames
        Rule rule;
    };
    struct Value {
        // Left: a value the viewer could only show wrongly, left out of the object.
        enum Kind { Nothing, Whole, Real, Text, Picture, Left } kind = Nothing;
        qint32 whole = 0;
        double real = 0;
        QByteArrayView text;
        StoredPictureRef picture;
    };
    // The names of the objects whose values in `absent` (a bit per name that may be left out) are
    // missing, and the place of each name's value in them (-1 when left out).
    struct Layout {
        quint64 absent;
        PropertyNames::Ref names;
        std::vector<int> places;
    };
    const Layout &layout(quint64 absent);

    const RecordSet &mRows;
    std::vector<Column> mColumns;
    std::vector<RecordSet::FieldRead> mReads; // one per column
    QStringList mNames;
    std::vector<int> mOptionalBit; // per name: its bit in a layout's `absent`, -1 for others
    std::vector<Rule> mNameRule;   // per name: the rule of its (last) column
    std::vector<Value> mValues;   // per name, for the row being read
    std::vector<Layout> mLayouts;
};
