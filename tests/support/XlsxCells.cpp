#include "XlsxCells.h"

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <string>
#include <unzip.h>
#ifdef Q_OS_WIN
#include <iowin32.h>
#endif

namespace queyu::test {

QByteArray zipMember(const QString &path, const char *member)
{
    QByteArray out;
#ifdef Q_OS_WIN
    // The C library's fopen takes names in the ANSI code page; the wide file functions take any.
    zlib_filefunc64_def wide;
    fill_win32_filefunc64W(&wide);
    const std::wstring name = path.toStdWString();
    unzFile zip = unzOpen2_64(name.c_str(), &wide);
#else
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
#endif
    if (!zip)
        return out;
    if (unzLocateFile(zip, member, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            out.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

namespace {

// Why xml is not a document XML allows: a byte sequence that is not UTF-8, or a character
// outside XML's Char production (C0 controls other than tab, LF and CR; surrogates; U+FFFE,
// U+FFFF). Empty when it is allowed.
QString characterProblem(const QByteArray &xml)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(xml);
    if (decoder.hasError())
        return QStringLiteral("not UTF-8");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
            || (c >= 0xE000 && c <= 0xFFFD);
        if (!allowed)
            return QStringLiteral("character U+%1 at %2, which XML does not allow")
                .arg(int(c), 4, 16, QLatin1Char('0'))
                .arg(i);
    }
    return {};
}

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The text of a string cell as shown: each "_xHHHH_" is the UTF-16 unit HHHH.
QString unescaped(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 7 <= text.size() && text.at(i + 1) == u'x'
            && text.at(i + 6) == u'_' && isHex(text.at(i + 2)) && isHex(text.at(i + 3))
            && isHex(text.at(i + 4)) && isHex(text.at(i + 5))) {
            out += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// Sets error, once, when member is not a document XML allows; reader has read it to its end.
void check(
    const QXmlStreamReader &reader, const QByteArray &xml, const char *member, QString *error)
{
    if (!error || !error->isEmpty())
        return;
    QString problem = characterProblem(xml);
    if (problem.isEmpty() && reader.hasError())
        problem = reader.errorString();
    if (!problem.isEmpty())
        *error = QStringLiteral("%1: %2").arg(QLatin1String(member), problem);
}

} // namespace

QList<QStringList> xlsxCells(const QString &path, QString *error)
{
    if (error)
        error->clear();
    QStringList shared;
    const QByteArray sharedXml = zipMember(path, "xl/sharedStrings.xml");
    QXmlStreamReader strings(sharedXml);
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si")
            shared.append(QString());
        else if (strings.isStartElement() && strings.name() == u"t" && !shared.isEmpty())
            shared.last() += unescaped(strings.readElementText());
    }
    if (!sharedXml.isEmpty())
        check(strings, sharedXml, "xl/sharedStrings.xml", error);

    QList<QStringList> rows;
    const QByteArray sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    QXmlStreamReader xml(sheet);
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            rows.append(QStringList());
        } else if (xml.name() == u"c" && !rows.isEmpty()) {
            type = xml.attributes().value(QLatin1String("t")).toString();
            // The column from the cell's reference: A1, B1...; the tables here have few columns.
            const QStringView ref = xml.attributes().value(QLatin1String("r"));
            const int column = ref.isEmpty() ? 0 : ref.front().unicode() - 'A';
            while (rows.last().size() <= column)
                rows.last().append(QString());
        } else if (xml.name() == u"v" && !rows.isEmpty() && !rows.last().isEmpty()) {
            const QString value = xml.readElementText();
            rows.last().last() = type == u"s" ? shared.value(value.toInt()) : value;
        } else if (xml.name() == u"t" && !rows.isEmpty() && !rows.last().isEmpty()) {
            rows.last().last() += unescaped(xml.readElementText());
        }
    }
    check(xml, sheet, "xl/worksheets/sheet1.xml", error);
    return rows;
}

} // namespace queyu::test
