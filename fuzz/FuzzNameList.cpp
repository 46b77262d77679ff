// Name lists and the output formats against simple properties: any bytes read as a list give
// clean entries or a refused line, a limit keeps a distinct prefix, and every format writes one
// row per keyword whatever it holds. The keyword is also taken as raw UTF-16 code units, lone
// surrogates included.
#include "LineList.h"
#include "MinedKeywordWriter.h"

#include <QByteArrayView>
#include <QSet>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder. Without this otherwise unused variable
    // hasError() would have nothing to report.
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

void checkList(QByteArrayView bytes, qsizetype limit)
{
    const LineList all = readLineList(bytes);
    const LineList kept = readLineList(bytes, limit);
    // A limit must not hide a bad line: the limited reading has to report the same problem even
    // when it lies beyond the last entry kept.
    require(kept.problem == all.problem && kept.problemLine == all.problemLine);
    if (all.problem != LineListProblem::None) {
        require(all.lines.isEmpty() && all.problemLine >= 1);
        return;
    }
    // Builds the expected result independently: first occurrences in order, up to the limit.
    // Entries a, b, a, c with limit 2 give a, b; limit 0 gives an empty list.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString &entry : all.lines) {
        require(!entry.isEmpty() && entry == entry.trimmed() && !entry.startsWith(u'\uFEFF'));
        require(!entry.contains(u'\n') && !entry.contains(u'\r') && !entry.contains(QChar(0)));
        if (!seen.contains(entry) && distinct.size() < limit) {
            seen.insert(entry);
            distinct.append(entry);
        }
    }
    require(kept.lines == distinct);
}

void checkFormats(const QString &keyword, bool escapeControls)
{
    const MinedKeyword row{
        QStringLiteral("s"), QStringLiteral("q"), 1, 1, keyword, QStringLiteral("1")};
    for (const MinedKeywordFormat format : {MinedKeywordFormat::Lines, MinedKeywordFormat::Tsv,
             MinedKeywordFormat::Csv, MinedKeywordFormat::Jsonl, MinedKeywordFormat::Dot}) {
        MinedKeywordWriterOptions options;
        options.escapeControls = escapeControls;
        options.guardFormulas = format == MinedKeywordFormat::Csv;
        MinedKeywordWriter writer(format, options);
        // begin() is not called, so the bytes checked below are those of the single row alone.
        const QByteArray out = writer.write({row});
        require(isUtf8(out));
        switch (format) {
        case MinedKeywordFormat::Lines:
        case MinedKeywordFormat::Tsv:
        case MinedKeywordFormat::Jsonl:
            // The one line feed is the row's end, so a line break inside the keyword must have
            // been written some other way.
            require(out.count('\n') == 1 && out.endsWith('\n') && !out.contains('\r'));
            break;
        case MinedKeywordFormat::Dot:
            // A keyword that itself holds "->" must not add a second arrow.
            require(out.count("->") == 1);
            break;
        case MinedKeywordFormat::Csv:
            // Only the ending is checked, as a quoted csv cell may hold line breaks of its own.
            require(out.endsWith("\r\n"));
            break;
        }
        if (escapeControls) {
            for (qsizetype i = 0; i < out.size(); ++i) {
                const uchar c = uchar(out[i]);
                require(c >= 0x20 || c == '\n' || c == '\r' || c == '\t');
                require(c != 0x7F);
                // U+0080 to U+009F are the byte pairs C2 80 to C2 9F in UTF-8. The second byte
                // alone proves nothing: U+4E00 is E4 B8 80 and is no control character.
                require(!(c == 0xC2 && i + 1 < out.size() && uchar(out[i + 1]) >= 0x80
                    && uchar(out[i + 1]) <= 0x9F));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte gives a limit from 0 to 4 and also stays part of the list; empty input has no
    // first byte to read.
    checkList(bytes, size > 0 ? data[0] % 5 : 0);

    // Each pair of bytes makes one unit, low byte first, so 41 00 is U+0041. An odd last byte is
    // dropped.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i)
        units[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));
    checkFormats(units, false);
    checkFormats(units, true);
    checkFormats(QString::fromUtf8(bytes), true);
    return 0;
}
