// libFuzzer target: any bytes as a CSV file. The file read in pieces of a few bytes reads as it
// does in pieces of the usual size, and as its decoded text does in memory: the same lines, the
// same refusal at the same line; no line is empty of fields or holds more than the reader takes;
// the progress it reports only grows and ends at the file's size; and the lines written out again
// as the export writes them read back the same.
#include "exchange/CSVExport.h"
#include "exchange/CSVParser.h"

#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using Lines = QList<QStringList>;

struct Reading {
    Lines lines;
    CSVParser::Failure failure = CSVParser::Failure::None;
    int failedLine = 0;
};

void require(bool holds)
{
    if (!holds)
        std::abort();
}

QString scratchFile()
{
    static const QString folder = [] {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "FuzzCSVReader";
            static char *argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        return FuzzScratchFolder();
    }();
    return QDir(folder).filePath(QStringLiteral("input.csv"));
}

Reading readAll(CSVParser &reader, bool fromFile)
{
    Reading reading;
    qint64 done = reader.BytesRead();
    for (; !reader.IsEOF(); reader.MoveNext()) {
        require(reader.FieldCount() >= 1 && reader.FieldCount() <= CSVParser::kMaxFields);
        require(reader.LineNumber() == reading.lines.size() + 1);
        QStringList values;
        for (int i = 1; i <= reader.FieldCount(); ++i)
            values << reader.FieldValue(i);
        reading.lines << values;
        require(reader.BytesRead() >= done && reader.BytesRead() <= reader.TotalBytes());
        done = reader.BytesRead();
    }
    reading.failure = reader.ReadFailure();
    if (reading.failure == CSVParser::Failure::TooManyFields)
        reading.failedLine = reader.LineNumber();
    else if (fromFile && reading.failure == CSVParser::Failure::None)
        require(reader.BytesRead() == reader.TotalBytes());
    return reading;
}

bool operator==(const Reading &a, const Reading &b)
{
    return a.lines == b.lines && a.failure == b.failure && a.failedLine == b.failedLine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = scratchFile();
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly) && file.write(input) == input.size());
    }

    CSVParser whole{FolderItem(path)};
    const Reading usual = readAll(whole, true);
    // Small pieces cut every sequence, quote and line end somewhere; one byte at a time is kept
    // for small inputs, where it stays quick.
    for (const qint64 piece : {qint64(size) < 4096 ? 1 : 5, 3}) {
        CSVParser pieces(FolderItem(path), piece);
        require(readAll(pieces, true) == usual);
    }
    if (usual.failure != CSVParser::Failure::None && usual.failure != CSVParser::Failure::TooManyFields)
        return 0;

    CSVParser inMemory = CSVParser::FromText(CSVParser::DecodeText(input));
    require(readAll(inMemory, false) == usual);

    // What was read, written as the export writes it, reads back the same.
    QString exported;
    for (const QStringList &line : usual.lines)
        exported += CSVExport::Line(line) + QLatin1Char('\n');
    CSVParser again = CSVParser::FromText(exported);
    require(readAll(again, false).lines == usual.lines);
    return 0;
}
