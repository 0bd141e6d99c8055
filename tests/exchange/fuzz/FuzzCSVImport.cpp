// libFuzzer target: any bytes as a CSV file imported into a small library, its fields mapped to
// the name, the expiry date, the notes, the registrar and the FTP password, in steps of a few
// lines. Every line read is counted once (stored, present, nameless or refused by the name
// rule); a stored name meets the name rule and is stored once; a stored date is a day as the
// library writes it; the passwords of stored lines, and only those, reach the password store; the
// library exported and read back gives what it holds; a file the reader refuses stores nothing;
// and nothing is written outside the scratch folder.
#include "app/DomainNameRule.h"
#include "database/DBGlobals.h"
#include "database/DomainLibrary.h"
#include "exchange/CSVExport.h"
#include "exchange/CSVImport.h"
#include "exchange/CSVParser.h"
#include "mainwindow/CSVDomainImport.h"

#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString kPresent = QStringLiteral("http://present.example");
const QStringList kColumns = {"domainName", "Expiring", "Notes", "registrar"};

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// The scratch folder: the program's home and library in "home", the working folder "outside",
// which nothing may write into.
struct Scratch {
    QDir dir;
    QString home;
    QString outside;
    QString input;
    std::shared_ptr<DomainLibrary> library;
};

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

Scratch &scratch()
{
    static Scratch *made = [] {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "FuzzCSVImport";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        auto *s = new Scratch;
        s->dir.setPath(FuzzScratchFolder());
        s->home = s->dir.filePath(QStringLiteral("home"));
        s->outside = s->dir.filePath(QStringLiteral("outside"));
        s->input = s->dir.filePath(QStringLiteral("input.csv"));
        QDir().mkpath(s->home);
        QDir().mkpath(s->outside);
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR"})
            qputenv(variable, s->home.toLocal8Bit());
        require(::chdir(s->outside.toLocal8Bit().constData()) == 0);
        s->library = std::make_shared<DomainLibrary>();
        s->library->inHibitMsgBox = true;
        s->library->NewDB(QStringLiteral("Sitemarq Database"), FolderItem(s->home));
        DBGlobals::MyDB = s->library;
        return s;
    }();
    return *made;
}

QStringList rows(cDB &library, const QString &sql)
{
    QStringList values;
    const RecordSetRef read = library.SQLSelect(sql);
    require(read != nullptr);
    for (; !read->AtEnd(); read->MoveNext()) {
        QStringList fields;
        for (int i = 1; i <= read->FieldCount(); ++i)
            fields << read->IdxField(i);
        values << fields.join(QChar(0x1F));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Scratch &s = scratch();
    DomainLibrary &library = *s.library;
    library.SQLExecute(QStringLiteral("DELETE FROM domains"));
    library.SQLExecute(QStringLiteral("INSERT INTO domains (domainName) VALUES (?)"), {kPresent});
    require(library.CommitDB());
    const QStringList homeBefore = entries(s.home);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(s.input);
        require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }

    // As the window does: a file the reader refuses at once never reaches the library.
    const std::unique_ptr<CSVParser> reader = CSVImport::OpenReader(FolderItem(s.input));
    if (!reader) {
        require(rows(library, QStringLiteral("SELECT domainName FROM domains")) == QStringList{kPresent});
        return 0;
    }
    const bool header = size % 2 == 1;
    if (header)
        reader->MoveNext();
    CSVDomainImport import(library, QStringLiteral("domains"),
                           {{1, "domainName"}, {2, "Expiring"}, {3, "Notes"}, {4, "registrar"}, {5, "FTPPassword"}},
                           header ? 2 : 1);
    int linesRead = 0;
    QStringList passwordsOfStoredLines;
    QSet<QString> names{kPresent};
    const CSVDomainImport::LineSource lines = [&](QStringList &fields) {
        if (reader->IsEOF())
            return false;
        fields.clear();
        for (int i = 1; i <= reader->FieldCount(); ++i)
            fields << reader->FieldValue(i);
        reader->MoveNext();
        ++linesRead;
        // The line is stored when the name rule takes its name and no line before had it.
        const QString typed = fields.value(0).trimmed();
        const DomainNameRule::Verdict verdict = DomainNameRule::Check(typed);
        if (!typed.isEmpty() && verdict.Accepted() && !names.contains(CSVDomainImport::LibraryName(verdict.name))) {
            names.insert(CSVDomainImport::LibraryName(verdict.name));
            if (!fields.value(4).isEmpty())
                passwordsOfStoredLines << fields.value(4);
        }
        return true;
    };
    const int linesPerStep = 1 + int(size % 4);
    while (import.Continue(lines, linesPerStep)) {
    }
    require(entries(s.outside).isEmpty());
    require(entries(s.dir.path()) == QStringList({"home", "input.csv", "outside"}));
    // As the window does: a line of too many fields undoes the whole file.
    if (reader->ReadFailure() == CSVParser::Failure::TooManyFields) {
        require(import.Cancel().cancelled);
        require(rows(library, QStringLiteral("SELECT domainName FROM domains")) == QStringList{kPresent});
        return 0;
    }
    QStringList stored;
    const CSVDomainImport::Result result = import.Finish(
        [&stored](const QString &, const QString &, const QString &password, QString *) {
            stored << password;
            return true;
        });
    require(result.stored && !library.LinksDb->InTransaction());
    require(entries(s.home) == homeBefore);
    require(result.inserted + result.alreadyPresent + result.withoutName + result.invalidNames.count == linesRead);
    const QStringList storedNames = rows(library, QStringLiteral("SELECT domainName FROM domains ORDER BY domainId"));
    require(storedNames.size() == 1 + result.inserted && storedNames.size() == names.size());
    require(QSet<QString>(storedNames.begin(), storedNames.end()) == names);
    for (const QString &name : storedNames)
        require(DomainNameRule::Check(name).Accepted() && name == CSVDomainImport::LibraryName(name));
    require(stored == passwordsOfStoredLines);
    for (const QString &expiring : rows(library, QStringLiteral("SELECT ifnull(Expiring, '') FROM domains")))
        require(expiring.isEmpty() || QDate::fromString(expiring, Qt::ISODate).toString(Qt::ISODate) == expiring);
    require(rows(library, QStringLiteral("SELECT count(*) FROM domains WHERE FTPPassword <> ''")) == QStringList{"0"});

    // The library written out and read back gives what it holds.
    CSVExport::Choice choice;
    choice.Export = true;
    choice.Headings = kColumns;
    choice.Columns = kColumns;
    const QString exported = s.home + QStringLiteral("/export.csv");
    require(CSVExport::Write(library, exported, choice, QStringLiteral("SELECT * FROM Domains ORDER BY domainId")));
    // Read as the import reads it, in memory: values that are mostly control characters make
    // an export the file reader would take for no text.
    QFile written(exported);
    require(written.open(QIODevice::ReadOnly));
    CSVParser back = CSVParser::FromText(CSVParser::DecodeText(written.readAll()));
    QStringList readBack;
    for (back.MoveNext(); !back.IsEOF(); back.MoveNext()) {
        require(back.FieldCount() == kColumns.size());
        QStringList fields;
        for (int i = 1; i <= back.FieldCount(); ++i)
            fields << back.FieldValue(i);
        readBack << fields.join(QChar(0x1F));
    }
    require(back.ReadFailure() == CSVParser::Failure::None);
    require(readBack
            == rows(library, QStringLiteral("SELECT ifnull(domainName, ''), ifnull(Expiring, ''), ifnull(Notes, ''), "
                                            "ifnull(registrar, '') FROM domains ORDER BY domainId")));
    QFile::remove(exported);
    return 0;
}
