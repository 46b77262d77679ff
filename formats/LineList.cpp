#include "LineList.h"

#include "CodePageDecoding.h"
#include <QSet>

#include <QStringDecoder>

namespace queyu {

LineList readLineList(QByteArrayView utf8, qsizetype maxDistinct)
{
    LineList list;
    QSet<QString> kept; // with maxDistinct only
    qsizetype at = 0;
    int lineNumber = 0;
    while (at < utf8.size()) {
        qsizetype end = at;
        while (end < utf8.size() && utf8[end] != '\n' && utf8[end] != '\r')
            ++end;
        ++lineNumber;
        const QByteArrayView line = utf8.sliced(at, end - at);
        if (end < utf8.size() && utf8[end] == '\r' && end + 1 < utf8.size()
            && utf8[end + 1] == '\n')
            ++end;
        at = end + 1;

        if (line.contains('\0')) {
            return LineList{{}, LineListProblem::Nul, lineNumber};
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        if (decoder.hasError())
            return LineList{{}, LineListProblem::NotUtf8, lineNumber};
        QString entry = cleanListEntry(text);
        if (entry.isEmpty())
            continue;
        if (maxDistinct >= 0) {
            if (list.lines.size() >= maxDistinct || kept.contains(entry))
                continue;
            kept.insert(entry);
        }
        list.lines.append(std::move(entry));
    }
    return list;
}

QString cleanListEntry(QStringView entry)
{
    entry = entry.trimmed();
    while (entry.startsWith(u'\uFEFF'))
        entry = entry.sliced(1).trimmed();
    return entry.toString();
}

namespace {

// Bytes in GB18030 (which holds GBK, code page 936); nullopt when they are not.
std::optional<QString> decodeGb18030(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    if (decoder.isValid()) {
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    // Without a decoder of Qt's own (Qt built without ICU, as on Windows) the system's code page
    // decodes, refusing what it cannot decode.
    return decodeWithCodePage("GB18030", bytes.toByteArray(), true);
}

} // namespace

std::optional<QString> decodeUtf8OrGbk(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeGb18030(bytes);
}

namespace {

// Whether text holds a Chinese character (of the CJK Unified Ideographs, as names use them).
bool holdsChinese(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// The first line of bytes (from 1, as readLineList() counts) that is valid UTF-8 holding Chinese
// characters; 0 when there is none.
int firstChineseUtf8Line(QByteArrayView bytes)
{
    int lineNumber = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        ++lineNumber;
        const QByteArrayView line = bytes.sliced(at, end - at);
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        at = end + 1;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        if (!decoder.hasError() && holdsChinese(text))
            return lineNumber;
    }
    return 0;
}

} // namespace

LineList readLineListUtf8OrGbk(QByteArrayView bytes, qsizetype maxDistinct)
{
    LineList list = readLineList(bytes, maxDistinct);
    if (list.problem != LineListProblem::NotUtf8)
        return list;
    if (const int utf8Line = firstChineseUtf8Line(bytes))
        return LineList{{}, LineListProblem::MixedEncodings, utf8Line};
    const std::optional<QString> text = decodeGb18030(bytes);
    if (!text)
        return list;
    return readLineList(text->toUtf8(), maxDistinct);
}

} // namespace queyu
