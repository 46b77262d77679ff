#include "KeywordDigest.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace queyu {

KeywordDigest KeywordDigest::of(const QString &keyword)
{
    const QByteArrayView text(reinterpret_cast<const char *>(keyword.utf16()),
        keyword.size() * qsizetype(sizeof(char16_t)));
    const QByteArray hash = QCryptographicHash::hash(text, QCryptographicHash::Blake2s_128);
    return KeywordDigest{
        qFromUnaligned<quint64>(hash.constData()), qFromUnaligned<quint64>(hash.constData() + 8)};
}

} // namespace queyu
