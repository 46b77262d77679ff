/*
 * Builds repeatable benchmark inputs: replies with a given number of entries or of a given byte
 * length, and plain UTF-8 text of a given length. Both reply builders share entry() and the same
 * opening and closing text, and differ in when they stop adding entries.
 */
#include "BenchmarkReplies.h"

namespace queyu::bench {

namespace {

QByteArray entry(int index)
{
    const QString term = benchItemName() + QStringLiteral(" 特级%1").arg(index % 1000);
    // Spreads the counts over 1000 to 90999: index 1 gives 8919, index 12 gives 95028 % 90000 +
    // 1000 = 6028.
    return "[\"" + term.toUtf8() + "\", \"" + QByteArray::number(1000 + (index * 7919) % 90000)
        + "\"]";
}

constexpr char kOpening[] = "{\"result\": [";
constexpr char kClosing[] = "]}";

} // namespace

QString benchItemName()
{
    return QStringLiteral("枸杞子");
}

QByteArray suggestionReply(int suggestions)
{
    QByteArray reply = kOpening;
    for (int i = 0; i < suggestions; ++i) {
        if (i > 0)
            reply += ", ";
        reply += entry(i);
    }
    return reply + kClosing;
}

QByteArray suggestionReplyOfSize(qsizetype totalBytes)
{
    QByteArray reply = kOpening;
    const qsizetype closing = qsizetype(sizeof kClosing) - 1;
    // The last entry is padded with ASCII letters inside its count text, so the size is exact.
    const QByteArray lastEntryHead = ", [\"z\", \"";
    const QByteArray lastEntryTail = "\"]";
    for (int i = 0;; ++i) {
        QByteArray next = (i > 0 ? ", " : "") + entry(i);
        // Keeps room for the padded entry and the closing text before accepting another entry, so
        // a later one never makes the padding negative.
        if (reply.size() + next.size() + lastEntryHead.size() + lastEntryTail.size() + closing
            > totalBytes)
            break;
        reply += next;
    }
    const qsizetype padding
        = totalBytes - reply.size() - lastEntryHead.size() - lastEntryTail.size() - closing;
    if (padding >= 0)
        reply += lastEntryHead + QByteArray(padding, '7') + lastEntryTail;
    reply += kClosing;
    return reply;
}

QByteArray itemNameBytesOfSize(qsizetype totalBytes)
{
    const QByteArray piece = QStringLiteral("宁夏枸杞子 Tea 100% 500g/袋 (特级)~").toUtf8();
    QByteArray bytes;
    bytes.reserve(totalBytes);
    while (bytes.size() + piece.size() <= totalBytes)
        bytes += piece;
    // Only whole pieces are repeated, so no multi-byte character is cut; one-byte letters fill the
    // rest.
    bytes += QByteArray(totalBytes - bytes.size(), 'a');
    return bytes;
}

} // namespace queyu::bench
