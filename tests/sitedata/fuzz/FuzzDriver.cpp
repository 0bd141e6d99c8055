// Runs a fuzz target over its saved inputs, with any compiler, so the tests replay every input
// that once broke a decoder. Arguments: files or folders of inputs, and -timeout=<seconds> for
// the longest time one input may take. A crash ends the run; so does a slow input, reported
// with its name.
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

QStringList inputsOf(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    qint64 limitMs = 10000;
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QStringLiteral("-timeout=")))
            limitMs = argument.mid(9).toLongLong() * 1000;
        else
            inputs << inputsOf(argument);
    }
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no inputs: give files or folders of saved inputs\n");
        return 2;
    }
    for (const QString &path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 2;
        }
        const QByteArray data = file.readAll();
        QElapsedTimer clock;
        clock.start();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        if (clock.elapsed() > limitMs) {
            std::fprintf(stderr, "%s took %lld ms, more than %lld ms\n", qPrintable(path), clock.elapsed(), limitMs);
            return 1;
        }
    }
    std::printf("%lld inputs read\n", qint64(inputs.size()));
    return 0;
}
