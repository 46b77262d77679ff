#pragma once

#include <QCryptographicHash>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

namespace queyu {

// A 128-bit digest (BLAKE2s) of a keyword's text, which stands for the keyword in sets of
// keywords already seen: 16 bytes a keyword however long its text. Two different keywords share
// a digest with odds below 1 in 10^26 even among a billion keywords.
struct KeywordDigest
{
    quint64 high = 0;
    quint64 low = 0;

    static KeywordDigest of(const QString &keyword);

    bool operator==(const KeywordDigest &) const = default;
};

inline size_t qHash(const KeywordDigest &digest, size_t seed = 0) noexcept
{
    return qHashMulti(seed, digest.high, digest.low);
}

// Gives KeywordDigest::of for keyword after keyword with one hash state, reset each time, rather
// than a new one for each. Used by one thread at a time.
class KeywordDigester
{
public:
    KeywordDigest operator()(const QString &keyword);

private:
    QCryptographicHash m_hash{QCryptographicHash::Blake2s_128};
};

} // namespace queyu
