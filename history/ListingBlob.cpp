#include "ListingBlob.h"

#include <QStringEncoder>
#include <QtEndian>

namespace queyu {

namespace {

constexpr int kIdBytes = 8;
constexpr int kMaxVarintBytes = 10;
constexpr qsizetype kMaxNumberDigits = 18;

// Writes value as a varint at out, which has room for kMaxVarintBytes; returns its end.
char *putVarint(char *out, quint64 value)
{
    while (value >= 0x80) {
        *out++ = char((value & 0x7f) | 0x80);
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

// The count as a number when QString::number() gives back the same text.
bool countAsNumber(const QString &count, quint64 *number)
{
    const qsizetype length = count.size();
    // What is refused here is kept as text, so that "007" comes back unchanged. With at most 18
    // digits, neither the value nor the tag 2n + 1 made of it can overflow 64 bits.
    if (length == 0 || length > kMaxNumberDigits || (length > 1 && count.front() == u'0'))
        return false;
    quint64 value = 0;
    for (const QChar c : count) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    *number = value;
    return true;
}

} // namespace

void ListingEncoder::append(qint64 textId, const QString &count)
{
    // The id and the tag go in with one append.
    char entry[kIdBytes + kMaxVarintBytes];
    qToLittleEndian(textId, entry);
    quint64 number = 0;
    QByteArray utf8;
    quint64 tag = 0;
    if (count.isEmpty()) {
        tag = 0;
    } else if (countAsNumber(count, &number)) {
        tag = 2 * number + 1;
    } else {
        // A lone surrogate as U+FFFD, as the outputs write it.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        utf8 = encoder.encode(count);
        tag = 2 * quint64(utf8.size()) + 2;
    }
    m_bytes.append(entry, putVarint(entry + kIdBytes, tag) - entry);
    m_bytes.append(utf8);
    ++m_size;
}

void ListingEncoder::reserve(qsizetype keywords)
{
    m_bytes.reserve(m_bytes.size() + keywords * (kIdBytes + 3));
}

void ListingEncoder::clear()
{
    m_bytes.resize(0); // keeps the room for the next listing
    m_size = 0;
}

bool ListingDecoder::next()
{
    if (m_damaged || m_offset >= m_bytes.size())
        return false;
    if (m_bytes.size() - m_offset < kIdBytes + 1) {
        m_damaged = true;
        return false;
    }
    m_textId = qFromLittleEndian<qint64>(m_bytes.data() + m_offset);
    m_offset += kIdBytes;
    quint64 tag = 0;
    for (int shift = 0;; shift += 7) {
        if (m_offset >= m_bytes.size() || shift >= 7 * kMaxVarintBytes) {
            m_damaged = true;
            return false;
        }
        const auto byte = quint8(m_bytes[m_offset++]);
        // The tenth byte comes at shift 63, where only one of the 64 bits is left.
        if (shift == 63 && byte > 1) { // more than 64 bits
            m_damaged = true;
            return false;
        }
        tag |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
    }
    m_tag = tag;
    m_countText = {};
    if (tag != 0 && tag % 2 == 0) {
        const quint64 length = tag / 2 - 1;
        // Compared as unsigned before the casts below: past this check the length fits both the
        // bytes left and qsizetype.
        if (length > quint64(m_bytes.size() - m_offset)) {
            m_damaged = true;
            return false;
        }
        m_countText = m_bytes.sliced(m_offset, qsizetype(length));
        m_offset += qsizetype(length);
    }
    ++m_position;
    return true;
}

QString ListingDecoder::count() const
{
    if (m_tag == 0)
        return {};
    if (m_tag % 2 == 1)
        return QString::number(m_tag / 2);
    // A count kept as text is never empty; one that reads so is still a count given.
    return m_countText.isEmpty() ? QStringLiteral("") : QString::fromUtf8(m_countText);
}

} // namespace queyu
