// The request address and its form-encoding, checked by decoding the q value back: it must give
// the name's UTF-8 up to its first zero byte.
#include "RequestAddress.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool passesUnchanged(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || QByteArrayView("!$'()*-.@_").contains(c);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower-case digits are not what the encoding writes
}

// Undoes the form-encoding; aborts on anything the encoding cannot have written.
QByteArray formDecode(const QByteArray &encoded)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            require(i + 2 < encoded.size());
            const int high = hexValue(encoded.at(i + 1));
            const int low = hexValue(encoded.at(i + 2));
            require(high >= 0 && low >= 0);
            const char byte = char(high * 16 + low);
            require(byte != 0 && !passesUnchanged(byte) && byte != ' ');
            bytes += byte;
            i += 2;
        } else {
            require(passesUnchanged(c));
            bytes += c;
        }
    }
    return bytes;
}

QByteArray upToFirstZero(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));

    // The encoding on raw bytes.
    const QByteArray encoded = HTTPEncode(raw);
    require(encoded.size() <= 3 * upToFirstZero(raw).size());
    require(formDecode(encoded) == upToFirstZero(raw));

    // The address for the name these bytes make as UTF-8 (invalid sequences become U+FFFD).
    const QString name = QString::fromUtf8(raw);
    const QString host = QStringLiteral("suggest.example:8080");
    const QByteArray address = buildRequestAddress(name, host);
    const QByteArray prefix = "http://suggest.example:8080/sug?extras=1&code=utf-8&q=";
    require(address.startsWith(prefix));
    require(formDecode(address.mid(prefix.size())) == upToFirstZero(name.toUtf8()));
    return 0;
}
