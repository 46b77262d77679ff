// Throughput of the lookup library's text steps, each on a reply of real size (ten suggestions),
// on 1 KiB and on 1 MiB. script/bench compares the 1 MiB case with 1024 times the 1 KiB case to
// check that the cost grows linearly.
#include "BenchmarkReplies.h"
#include "JsonReading.h"
#include "ReceivedReply.h"
#include "ReplyDecoding.h"
#include "RequestAddress.h"
#include "SuggestionFlattening.h"

#include <QStringEncoder>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using namespace queyu;
using namespace queyu::bench;

namespace {

struct SizeCase
{
    const char *label;
    qsizetype bytes; // 0: a real-sized input (ten suggestions, or a real item name)
};

constexpr SizeCase kSizeCases[] = {{"real", 0}, {"1KiB", kOneKiB}, {"1MiB", kOneMiB}};

QByteArray replyBytes(qsizetype bytes)
{
    return bytes == 0 ? suggestionReply(10) : suggestionReplyOfSize(bytes);
}

QByteArray nameBytes(qsizetype bytes)
{
    return bytes == 0 ? QStringLiteral("宁夏枸杞子 特级 500g").toUtf8()
                      : itemNameBytesOfSize(bytes);
}

void reportBytes(benchmark::State &state, qsizetype bytes)
{
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["input_bytes"] = double(bytes);
}

void encodeName(benchmark::State &state, qsizetype size)
{
    const QByteArray name = nameBytes(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(HTTPEncode(name));
    reportBytes(state, name.size());
}

void buildAddress(benchmark::State &state, qsizetype size)
{
    const QString name = QString::fromUtf8(nameBytes(size));
    const QString host = QStringLiteral("suggest.taobao.com");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRequestAddress(name, host));
    reportBytes(state, name.toUtf8().size());
}

// The JSON scan readReply makes of a decoded text: the text in UTF-8 first, then read in place.
void readJson(benchmark::State &state, qsizetype size)
{
    const QByteArray body = replyBytes(size);
    const QString text = QString::fromUtf8(body);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanJsonReading(text.toUtf8()));
    reportBytes(state, body.size());
}

// The same of a UTF-8 body, read in place.
void readJsonUtf8(benchmark::State &state, qsizetype size)
{
    const QByteArray body = replyBytes(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(scanJsonReading(body));
    reportBytes(state, body.size());
}

void readFlattened(benchmark::State &state, qsizetype size)
{
    const QByteArray body = replyBytes(size);
    const QString text = QString::fromUtf8(body);
    const QString itemName = benchItemName();
    for (auto _ : state)
        benchmark::DoNotOptimize(readFlattenedReply(text, itemName));
    reportBytes(state, body.size());
}

// The whole step from the body's bytes to keywords, as a received reply is read: the body is
// handed over as the query runner hands it (a copy of its own, given up to the reading, which
// stands for the bytes the transfer received), so a large one is cut down as it is read. A
// charset other than UTF-8 has the body encoded in it.
void replyToKeywords(
    benchmark::State &state, qsizetype size, const QByteArray &contentType, bool jsonp)
{
    QByteArray body = jsonp ? "jsonp1(" + replyBytes(size) + ")" : replyBytes(size);
    if (contentType.endsWith("gbk"))
        body = QStringEncoder("GBK").encode(QString::fromUtf8(body));
    const QString itemName = benchItemName();
    for (auto _ : state) {
        QByteArray received(body.constData(), body.size());
        benchmark::DoNotOptimize(readReply(
            {200, contentType, std::move(received)}, itemName, ReplyForm::ObjectOrFlattened));
    }
    reportBytes(state, body.size());
}

// The same, with a large reply's keywords left in its bytes and made one at a time afterwards,
// as the miner makes them when nothing keeps whole answers (small replies are read whole).
void replyToPendingKeywords(benchmark::State &state, qsizetype size)
{
    const QByteArray body = replyBytes(size);
    const QString itemName = benchItemName();
    for (auto _ : state) {
        QByteArray received(body.constData(), body.size());
        const QueryResult read
            = readReply({200, "application/json; charset=utf-8", std::move(received)}, itemName,
                ReplyForm::ObjectOrFlattened, true);
        benchmark::DoNotOptimize(read);
        const PendingSuggestions *const pending = read.pending.get();
        for (qsizetype i = 0; pending && i < pending->size(); ++i)
            benchmark::DoNotOptimize(pending->at(i));
    }
    reportBytes(state, body.size());
}

// An HTML reply without a charset parameter makes the decoder look for a <meta> declaration.
void decodeHtml(benchmark::State &state, qsizetype size)
{
    const QByteArray body
        = "<html><head><meta charset=\"utf-8\"></head><body>" + replyBytes(size) + "</body></html>";
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeReplyBody(body, "text/html"));
    reportBytes(state, body.size());
}

void registerSizes(const std::string &name, void (*run)(benchmark::State &, qsizetype))
{
    for (const SizeCase &sizeCase : kSizeCases)
        benchmark::RegisterBenchmark((name + "/" + sizeCase.label).c_str(), run, sizeCase.bytes);
}

} // namespace

int main(int argc, char **argv)
{
    registerSizes("HTTPEncode", encodeName);
    registerSizes("buildRequestAddress", buildAddress);
    registerSizes("scanJsonReading.decodedText", readJson);
    registerSizes("scanJsonReading", readJsonUtf8);
    registerSizes("readFlattenedReply", readFlattened);
    registerSizes("replyToKeywords", [](benchmark::State &state, qsizetype size) {
        replyToKeywords(state, size, "application/json; charset=utf-8", false);
    });
    registerSizes("replyToKeywords.gbk", [](benchmark::State &state, qsizetype size) {
        // A charset other than UTF-8: decoded once, then read.
        replyToKeywords(state, size, "application/json; charset=gbk", false);
    });
    registerSizes("replyToKeywords.flattened", [](benchmark::State &state, qsizetype size) {
        // A JSONP-style wrapper is not a JSON object, so the reply is flattened as plain text.
        replyToKeywords(state, size, "text/javascript; charset=utf-8", true);
    });
    registerSizes("replyToKeywords.pending", replyToPendingKeywords);
    registerSizes("decodeReplyBody.htmlMeta", decodeHtml);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
