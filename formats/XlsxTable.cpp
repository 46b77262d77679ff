#include "XlsxTable.h"

#include "MinedKeywordWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#ifndef QUEYU_XLSXWRITER_LINKED
#include "RuntimeLibrary.h"
#endif
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(XlsxTable)
};
} // namespace

namespace queyu {

namespace {

constexpr qsizetype kMaxCellText = 32767;

// The libxlsxwriter functions a workbook needs, looked up in the library when the first workbook
// is written rather than linked: the window would otherwise load it, zlib, minizip and OpenSSL's
// libcrypto at every start.
struct XlsxWriterLibrary
{
    decltype(&workbook_new_opt) new_opt = nullptr;
    decltype(&workbook_add_worksheet) add_worksheet = nullptr;
    decltype(&workbook_add_format) add_format = nullptr;
    decltype(&workbook_close) close = nullptr;
    decltype(&format_set_bold) set_bold = nullptr;
    decltype(&worksheet_set_column) set_column = nullptr;
    decltype(&worksheet_freeze_panes) freeze_panes = nullptr;
    decltype(&worksheet_write_string) write_string = nullptr;
    decltype(&worksheet_write_number) write_number = nullptr;
    decltype(&lxw_strerror) strerror = nullptr;
};

#ifdef QUEYU_XLSXWRITER_LINKED
// The program is linked with libxlsxwriter (Windows, which has no system copy to load).
bool load(XlsxWriterLibrary &x)
{
    x.new_opt = &workbook_new_opt;
    x.add_worksheet = &workbook_add_worksheet;
    x.add_format = &workbook_add_format;
    x.close = &workbook_close;
    x.set_bold = &format_set_bold;
    x.set_column = &worksheet_set_column;
    x.freeze_panes = &worksheet_freeze_panes;
    x.write_string = &worksheet_write_string;
    x.write_number = &worksheet_write_number;
    x.strerror = &lxw_strerror;
    return true;
}
#else
bool load(XlsxWriterLibrary &x)
{
    // Debian names it libxlsxwriter.so.4; a MinGW build libxlsxwriter.dll.
    RuntimeLibrary library{
        {QStringLiteral("xlsxwriter"), 4}, {QStringLiteral("libxlsxwriter"), -1}};
    if (!library.isLoaded())
        return false;
    const auto resolve = [&](auto &function, const char *name) { library.resolve(function, name); };
    resolve(x.new_opt, "workbook_new_opt");
    resolve(x.add_worksheet, "workbook_add_worksheet");
    resolve(x.add_format, "workbook_add_format");
    resolve(x.close, "workbook_close");
    resolve(x.set_bold, "format_set_bold");
    resolve(x.set_column, "worksheet_set_column");
    resolve(x.freeze_panes, "worksheet_freeze_panes");
    resolve(x.write_string, "worksheet_write_string");
    resolve(x.write_number, "worksheet_write_number");
    resolve(x.strerror, "lxw_strerror");
    return library.isComplete();
}
#endif

// The library's functions, loaded once for the process; null when it cannot be loaded.
const XlsxWriterLibrary *xlsxWriterLibrary()
{
    static XlsxWriterLibrary library;
    static const bool ready = load(library);
    return ready ? &library : nullptr;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether text at i reads "_xHHHH_", the workbook format's escape of one UTF-16 unit.
bool readsAsEscape(const QString &text, qsizetype i)
{
    if (i + 7 > text.size() || text.at(i) != u'_' || text.at(i + 1) != u'x'
        || text.at(i + 6) != u'_')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!isHexDigit(text.at(k)))
            return false;
    }
    return true;
}

// Text as a cell holds it, in UTF-8. The library writes the C0 controls as the format's
// "_xHHHH_" escapes itself, but takes a C string, which would end at a NUL; what it would cut or
// leave invalid is escaped here: NUL as "_x0000_", U+FFFE and U+FFFF (no XML character) as
// "_xFFFE_" and "_xFFFF_", a lone surrogate as U+FFFD (as the other outputs write it), and text
// that reads like an escape gets its "_" escaped ("_x005F_"), so that a spreadsheet shows it as
// written.
QByteArray cellText(const QString &value)
{
    QString text = value.left(kMaxCellText);
    if (text.size() == kMaxCellText && text.back().isHighSurrogate())
        text.chop(1);
    text = wellFormedText(text);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() == 0)
            out += QStringLiteral("_x0000_");
        else if (c.unicode() == 0xFFFE)
            out += QStringLiteral("_xFFFE_");
        else if (c.unicode() == 0xFFFF)
            out += QStringLiteral("_xFFFF_");
        else if (c == u'_' && readsAsEscape(text, i))
            out += QStringLiteral("_x005F_");
        else
            out += c;
    }
    return out.toUtf8();
}

// A path as the library opens it: in UTF-8 on Windows, where it converts it to a wide path
// itself; in the file system's encoding elsewhere.
QByteArray libraryPath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString libraryError(const XlsxWriterLibrary &x, lxw_error error)
{
    return QString::fromUtf8(x.strerror(error));
}

// The name of the sheet that holds the rows from (number - 1) * rowsPerSheet on: the table's
// name for the first, "name (number)" for the others, the name cut so that the whole stays within
// the 31 characters a sheet's name may have.
QString sheetName(const QString &name, qsizetype number)
{
    constexpr qsizetype kMaxSheetName = 31;
    if (number == 1)
        return name.left(kMaxSheetName);
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    QString base = name.left(kMaxSheetName - suffix.size());
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    return base + suffix;
}

// Adds a sheet of the table's columns with its bold header row; null when it cannot be added,
// with *error saying why.
lxw_worksheet *addSheet(const XlsxWriterLibrary &x, lxw_workbook *workbook, lxw_format *bold,
    const XlsxTable &table, qsizetype number, QString *error)
{
    lxw_worksheet *sheet
        = x.add_worksheet(workbook, sheetName(table.sheetName, number).toUtf8().constData());
    if (!sheet) {
        *error = Tr::tr("cannot create the worksheet");
        return nullptr;
    }
    const auto columns = int(table.columns.size());
    lxw_error failed = LXW_NO_ERROR;
    for (int c = 0; c < columns && !failed; ++c)
        failed = x.set_column(sheet, lxw_col_t(c), lxw_col_t(c), table.columns[c].width, nullptr);
    x.freeze_panes(sheet, 1, 0);
    for (int c = 0; c < columns && !failed; ++c)
        failed = x.write_string(
            sheet, 0, lxw_col_t(c), cellText(table.columns[c].title).constData(), bold);
    if (failed) {
        *error = libraryError(x, failed);
        return nullptr;
    }
    return sheet;
}

// Writes the workbook to file, a path the library can open on every platform.
bool writeWorkbook(const XlsxWriterLibrary &x, const QByteArray &file, const QByteArray &tmpdir,
    const XlsxTable &table, QString *error)
{
    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written instead of staying in memory; they are
    // written in order, as that mode needs, one sheet after the other.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *workbook = x.new_opt(file.constData(), &options);
    if (!workbook) {
        *error = Tr::tr("cannot create the workbook");
        return false;
    }
    lxw_format *bold = x.add_format(workbook);
    if (!bold) {
        *error = Tr::tr("cannot create the worksheet");
        x.close(workbook);
        return false;
    }
    x.set_bold(bold);
    const qsizetype perSheet = std::max<qsizetype>(1, table.rowsPerSheet);
    const auto columns = int(table.columns.size());
    lxw_worksheet *sheet = addSheet(x, workbook, bold, table, 1, error);
    lxw_error failed = LXW_NO_ERROR;
    for (qsizetype r = 0; r < table.rowCount && sheet && !failed; ++r) {
        if (r > 0 && r % perSheet == 0) {
            sheet = addSheet(x, workbook, bold, table, r / perSheet + 1, error);
            if (!sheet)
                break;
        }
        const auto at = lxw_row_t(r % perSheet + 1);
        for (int c = 0; c < columns && !failed; ++c) {
            const XlsxCell cell = table.cell(r, c);
            if (cell.number)
                failed = x.write_number(sheet, at, lxw_col_t(c), *cell.number, nullptr);
            else if (!cell.text.isEmpty())
                failed = x.write_string(
                    sheet, at, lxw_col_t(c), cellText(cell.text).constData(), nullptr);
        }
    }
    const lxw_error closed = x.close(workbook);
    if (!sheet)
        return false;
    if (failed || closed) {
        *error = libraryError(x, failed ? failed : closed);
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> xlsxWorkbook(const XlsxTable &table, QString *error)
{
    // The library writes to a fresh folder of its own, whatever characters the final name holds.
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = Tr::tr("cannot make a temporary folder: %1").arg(work.errorString());
        return std::nullopt;
    }
    const XlsxWriterLibrary *library = xlsxWriterLibrary();
    if (!library) {
        *error = Tr::tr("libxlsxwriter cannot be loaded");
        return std::nullopt;
    }
    const QString built = work.filePath(QStringLiteral("table.xlsx"));
    if (!writeWorkbook(*library, libraryPath(built), libraryPath(work.path()), table, error))
        return std::nullopt;
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return std::nullopt;
    }
    QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) {
        *error = in.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool writeXlsxFile(const QString &path, const XlsxTable &table, QString *error)
{
    const std::optional<QByteArray> bytes = xlsxWorkbook(table, error);
    if (!bytes)
        return false;
    // The finished workbook replaces the file at path in one step.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace queyu
