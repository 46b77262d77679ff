/*
 * Hashes a keyword's raw UTF-16 bytes into two 64-bit halves, so texts differing only in case or
 * normalization count as different keywords.
 */
#include "KeywordDigest.h"

#include <algorithm>
#include <cstring>

namespace queyu {

KeywordDigest KeywordDigest::of(const QString &keyword)
{
    return KeywordDigester()(keyword);
}

KeywordDigest KeywordDigester::operator()(const QString &keyword)
{
    const QByteArrayView text(reinterpret_cast<const char *>(keyword.utf16()),
        keyword.size() * qsizetype(sizeof(char16_t)));
    m_hash.reset();
    m_hash.addData(text);
    const QByteArrayView hash = m_hash.resultView();
    quint64 halves[2] = {};
    // Copied out because the view points into m_hash and holds only until its next reset.
    std::memcpy(halves, hash.data(), std::min(sizeof(halves), size_t(hash.size())));
    return KeywordDigest{halves[0], halves[1]};
}

} // namespace queyu
