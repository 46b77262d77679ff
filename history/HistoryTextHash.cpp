/*
 * Folds bytes into 64 bits: stripes of 32 bytes go through four parallel lanes, the rest through
 * steps of 8, 4 and 1 bytes, and a last mixing spreads the result. Words are read as
 * little-endian, so the ids agree between machines of either byte order.
 */
#include "HistoryTextHash.h"

#include <QtEndian>

namespace queyu {

namespace {

// XXH64's primes and steps (Yann Collet's xxHash, 64-bit variant).
constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ULL;

constexpr quint64 rotateLeft(quint64 value, int bits)
{
    // Needs bits from 1 to 63: with 0 the right shift would be by 64, which is undefined.
    return (value << bits) | (value >> (64 - bits));
}

constexpr quint64 lanesRound(quint64 accumulator, quint64 input)
{
    return rotateLeft(accumulator + input * kPrime2, 31) * kPrime1;
}

constexpr quint64 mergeRound(quint64 accumulator, quint64 lane)
{
    return (accumulator ^ lanesRound(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

qint64 historyTextHash(QByteArrayView utf8)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    quint64 hash;
    if (utf8.size() >= 32) {
        quint64 lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i)
                lanes[i] = lanesRound(lanes[i], qFromLittleEndian<quint64>(p + 8 * i));
        }
        hash = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12)
            + rotateLeft(lanes[3], 18);
        for (const quint64 lane : lanes)
            hash = mergeRound(hash, lane);
    } else {
        hash = kPrime5;
    }
    hash += quint64(utf8.size());
    // What the stripes left: of 47 bytes 15 remain, taken as one step of 8, one of 4 and three of
    // 1.
    for (; end - p >= 8; p += 8)
        hash = rotateLeft(hash ^ lanesRound(0, qFromLittleEndian<quint64>(p)), 27) * kPrime1
            + kPrime4;
    if (end - p >= 4) {
        hash = rotateLeft(hash ^ (quint64(qFromLittleEndian<quint32>(p)) * kPrime1), 23) * kPrime2
            + kPrime3;
        p += 4;
    }
    for (; p < end; ++p)
        hash = rotateLeft(hash ^ (quint64(*p) * kPrime5), 11) * kPrime1;
    // Multiplying carries changes only towards higher bits; these shifts bring them back down.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    // The same 64 bits, so hashes from 2^63 up become negative ids.
    return qint64(hash);
}

} // namespace queyu
