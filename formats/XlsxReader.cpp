#include "XlsxReader.h"

#include "XlsxNumberFormats.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <unzip.h>
#ifdef Q_OS_WIN
#include <iowin32.h>
#endif

namespace queyu {

std::optional<QByteArray> zipMember(
    const QString &path, const char *member, qint64 maxBytes, bool *tooLarge)
{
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
        return std::nullopt;
    std::optional<QByteArray> out;
    if (unzLocateFile(zip, member, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        QByteArray bytes;
        char buffer[16384];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 && bytes.size() <= maxBytes)
            bytes.append(buffer, n);
        // A damaged member fails its check when closed.
        if (unzCloseCurrentFile(zip) == UNZ_OK && n == 0 && bytes.size() <= maxBytes)
            out = std::move(bytes);
        if (tooLarge)
            *tooLarge = bytes.size() > maxBytes;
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
    const QXmlStreamReader &reader, const QByteArray &xml, const QString &member, QString &error)
{
    if (!error.isEmpty())
        return;
    QString problem = characterProblem(xml);
    if (problem.isEmpty() && reader.hasError())
        problem = reader.errorString();
    if (!problem.isEmpty())
        error = QStringLiteral("%1: %2").arg(member, problem);
}

// The column of a cell reference, from 0: "A1" is 0, "AB7" 27; 0 when there is none.
int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > 16384) // the last column a workbook has, XFD
            return 16383;
    }
    return std::max(column - 1, 0);
}

// Where a sheet of the workbook is, as xl/workbook.xml and its relationships say.
struct SheetPlace
{
    QString member; // empty when they do not say
    bool date1904 = false;
    bool named = true; // false when the sheet asked for by name is not listed
};

// The zip member of the workbook's sheet called name (the first one listed when name is empty).
SheetPlace sheetPlace(const QString &path, const QString &name)
{
    SheetPlace place;
    const QByteArray workbook = zipMember(path, "xl/workbook.xml").value_or(QByteArray());
    QString id;
    QXmlStreamReader xml(workbook);
    while (id.isEmpty() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"workbookPr") {
            const QStringView value = xml.attributes().value(QLatin1String("date1904"));
            place.date1904 = value == u"1" || value == u"true";
        }
        if (xml.isStartElement() && xml.name() == u"sheet"
            && (name.isEmpty() || xml.attributes().value(QLatin1String("name")) == name)) {
            for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
        }
    }
    if (id.isEmpty()) {
        place.named = name.isEmpty();
        return place;
    }
    const QByteArray rels = zipMember(path, "xl/_rels/workbook.xml.rels").value_or(QByteArray());
    QXmlStreamReader relations(rels);
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == u"Relationship"
            && relations.attributes().value(QLatin1String("Id")) == id) {
            const QString target = relations.attributes().value(QLatin1String("Target")).toString();
            place.member = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            break;
        }
    }
    return place;
}

// A cell kept that names a shared string: rows[row][slot] is the string at index.
struct SharedCell
{
    qsizetype row;
    qsizetype slot;
    int index;
};

// Puts the shared strings of xml (xl/sharedStrings.xml) that cells name into rows; holds no other
// string of the table. Sets error, once, when xml is not a document XML allows.
void fillSharedStrings(
    const QByteArray &xml, const QList<SharedCell> &cells, QList<QStringList> &rows, QString &error)
{
    QHash<int, QString> wanted;
    for (const SharedCell &cell : cells)
        wanted.insert(cell.index, QString());
    QXmlStreamReader strings(xml);
    int index = -1;
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == u"si") {
            ++index;
        } else if (strings.isStartElement() && strings.name() == u"t" && index >= 0) {
            const QString text = strings.readElementText();
            const auto found = wanted.find(index);
            if (found != wanted.end())
                *found += unescaped(text);
        }
    }
    check(strings, xml, QStringLiteral("xl/sharedStrings.xml"), error);
    for (const SharedCell &cell : cells)
        rows[cell.row][cell.slot] = wanted.value(cell.index);
}

} // namespace

XlsxSheet readXlsxFirstSheet(
    const QString &path, const QList<int> &columns, const XlsxSheetLimits &limits)
{
    return readXlsxSheet(path, XlsxSheetChoice(), columns, limits);
}

XlsxSheet readXlsxSheet(const QString &path, const XlsxSheetChoice &choice,
    const QList<int> &columns, const XlsxSheetLimits &limits)
{
    XlsxSheet sheet;
    const auto part = [&](const QString &member) -> std::optional<QByteArray> {
        bool tooLarge = false;
        std::optional<QByteArray> xml
            = zipMember(path, member.toUtf8().constData(), limits.maxPartBytes, &tooLarge);
        if (tooLarge && sheet.error.isEmpty())
            sheet.error = QStringLiteral("%1: larger than %2 bytes unpacked")
                              .arg(member)
                              .arg(limits.maxPartBytes);
        return xml;
    };
    const SheetPlace place = sheetPlace(path, choice.name);
    if (!place.named) {
        sheet.error = QStringLiteral("no sheet named %1").arg(choice.name);
        return sheet;
    }
    QString member = place.member;
    std::optional<QByteArray> sheetXml;
    if (!member.isEmpty())
        sheetXml = part(member);
    if (!sheetXml && sheet.error.isEmpty() && choice.name.isEmpty()) {
        member = QStringLiteral("xl/worksheets/sheet1.xml");
        sheetXml = part(member);
    }
    if (!sheetXml) {
        if (sheet.error.isEmpty())
            sheet.error = QStringLiteral("no worksheet");
        return sheet;
    }

    // The cells, with the shared strings they name looked up once the sheet is read: only the
    // strings of the cells kept are ever held.
    QList<SharedCell> sharedCells;
    QList<QStringList> &rows = sheet.rows;
    qsizetype cellsKept = 0; // without columns asked for, where every cell is kept
    QString sheetProblem;    // a limit passed
    XlsxNumberFormats formats;
    if (choice.numberFormats) {
        formats = XlsxNumberFormats(
            zipMember(path, "xl/styles.xml", limits.maxPartBytes).value_or(QByteArray()),
            place.date1904);
    }
    QXmlStreamReader xml(*sheetXml);
    QString type;
    int style = 0;
    qsizetype column = -1; // the column of the cell being read in the last row
    qsizetype slot = -1;   // where that cell goes in the last row; -1: not kept
    while (!xml.atEnd() && sheetProblem.isEmpty()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            if (rows.size() == limits.maxRows) {
                sheetProblem = QStringLiteral("more than %1 rows").arg(limits.maxRows);
                break;
            }
            rows.append(columns.isEmpty() ? QStringList() : QStringList(columns.size()));
            column = slot = -1;
        } else if (xml.name() == u"c" && !rows.isEmpty()) {
            type = xml.attributes().value(QLatin1String("t")).toString();
            style = xml.attributes().value(QLatin1String("s")).toInt();
            // A cell without a reference follows the one before it.
            const QStringView reference = xml.attributes().value(QLatin1String("r"));
            column = reference.isEmpty() ? column + 1 : columnOf(reference);
            if (columns.isEmpty()) {
                slot = column;
                while (rows.last().size() <= slot && cellsKept < limits.maxCells) {
                    rows.last().append(QString());
                    ++cellsKept;
                }
                if (rows.last().size() <= slot) {
                    sheetProblem = QStringLiteral("more than %1 cells").arg(limits.maxCells);
                    break;
                }
            } else {
                slot = columns.indexOf(int(column));
            }
        } else if (xml.name() == u"v" && slot >= 0) {
            const QString value = xml.readElementText();
            if (type == u"s")
                sharedCells.append({rows.size() - 1, slot, value.toInt()});
            else if (choice.numberFormats && (type.isEmpty() || type == u"n"))
                rows.last()[slot] = formats.shown(value, style);
            else
                rows.last()[slot] = value;
        } else if (xml.name() == u"t" && slot >= 0) {
            rows.last()[slot] += unescaped(xml.readElementText());
        }
    }

    const std::optional<QByteArray> sharedXml
        = sharedCells.isEmpty() ? std::nullopt : part(QStringLiteral("xl/sharedStrings.xml"));
    if (sharedXml)
        fillSharedStrings(*sharedXml, sharedCells, rows, sheet.error);
    if (!sheetProblem.isEmpty() && sheet.error.isEmpty())
        sheet.error = QStringLiteral("%1: %2").arg(member, sheetProblem);
    if (sheetProblem.isEmpty())
        check(xml, *sheetXml, member, sheet.error);
    return sheet;
}

} // namespace queyu
