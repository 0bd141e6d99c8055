// libFuzzer target: any bytes as the published version file, and as versions to compare. The
// reading ends every check once, with a code that agrees with the comparison of the version read;
// the comparison is a strict order (never newer than itself, never both ways, transitive, and
// versions that are neither newer nor older than each other stay so together).
#include "update/MacPADVersionCheckSocket.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kRunning = QStringLiteral("2.0.1b3");

void require(bool holds)
{
    if (!holds)
        std::abort();
}

class Reading : public MacPADVersionCheckSocket {
public:
    Reading() { pCurrentVersion = kRunning; }
    void read(const QByteArray &content)
    {
        PageReceived(QStringLiteral("https://example.test/version.plist"), 200, {}, content);
    }
    QList<int> codes;

protected:
    void Finished(int code) override { codes << code; }
};

bool newer(const QString &a, const QString &b)
{
    return MacPADVersionCheckSocket::compareVersion(a, b);
}

bool alike(const QString &a, const QString &b)
{
    return !newer(a, b) && !newer(b, a);
}

void checkOrder(const QString &a, const QString &b, const QString &c)
{
    for (const QString &v : {a, b, c})
        require(!newer(v, v));
    require(!(newer(a, b) && newer(b, a)));
    require(!(newer(a, b) && newer(b, c)) || newer(a, c));
    require(!(newer(c, b) && newer(b, a)) || newer(c, a));
    require(!(alike(a, b) && alike(b, c)) || alike(a, c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "FuzzVersionFile";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    Reading reading;
    reading.read(input);
    require(reading.codes.size() == 1);
    const int code = reading.codes.first();
    require(code == MacPADVersionCheckSocket::kNoNewVersion || code == MacPADVersionCheckSocket::kNotVersionFile
            || code == MacPADVersionCheckSocket::kVersionMissing || code == MacPADVersionCheckSocket::kNewVersionFound);
    if (code == MacPADVersionCheckSocket::kNewVersionFound || code == MacPADVersionCheckSocket::kNoNewVersion)
        require(newer(reading.NewVersion(), kRunning) == (code == MacPADVersionCheckSocket::kNewVersionFound));

    // Three versions from the lines of the input, and the version read beside them.
    const QStringList lines = QString::fromUtf8(input).split(QLatin1Char('\n'));
    const QString a = lines.value(0);
    const QString b = lines.value(1);
    const QString c = lines.value(2);
    checkOrder(a, b, c);
    checkOrder(c, a, b);
    checkOrder(b, c, a);
    checkOrder(reading.NewVersion(), a, kRunning);
    return 0;
}
