/*
 * Gives a set of mining options two written forms: a SHA-256 digest, and a JSON text that can be
 * read back. The digest leaves out concurrency, pacing, retries, timeouts, the reply size limit
 * and blockSignalsToStop, so options that differ only in these share one digest. The JSON holds
 * them too, but not the request path. Its keys are spelled once for writing and once for reading,
 * and the two must agree.
 */
#include "MiningDigest.h"

#include "RequestAddress.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace queyu {

namespace {

// Each field goes in as a tag byte and a length-prefixed value, so that no two different sets
// of options can give the same bytes (e.g. names "ab","c" against "a","bc").
class DigestInput
{
public:
    // The other overloads end here. The text "ab" under tag 'n' goes in as 'n', eight bytes
    // holding the length 2, then "ab"; the length is big-endian on every machine, so the digest
    // does not depend on the platform.
    void add(char tag, const QByteArray &bytes)
    {
        m_hash.addData(QByteArrayView(&tag, 1));
        const quint64 size = qToBigEndian(quint64(bytes.size()));
        m_hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        m_hash.addData(bytes);
    }
    void add(char tag, const QString &text) { add(tag, text.toUtf8()); }
    void add(char tag, qint64 number) { add(tag, QByteArray::number(number)); }
    void add(char tag, const QStringList &list)
    {
        // The count goes first, under the same tag, so that the end of the list is fixed too:
        // {"ab","c"} goes in as "2", "ab", "c".
        add(tag, qint64(list.size()));
        for (const QString &text : list)
            add(tag, text);
    }
    QString hex() const { return QString::fromLatin1(m_hash.result().toHex()); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

QJsonArray toJson(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

} // namespace

QString miningDigest(const MiningOptions &mining, const QueryOptions &query)
{
    DigestInput input;
    // A change to the tags, their order or the way values are written needs a new number here, to
    // keep digests of the two forms apart.
    input.add('v', qint64(1)); // the form of this encoding
    // The order of the names counts: {"a","b"} and {"b","a"} give different digests, unlike
    // historyNamesKey().
    input.add('n', mining.names);
    input.add('s', mining.suffixes);
    input.add('p', mining.separator);
    input.add('d', qint64(mining.depth));
    input.add('m', qint64(mining.maxQueries));
    input.add('j', qint64(query.requireJsonResult ? 1 : 0));
    input.add('h', query.host);
    // Not one of the options, but another request path must give another digest as well.
    input.add('a', QByteArray(kSuggestPathAndQuery));
    return input.hex();
}

QString miningOptionsJson(const MiningOptions &mining, const QueryOptions &query)
{
    // Durations are kept as plain counts of milliseconds. QJsonObject orders its keys itself, so
    // the order here does not show in the text.
    const QJsonObject object{
        {QStringLiteral("names"), toJson(mining.names)},
        {QStringLiteral("suffixes"), toJson(mining.suffixes)},
        {QStringLiteral("separator"), mining.separator},
        {QStringLiteral("depth"), mining.depth},
        {QStringLiteral("maxQueries"), mining.maxQueries},
        {QStringLiteral("concurrency"), mining.concurrency},
        {QStringLiteral("intervalMs"), qint64(mining.interval.count())},
        {QStringLiteral("retries"), mining.retries},
        {QStringLiteral("retryDelayMs"), qint64(mining.retryDelay.count())},
        {QStringLiteral("maxRetryDelayMs"), qint64(mining.maxRetryDelay.count())},
        {QStringLiteral("blockSignalsToStop"), mining.blockSignalsToStop},
        {QStringLiteral("host"), query.host},
        {QStringLiteral("stallTimeoutMs"), qint64(query.stallTimeout.count())},
        {QStringLiteral("totalTimeoutMs"), qint64(query.totalTimeout.count())},
        {QStringLiteral("maxReplyBytes"), query.maxReplyBytes},
        {QStringLiteral("requireJsonResult"), query.requireJsonResult},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<RecordedMiningOptions> miningOptionsFromJson(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    const QJsonObject object = document.object();
    // Text that does not parse gives an empty object and ends here too, as does the "{}" that
    // recordLookup() keeps.
    if (!object.value(QStringLiteral("names")).isArray())
        return std::nullopt;
    const auto list = [&](const char *key) {
        QStringList values;
        // A missing key gives an empty list, whereas the lambdas below take a fallback.
        for (const QJsonValue &value : object.value(QLatin1String(key)).toArray())
            values.append(value.toString());
        return values;
    };
    const auto number = [&](const char *key, qint64 fallback) {
        // The fallback also serves a value that is not a number. Values pass through double, which
        // is exact for whole numbers up to 2^53.
        return qint64(object.value(QLatin1String(key)).toDouble(double(fallback)));
    };
    const auto milliseconds = [&](const char *key, std::chrono::milliseconds fallback) {
        return std::chrono::milliseconds(number(key, fallback.count()));
    };
    // The defaults of this new object are the fallbacks below, so a text that lacks some of the
    // numbers still loads.
    RecordedMiningOptions options;
    MiningOptions &mining = options.mining;
    mining.names = list("names");
    mining.suffixes = list("suffixes");
    mining.separator = object.value(QStringLiteral("separator")).toString(mining.separator);
    mining.depth = int(number("depth", mining.depth));
    mining.maxQueries = int(number("maxQueries", mining.maxQueries));
    mining.concurrency = int(number("concurrency", mining.concurrency));
    mining.interval = milliseconds("intervalMs", mining.interval);
    mining.retries = int(number("retries", mining.retries));
    mining.retryDelay = milliseconds("retryDelayMs", mining.retryDelay);
    mining.maxRetryDelay = milliseconds("maxRetryDelayMs", mining.maxRetryDelay);
    mining.blockSignalsToStop = int(number("blockSignalsToStop", mining.blockSignalsToStop));
    QueryOptions &query = options.query;
    query.host = object.value(QStringLiteral("host")).toString(query.host);
    query.stallTimeout = milliseconds("stallTimeoutMs", query.stallTimeout);
    query.totalTimeout = milliseconds("totalTimeoutMs", query.totalTimeout);
    query.maxReplyBytes = number("maxReplyBytes", query.maxReplyBytes);
    query.requireJsonResult
        = object.value(QStringLiteral("requireJsonResult")).toBool(query.requireJsonResult);
    return options;
}

} // namespace queyu
