#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

// The rule files of one "tlds" folder, parsed once. A lookup asks for the folder's set with
// ForFolder, which parses the folder again only when its list of files, their sizes or their
// modification times have changed, so adding rule files does not make reading slower.
class WhoisRuleSet {
public:
    // One rule item of a "details" element.
    struct Item {
        enum class Field { Ignored, Create, Expire, Registrar, RegistrarUrl, Owner, NameServer };
        Field field = Field::Ignored;

        // Marker form: the value stands after `after` and before `before`, or is `set`.
        bool hasSet = false;
        QString set;
        QString after;
        QString before;
        QString format; // a date format, or empty
        // Name-server marker form: the texts of the item's first two elements, as written.
        bool hasNameServerMarkers = false;
        QString marker;
        QString endMarker;

        // Pattern form: a regular expression searched in the answer. A pattern item changes its
        // field only when it finds a value, so several of them are alternatives.
        bool hasPattern = false;
        QRegularExpression pattern;
    };

    // A "tlds" element (the endings it lists, lower case) or a "details" element (its items),
    // in the order the file holds them.
    struct Section {
        bool isEndings = false;
        QStringList endings;
        QList<Item> items;
    };

    struct File {
        QString name;
        QList<Section> sections;
        // A file that could not be read as rules: where and why. The search ends at it.
        bool broken = false;
        int errorLine = 0;
        QString errorMessage;

        // False for a file applied to every answer.
        bool HasEndings() const;
    };

    QList<File> files;

    // The parsed rule files of `folder`, shared between readers and parsed again when a file in
    // the folder changes. A missing folder gives an empty set.
    static std::shared_ptr<const WhoisRuleSet> ForFolder(const QString &folder);

private:
    static std::shared_ptr<const WhoisRuleSet> Load(const QString &folder);
};
