#include "KeywordDigest.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cstring>

namespace queyu {

KeywordDigest KeywordDigest::of(const QString &keyword)
{
    const QByteArrayView text(reinterpret_cast<const char *>(keyword.utf16()),
        keyword.size() * qsizetype(sizeof(char16_t)));
    const QByteArray hash = QCryptographicHash::hash(text, QCryptographicHash::Blake2s_128);
    quint64 halves[2] = {};
    std::memcpy(halves, hash.constData(), std::min(sizeof(halves), size_t(hash.size())));
    return KeywordDigest{halves[0], halves[1]};
}

} // namespace queyu
