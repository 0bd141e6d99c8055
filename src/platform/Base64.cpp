#include "platform/Base64.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Base64 {

namespace {

constexpr quint8 kSkip = 0xFF;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<quint8, 256> makeAlphabet()
{
    std::array<quint8, 256> table{};
    for (quint8 &value : table)
        value = kSkip;
    for (int i = 0; i < 64; ++i)
        table[quint8(kLetters[i])] = quint8(i);
    return table;
}

// The value of a character already moved to its place in a group of four; a character outside
// the alphabet sets the top bit.
constexpr std::array<quint32, 256> makePlaced(int shift)
{
    std::array<quint32, 256> table{};
    for (quint32 &value : table)
        value = 0x80000000u;
    for (int i = 0; i < 64; ++i)
        table[quint8(kLetters[i])] = quint32(i) << shift;
    return table;
}

constexpr std::array<quint8, 256> kAlphabet = makeAlphabet();
constexpr std::array<quint32, 256> kFirst = makePlaced(18);
constexpr std::array<quint32, 256> kSecond = makePlaced(12);
constexpr std::array<quint32, 256> kThird = makePlaced(6);
constexpr std::array<quint32, 256> kFourth = makePlaced(0);

#if defined(__x86_64__)
// Sixteen characters at a time while all sixteen are in the alphabet: each is checked and turned
// into its value by ranges, the values are joined in pairs and fours and their bytes put in
// order. Writes 16 bytes for every 12 it gives, so the output has room beyond its end.
__attribute__((target("ssse3"))) void decodeBlocks(const quint8 *&from, const quint8 *end, quint8 *&to)
{
    const auto within = [](__m128i c, char above, char below) {
        return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(above)), _mm_cmplt_epi8(c, _mm_set1_epi8(below)));
    };
    while (end - from >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i upper = within(c, 'A' - 1, 'Z' + 1);
        const __m128i lower = within(c, 'a' - 1, 'z' + 1);
        const __m128i digit = within(c, '0' - 1, '9' + 1);
        const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+'));
        const __m128i slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
        const __m128i valid = _mm_or_si128(_mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, plus)), slash);
        if (_mm_movemask_epi8(valid) != 0xFFFF)
            return;
        __m128i offset = _mm_and_si128(upper, _mm_set1_epi8(-'A'));
        offset = _mm_or_si128(offset, _mm_and_si128(lower, _mm_set1_epi8(26 - 'a')));
        offset = _mm_or_si128(offset, _mm_and_si128(digit, _mm_set1_epi8(52 - '0')));
        offset = _mm_or_si128(offset, _mm_and_si128(plus, _mm_set1_epi8(62 - '+')));
        offset = _mm_or_si128(offset, _mm_and_si128(slash, _mm_set1_epi8(63 - '/')));
        const __m128i values = _mm_add_epi8(c, offset);
        // a * 64 + b in each 16-bit lane, then ab * 4096 + cd in each 32-bit lane.
        const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
        const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        const __m128i bytes =
            _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), bytes);
        to += 12;
        from += 16;
    }
}

const bool kHasBlocks = __builtin_cpu_supports("ssse3");
#endif

// Room the block decoder may write beyond the decoded bytes.
constexpr qsizetype kSlack = 16;

} // namespace

QByteArray Decode(QByteArrayView text)
{
    QByteArray out;
    out.resize(text.size() / 4 * 3 + 3 + kSlack);
    auto *to = reinterpret_cast<quint8 *>(out.data());
    const auto *from = reinterpret_cast<const quint8 *>(text.data());
    const quint8 *const end = from + text.size();
    const quint8 *const start = to;
    quint32 bits = 0;
    int pending = 0; // characters in `bits`
    while (from < end) {
        // Stored text is lines of whole groups of four, so nearly every group takes this way.
        if (pending == 0) {
#if defined(__x86_64__)
            if (kHasBlocks)
                decodeBlocks(from, end, to);
#endif
            while (end - from >= 4) {
                const quint32 group = kFirst[from[0]] | kSecond[from[1]] | kThird[from[2]] | kFourth[from[3]];
                if (group & 0x80000000u)
                    break;
                to[0] = quint8(group >> 16);
                to[1] = quint8(group >> 8);
                to[2] = quint8(group);
                to += 3;
                from += 4;
            }
            if (from == end)
                break;
        }
        const quint8 value = kAlphabet[*from++];
        if (value == kSkip)
            continue;
        bits = (bits << 6) | value;
        if (++pending == 4) {
            to[0] = quint8(bits >> 16);
            to[1] = quint8(bits >> 8);
            to[2] = quint8(bits);
            to += 3;
            pending = 0;
            bits = 0;
        }
    }
    // A short last group gives the whole bytes it holds.
    if (pending == 2) {
        *to++ = quint8(bits >> 4);
    } else if (pending == 3) {
        *to++ = quint8(bits >> 10);
        *to++ = quint8(bits >> 2);
    }
    out.truncate(to - start);
    return out;
}

} // namespace Base64
