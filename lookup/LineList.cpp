#include "LineList.h"

#include <QStringDecoder>

namespace queyu {

namespace {

QStringList linesOf(const QString &text)
{
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines.append(line.toString());
    }
    return lines;
}

} // namespace

std::optional<QStringList> readLineList(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return std::nullopt;
    return linesOf(text);
}

std::optional<QStringList> readLineListUtf8OrGbk(QByteArrayView bytes)
{
    if (std::optional<QStringList> lines = readLineList(bytes))
        return lines;
    // GB18030 decodes every GBK text the same way and more besides.
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return linesOf(text);
}

} // namespace queyu
