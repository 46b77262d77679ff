/*
 * Joins host, fixed query and encoded item name into the bytes of a request address; "a b" ends it
 * in "q=a+b".
 */
#include "RequestAddress.h"

namespace queyu {

namespace {

bool passesUnchanged(unsigned char byte)
{
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
        || (byte >= '0' && byte <= '9'))
        return true;
    switch (byte) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray HTTPEncode(QByteArrayView bytes)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    QByteArray encoded;
    // Three bytes is the most one input byte yields, so the appends below need no reallocation.
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Where char is signed, 0xE4 would be negative and its shift would index before
        // kHexDigits; as unsigned it gives "%E4".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        if (passesUnchanged(byte)) {
            encoded.append(c);
        } else if (byte == ' ') {
            encoded.append('+');
        } else {
            encoded.append('%');
            encoded.append(kHexDigits[byte >> 4]);
            encoded.append(kHexDigits[byte & 0x0F]);
        }
    }
    return encoded;
}

QByteArray buildRequestAddress(const QString &itemName, const QString &host)
{
    // host must hold only Latin-1 characters, since toLatin1() loses others.
    return "http://" + host.toLatin1() + kSuggestPathAndQuery + HTTPEncode(itemName.toUtf8());
}

} // namespace queyu
