#include "XlsxCells.h"

#include <QFile>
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

QList<QStringList> xlsxCells(const QString &path)
{
    QStringList shared;
    QXmlStreamReader strings(zipMember(path, "xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si")
            shared.append(QString());
        else if (strings.isStartElement() && strings.name() == u"t" && !shared.isEmpty())
            shared.last() += strings.readElementText();
    }

    QList<QStringList> rows;
    QXmlStreamReader xml(zipMember(path, "xl/worksheets/sheet1.xml"));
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
            rows.last().last() += xml.readElementText();
        }
    }
    return rows;
}

} // namespace queyu::test
