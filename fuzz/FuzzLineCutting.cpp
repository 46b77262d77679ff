// cutLines and SplitByDelimiter against simple reference properties. The input's bytes are read
// as UTF-16 code units (lone surrogates included); the first unit is the delimiter.
#include "SuggestionFlattening.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

using namespace queyu;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSplit(const QString &text, QChar delimiter)
{
    const QStringList pieces = SplitByDelimiter(text, delimiter);
    if (text.isEmpty()) {
        require(pieces.isEmpty());
        return;
    }
    require(pieces.size() == text.count(delimiter) + 1);
    require(pieces.join(delimiter) == text);
    for (const QString &piece : pieces)
        require(!piece.contains(delimiter));
}

void checkLines(const QString &text)
{
    const QStringList lines = cutLines(text);
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    // The cut reads up to the first U+0000 only. There, CR LF and a lone CR or LF each end one
    // line, and a break at the very end adds no empty line.
    QString read = zero < 0 ? text : text.left(zero);
    read.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    read.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (read.isEmpty()) {
        require(lines.isEmpty());
        return;
    }
    if (read.endsWith(QLatin1Char('\n')))
        read.chop(1);
    require(lines.size() == read.count(QLatin1Char('\n')) + 1);
    require(lines.join(QLatin1Char('\n')) == read);
    for (const QString &line : lines)
        require(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(data[2 * i] | data[2 * i + 1] << 8));
    if (text.isEmpty())
        return 0;

    checkSplit(text.mid(1), text.at(0));
    checkSplit(text.mid(1), QLatin1Char(','));
    checkLines(text);
    checkLines(text.mid(1));
    return 0;
}
