// From the raw bytes of a reply to keywords: decodeReplyBody, the flattening and readReply in each
// form. Input: the Content-Type value, a line feed, the item name (UTF-8), a line feed, and the
// body's bytes.
#include "ReceivedReply.h"
#include "ReplyDecoding.h"
#include "SuggestionFlattening.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Takes the bytes up to the next line feed (or all of them) off the front of input.
QByteArray takeLine(QByteArray &input)
{
    const qsizetype end = input.indexOf('\n');
    if (end < 0)
        return std::exchange(input, QByteArray());
    QByteArray line = input.left(end);
    input.remove(0, end + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray contentType = takeLine(body);
    const QString itemName = QString::fromUtf8(takeLine(body));

    const QString text = decodeReplyBody(body, contentType);
    // Every byte turns into at least one character only for single-byte charsets, but no decoder
    // may make more than two UTF-16 units of one byte.
    require(text.size() <= 2 * body.size() + 2);

    const auto read = [&](ReplyForm form) {
        return readReply({200, contentType, body}, itemName, form);
    };
    const QueryResult fromJson = read(ReplyForm::AnyObject);
    const QStringList lines = flattenSuggestions(text, itemName);
    const SuggestionList flattened = readFlattenedReply(text, itemName);
    const QueryResult keywords = read(ReplyForm::ObjectOrFlattened);

    // Only a form that needs JSON fails; the rest takes the JSON reading when there is one, else
    // the flattened one.
    const bool isJson = fromJson.failure == QueryFailure::None;
    require(isJson || fromJson.failure == QueryFailure::UnexpectedReply);
    require(keywords.failure == QueryFailure::None);
    require(keywords.suggestions == (isJson ? fromJson.suggestions : flattened));
    // A suggestion list is a JSON reading, read the same way.
    const QueryResult fromResult = read(ReplyForm::ResultArray);
    require(fromResult.failure != QueryFailure::None
        || (isJson && fromResult.suggestions == fromJson.suggestions));

    // Flattened keywords: at most one per line, each the start of its line before any comma, and
    // free of everything the replacements strip.
    require(flattened.size() <= lines.size());
    for (qsizetype i = 0; i < flattened.size(); ++i) {
        const QString &keyword = flattened.at(i).keyword;
        require(lines.at(i).startsWith(keyword));
        require(flattened.at(i).count.isEmpty());
        for (const QChar stripped : QStringLiteral("{}[]:\",\r\n"))
            require(!keyword.contains(stripped));
        require(!keyword.contains(QChar(u'\0')));
    }
    return 0;
}
