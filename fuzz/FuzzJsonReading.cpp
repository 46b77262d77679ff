// The one-pass reading of a JSON reply against the reading through QJsonDocument: on every input
// the scan either gives exactly the document's reading, or declines a text the document does not
// take as an object. Input: the reply's bytes.
#include "JsonDocumentReading.h"
#include "JsonReading.h"
#include "ReceivedReply.h"

#include <QByteArray>
#include <QStringEncoder>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void compare(const QByteArray &json)
{
    const JsonReading document = readJsonDocument(json);
    const std::optional<JsonReading> scanned = scanJsonReading(json);
    require(scanned ? *scanned == document : !document.isObject);
    // Decoding after the scan while the text is cut down, on a copy of its own.
    QByteArray given(json.constData(), json.size());
    require(scanJsonReadingReleasing(given, 5) == scanned);
    // The entries left in the text for later, made afterwards.
    QByteArray kept(json.constData(), json.size());
    const std::optional<JsonReading> pending = scanJsonReadingPending(kept);
    require(pending.has_value() == scanned.has_value());
    if (pending) {
        require(pending->isObject == scanned->isObject);
        require(pending->hasResultArray == scanned->hasResultArray);
        require((pending->pending ? pending->pending->all() : pending->suggestions)
            == scanned->suggestions);
        // Each keyword's UTF-8, as the history takes it, is what the outputs make of it.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        for (qsizetype i = 0; pending->pending && i < pending->pending->size(); ++i) {
            const PendingSuggestions &entries = *pending->pending;
            QByteArray written(entries.keywordUtf8Room(i), '\0');
            const qsizetype size = entries.writeKeywordUtf8(i, written.data()) - written.data();
            require(size <= written.size());
            written.truncate(size);
            require(written == encoder.encode(entries.at(i).keyword));
            const QByteArrayView view = entries.keywordUtf8(i);
            require(view.isNull() || view == written);
        }
    }

    // A reply of these bytes, in UTF-8 (a leading byte order mark is dropped with the decoding).
    if (QByteArrayView(json).isValidUtf8() && !json.startsWith("\xEF\xBB\xBF")) {
        const QueryResult reply
            = readReply({200, "application/json", json}, {}, ReplyForm::AnyObject);
        require((reply.failure == QueryFailure::None) == document.isObject);
        require(reply.suggestions == document.suggestions);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    compare(json);
    // The same text wrapped in a "result" entry, so that whatever the input holds is read as a
    // keyword, a count or an entry of its own.
    compare("{\"result\":[" + json + "]}");
    compare("{\"result\":[[\"k\"," + json + "]]}");
    return 0;
}
