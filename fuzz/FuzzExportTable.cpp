// Analytics exports against simple properties: any bytes read as a csv or tsv export give a
// table or a refusal, never a crash; a table's cells are one per keyword and column, every
// unreadable value counted is missing, and every value read back from its cell reads alike.
#include "CsvRecords.h"
#include "ExportTable.h"
#include "ExportValue.h"
#include "LineList.h"

#include <QByteArrayView>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTable(const QList<QStringList> &rows)
{
    const ExportReading reading = exportTableOf(rows);
    const ExportTable &table = reading.table;
    if (!reading.ok()) {
        require(table.keywords.isEmpty() && table.values.isEmpty());
        return;
    }
    require(!table.keywords.isEmpty());
    require(table.values.size() == table.keywords.size() * table.columns.size());
    require(table.unreadable.size() <= table.unreadableCount);
    for (const ExportValue &value : table.values) {
        if (value.isNumber())
            require(std::isfinite(value.number));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QString> text = decodeUtf8OrGbk(bytes);
    if (!text)
        return 0;
    // Each line as one value: a number read is finite and reads the same again from its range.
    for (const QString &line : text->split(u'\n')) {
        const ExportValue value = readExportValue(line);
        if (value.isNumber()) {
            require(std::isfinite(value.number));
            if (!value.shown.isEmpty())
                require(readExportValue(value.shown).number == value.number);
        }
    }
    if (const std::optional<CsvRecords> records = readCsvRecords(*text)) {
        QList<QStringList> rows;
        for (const auto &record : *records)
            rows.append(record.second);
        checkTable(rows);
    }
    QList<QStringList> tabbed;
    for (const QString &line : text->split(u'\n'))
        tabbed.append(line.split(u'\t'));
    checkTable(tabbed);
    return 0;
}
