/*
 * Turns a URL into its checksum in two calls: HashURL interleaves two StrToNum hashes into one
 * number, and CheckHash puts a check digit before its decimal digits.
 */
#include "sitedata/URLHashing.h"

namespace URLHashing {

quint32 StrToNum(const QByteArray &text, double start, double factor)
{
    constexpr quint64 kModulus = quint64(1) << 32;
    const quint64 multiplier = quint64(factor);
    quint64 value = quint64(start) % kModulus;
    for (const char byte : text) {
        value = (value * multiplier) % kModulus;
        value += quint8(byte);
    }
    return quint32(value % kModulus);
}

quint32 HashURL(const QString &url)
{
    const QByteArray bytes = url.toUtf8();
    quint32 c1 = StrToNum(bytes, 5381, 33);
    const quint32 c2 = StrToNum(bytes, 0, 65599);

    // Each fold below drops four bits of c1, leaving 18 of 30.
    c1 >>= 2;
    c1 = ((c1 >> 4) & 0x3FFFFC0u) | (c1 & 0x3Fu);
    c1 = ((c1 >> 4) & 0x3FFC00u) | (c1 & 0x3FFu);
    c1 = ((c1 >> 4) & 0x3C000u) | (c1 & 0x3FFFu);

    // c1 fills the odd nibbles (lowest is 0), c2 the even ones, so no bits collide.
    const quint32 t1 = ((((c1 & 0x3C0u) << 4) | (c1 & 0x3Cu)) << 2) | (c2 & 0xF0Fu);
    const quint32 t2 = ((((c1 & 0xFFFFC000u) << 4) | (c1 & 0x3C00u)) << 10) | (c2 & 0xF0F0000u);
    return t1 | t2;
}

QString CheckHash(quint32 hash)
{
    const QString digits = QString::number(hash);
    int sum = 0;
    int n = 0;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).digitValue();
        if (n % 2 == 1) {
            d *= 2;
            d = d / 10 + d % 10;
        }
        sum += d;
        ++n;
    }
    int check = sum % 10;
    if (check != 0) {
        check = 10 - check;
        // After an odd number of digits the check digit itself falls on a doubled place, so it is
        // halved beforehand: hash 5 gives 5, then 14, then 7, hence "775".
        if (n % 2 == 1) {
            if (check % 2 == 1)
                check += 9;
            check >>= 1;
        }
    }
    return QStringLiteral("7") + QString::number(check) + digits;
}

} // namespace URLHashing
