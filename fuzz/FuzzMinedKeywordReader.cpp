// Reading our own output files back: any bytes give rows or a refusal naming a line, never a
// crash; and a keyword of any units written in tsv, csv or jsonl reads back as written (lone
// surrogates as the U+FFFD the writer puts in their place; a text starting with ' is left out, as
// csv cannot tell it from a guarded one), the byte-order mark and the noncharacters included.
#include "MinedKeywordReader.h"
#include "MinedKeywordWriter.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString wellFormed(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MinedKeywordReading any = readMinedKeywords(bytes);
    require(any.rows.has_value() != !any.error.isEmpty());
    if (any.rows) {
        for (const MinedKeyword &row : *any.rows)
            require(row.level >= 0 && row.position >= 1);
    }

    QString units(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i)
        units[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));
    // A csv cell that starts with ' before a formula sign reads as a guarded one: not ours.
    if (units.startsWith(u'\''))
        units[0] = u'x';
    const MinedKeyword row{QStringLiteral("s"), QStringLiteral("q"), 1, 2, units, units.left(3)};
    for (const MinedKeywordFormat format :
        {MinedKeywordFormat::Tsv, MinedKeywordFormat::Csv, MinedKeywordFormat::Jsonl}) {
        MinedKeywordWriterOptions options;
        options.guardFormulas = size > 0 && data[0] & 1;
        MinedKeywordWriter writer(format, options);
        const MinedKeywordReading back = readMinedKeywords(writer.begin() + writer.write({row}));
        require(back.rows && back.rows->size() == 1);
        const MinedKeyword &read = back.rows->front();
        require(read.keyword == wellFormed(units) && read.position == 2 && read.level == 1);
    }
    return 0;
}
