#include "KeywordTableXlsx.h"

#include "KeywordTableExport.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace queyu {

namespace {

constexpr qsizetype kMaxCellText = 32767;

// Text as a cell holds it, in UTF-8.
QByteArray cellText(const QString &value)
{
    QString text = value.left(kMaxCellText);
    if (text.size() == kMaxCellText && text.back().isHighSurrogate())
        text.chop(1);
    for (QChar &c : text) {
        // XML 1.0 has no place for the other C0 controls.
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    }
    return text.toUtf8();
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

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Writes the workbook to file, a path the library can open on every platform.
bool writeWorkbook(
    const QByteArray &file, const QByteArray &tmpdir, const MinedKeywordList &rows, QString *error)
{
    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written instead of staying in memory; they are
    // written in order, as that mode needs.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("cannot create the workbook");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "关键词");
    lxw_format *bold = workbook_add_format(workbook);
    lxw_error failed = LXW_NO_ERROR;
    if (!sheet || !bold) {
        *error = QStringLiteral("cannot create the worksheet");
        workbook_close(workbook);
        return false;
    }
    format_set_bold(bold);
    const double widths[kKeywordTableColumns] = {36, 10, 6, 28};
    for (int c = 0; c < kKeywordTableColumns && !failed; ++c)
        failed = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    worksheet_freeze_panes(sheet, 1, 0);

    const QStringList header = keywordTableHeader();
    for (int c = 0; c < kKeywordTableColumns && !failed; ++c)
        failed
            = worksheet_write_string(sheet, 0, lxw_col_t(c), cellText(header[c]).constData(), bold);
    for (qsizetype r = 0; r < rows.size() && !failed; ++r) {
        const MinedKeyword &row = rows[r];
        const auto at = lxw_row_t(r + 1);
        const auto text = [&](KeywordTableColumn column) {
            return worksheet_write_string(sheet, at, lxw_col_t(column),
                cellText(keywordTableText(row, column)).constData(), nullptr);
        };
        failed = text(KeywordTableColumn::Keyword);
        if (!failed) {
            if (const std::optional<qint64> count = keywordCountNumber(row.count))
                failed = worksheet_write_number(
                    sheet, at, lxw_col_t(KeywordTableColumn::Count), double(*count), nullptr);
            else if (!row.count.isEmpty())
                failed = text(KeywordTableColumn::Count);
        }
        if (!failed)
            failed = worksheet_write_number(
                sheet, at, lxw_col_t(KeywordTableColumn::Level), row.level, nullptr);
        if (!failed)
            failed = text(KeywordTableColumn::Query);
    }
    const lxw_error closed = workbook_close(workbook);
    if (failed || closed) {
        *error = libraryError(failed ? failed : closed);
        return false;
    }
    return true;
}

} // namespace

bool writeKeywordTableXlsx(const QString &path, const MinedKeywordList &rows, QString *error)
{
    // The library writes to a fresh folder of its own; the finished workbook then replaces the
    // file at path in one step, whatever characters its name holds.
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(work.errorString());
        return false;
    }
    const QString built = work.filePath(QStringLiteral("keywords.xlsx"));
    if (!writeWorkbook(libraryPath(built), libraryPath(work.path()), rows, error))
        return false;

    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            *error = in.error() != QFile::NoError ? in.errorString() : out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace queyu
