#include "FileDialogRows.h"
#include "KeywordTable.h"
#include "KeywordTableExport.h"
#include "MinedKeywordModel.h"
#include "QtChineseTranslation.h"
#include "ScratchSettings.h"
#include "WindowSettings.h"
#include "XlsxCells.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;
using queyu::KeywordTable;
using queyu::MinedKeyword;
using queyu::MinedKeywordList;

namespace {

// Chosen for the filters: the third row contains a word from the shipped banned list, the fourth
// has full-width letters, and the last was found one level deeper, from 枸杞茶.
const MinedKeywordList kRows{
    {u"枸杞"_s, u"枸杞"_s, 0, 1, u"枸杞茶"_s, u"120"_s},
    {u"枸杞"_s, u"枸杞"_s, 0, 2, u"宁夏枸杞 特级"_s, u"98"_s},
    {u"枸杞"_s, u"枸杞"_s, 0, 3, u"最好的枸杞"_s, u"40"_s},
    {u"枸杞"_s, u"枸杞"_s, 0, 4, u"黑枸杞 ＸＬ"_s, u"7"_s},
    {u"枸杞"_s, u"枸杞茶"_s, 1, 1, u"枸杞茶包"_s, u"2"_s},
};

// Returns the keywords of the rows that pass the current filter, in the order shownRows() gives
// them.
QStringList shownKeywords(const KeywordTable &table)
{
    QStringList keywords;
    for (const MinedKeyword &row : table.shownRows())
        keywords << row.keyword;
    return keywords;
}

// A table holding kRows, the second and the last marked as new.
struct FilledTable
{
    // The flags run parallel to kRows, one per row, so a row added there needs a flag here. The
    // body runs after the members are built, so the table already exists although it is declared
    // below.
    FilledTable() { table.model()->appendRows(kRows, {false, true, false, false, true}); }
    KeywordTable table;
};

} // namespace

// The keyword table with its filter, copy and export, as the mining page and later windows use it.
class TestKeywordTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void filters_data();
    void filters();
    void bannedWordsComeFromTheUsersList();
    void exportsTheNewColumn();
    void exportDialog();
    void texts();

private:
    queyu::test::ScratchSettings m_settings;
};

void TestKeywordTable::initTestCase()
{
    // Stops here if the scratch folder could not be set up, before anything is written.
    QVERIFY(m_settings.isValid());
    // Moves the data, configuration and cache locations away from the user's own. The documents
    // folder is not affected by this mode.
    QStandardPaths::setTestModeEnabled(true);
    // Windows would show its own file dialog, which a test cannot fill in; Qt's own has the same
    // interface to the table.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // exportDialog() finds the close button by its Chinese text, which depends on these
    // translations.
    QVERIFY(queyu::installChineseTranslations(*qApp));
}

// Qt Test calls this before every test function and again for every data row.
void TestKeywordTable::init()
{
    m_settings.reset();
    // The banned word copy is a file of its own beside the settings. Without removing it, the list
    // edited in bannedWordsComeFromTheUsersList() would still be there for a later test that
    // expects the shipped one.
    QFile::remove(QDir(m_settings.path()).filePath(u"queyuxingpan/banned-words.txt"_s));
}

void TestKeywordTable::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideBanned");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("count");

    QTest::newRow("nothing") << QString() << false
                             << QStringList{u"枸杞茶"_s, u"宁夏枸杞 特级"_s, u"最好的枸杞"_s,
                                    u"黑枸杞 ＸＬ"_s, u"枸杞茶包"_s}
                             << u"显示 5 / 5"_s;
    // Words separated by a blank must all occur, but need not be adjacent: 宁夏枸杞 特级 contains both.
    QTest::newRow("two words") << u"枸杞 特级"_s << false << QStringList{u"宁夏枸杞 特级"_s}
                               << u"显示 1 / 5"_s;
    // A leading minus excludes. 茶 occurs in 枸杞茶 and 枸杞茶包, which leaves three of the five rows.
    QTest::newRow("minus") << u"枸杞 -茶"_s << false
                           << QStringList{u"宁夏枸杞 特级"_s, u"最好的枸杞"_s, u"黑枸杞 ＸＬ"_s}
                           << u"显示 3 / 5"_s;
    // The lower-case, half-width xl has to find the full-width capitals ＸＬ.
    QTest::newRow("full-width, any case")
        << u"xl"_s << false << QStringList{u"黑枸杞 ＸＬ"_s} << u"显示 1 / 5"_s;
    QTest::newRow("banned hidden")
        << QString() << true
        << QStringList{u"枸杞茶"_s, u"宁夏枸杞 特级"_s, u"黑枸杞 ＸＬ"_s, u"枸杞茶包"_s}
        << u"显示 4 / 5"_s;
    QTest::newRow("none left") << u"红枣"_s << true << QStringList() << u"显示 0 / 5"_s;
}

void TestKeywordTable::filters()
{
    QFETCH(QString, text);
    QFETCH(bool, hideBanned);
    QFETCH(QStringList, shown);
    QFETCH(QString, count);
    FilledTable filled;
    KeywordTable &table = filled.table;
    table.filterEdit()->setText(text);
    table.bannedBox()->setChecked(hideBanned);
    QCOMPARE(shownKeywords(table), shown);
    // The label gives the rows shown and the total, so the second number stays 5 under any filter.
    QCOMPARE(table.shownLabel()->text(), count);
    // Nothing to copy or export when nothing shows.
    QCOMPARE(table.csvButton()->isEnabled(), !shown.isEmpty());
    QCOMPARE(table.copyButton()->isEnabled(), !shown.isEmpty());
    // Sorting keeps the filter.
    table.table()->sortByColumn(1, Qt::AscendingOrder);
    // Compares just the number of rows, since sorting is free to change their order.
    QCOMPARE(table.shownRows().size(), shown.size());
}

void TestKeywordTable::bannedWordsComeFromTheUsersList()
{
    FilledTable filled;
    KeywordTable &table = filled.table;
    table.bannedBox()->setChecked(true);
    // The shipped list, copied beside the settings for the user to edit.
    const QString copy
        = QFileInfo(queyu::openWindowSettings()->fileName()).dir().filePath(u"banned-words.txt"_s);
    // Ticking the box has created the file: init() removed any earlier copy, so it cannot be a
    // leftover.
    QVERIFY(QFile::exists(copy));
    // The tooltip has to tell the user where the list to edit is.
    QVERIFY(table.bannedBox()->toolTip().contains(QDir::toNativeSeparators(copy)));
    QVERIFY(!shownKeywords(table).contains(u"最好的枸杞"_s));

    // An edit counts the next time the box is ticked; full-width words match too.
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the whole list, leaving ＸＬ as the one word that occurs in a row. The escapes are
    // its UTF-8 bytes.
    file.write("# mine\n\xEF\xBC\xB8\xEF\xBC\xAC\n"); // ＸＬ
    file.close();
    // The list is read when the box gets ticked, so it must be cleared and ticked again for the
    // edit to count. 最好的枸杞 then returns and 黑枸杞 ＸＬ disappears.
    table.bannedBox()->setChecked(false);
    table.bannedBox()->setChecked(true);
    QCOMPARE(shownKeywords(table),
        (QStringList{u"枸杞茶"_s, u"宁夏枸杞 特级"_s, u"最好的枸杞"_s, u"枸杞茶包"_s}));
}

void TestKeywordTable::exportsTheNewColumn()
{
    FilledTable filled;
    KeywordTable &table = filled.table;
    QString said;
    connect(&table, &KeywordTable::said, this, [&said](const QString &text) { said = text; });
    QTemporaryDir dir;
    // Excludes 最好的枸杞 alone, so four rows are exported. The message must say that the list was
    // filtered.
    table.filterEdit()->setText(u"枸杞 -最"_s);
    const QString csv = dir.filePath(u"a.csv"_s);
    QVERIFY(table.exportCsv(csv));
    QCOMPARE(said, u"已导出 4 行（已筛选）到 a.csv"_s);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: a UTF-8 byte order mark, CR LF line ends and a last column that is
    // either 新 or empty. The comma before an empty last field is still written.
    QCOMPARE(file.readAll(),
        "\xEF\xBB\xBF"
            + QString::fromUtf8("关键词,次数,层级,来源,新\r\n枸杞茶,120,0,枸杞,\r\n"
                                "宁夏枸杞 特级,98,0,枸杞,新\r\n黑枸杞 ＸＬ,7,0,枸杞,\r\n"
                                "枸杞茶包,2,1,枸杞茶,新\r\n")
                  .toUtf8());

    const QString xlsx = dir.filePath(u"a.xlsx"_s);
    QVERIFY(table.exportXlsx(xlsx));
    const QList<QStringList> cells = queyu::test::xlsxCells(xlsx);
    // The heading and the four rows that pass the filter.
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells[0], (QStringList{u"关键词"_s, u"次数"_s, u"层级"_s, u"来源"_s, u"新"_s}));
    QCOMPARE(cells[2], (QStringList{u"宁夏枸杞 特级"_s, u"98"_s, u"0"_s, u"枸杞"_s, u"新"_s}));
    // A row that is not new yields four cells, not five: the empty last cell does not appear.
    QCOMPARE(cells[3], (QStringList{u"黑枸杞 ＸＬ"_s, u"7"_s, u"0"_s, u"枸杞"_s}));
}

void TestKeywordTable::exportDialog()
{
    FilledTable filled;
    KeywordTable &table = filled.table;
    QStringList opened;
    table.setLinkOpener([&opened](const QString &address) {
        opened << address;
        return true;
    });
    table.setExportName(u"枸杞子/红枣"_s);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // The documents folder the first time, the name of the first item and the day.
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(table.suggestedExportPath(true),
        QDir(documents).filePath(u"枸杞子_红枣-%1.xlsx"_s.arg(today)));

    QTemporaryDir dir;
    table.xlsxButton()->click();
    auto *dialog = table.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
        u"枸杞子_红枣-%1.xlsx"_s.arg(today));
    // A name typed without an extension gets it.
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.filePath(u"关键词表"_s));
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(QFile::exists(dir.filePath(u"关键词表.xlsx"_s)));

    // The message offers the folder, opened as the links are.
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = table.findChild<QMessageBox *>()) != nullptr);
    QVERIFY2(box->text().startsWith(u"已导出 5 行到"_s), qPrintable(box->text()));
    QAbstractButton *open = nullptr;
    QStringList buttons;
    for (QAbstractButton *button : box->buttons()) {
        buttons << button->text();
        if (button->text() == u"打开文件夹")
            open = button;
    }
    QVERIFY2(open, qPrintable(buttons.join(u',')));
    QVERIFY2(buttons.contains(u"关闭"_s), qPrintable(buttons.join(u',')));
    open->click();
    QCOMPARE(opened, QStringList{QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded)});

    // The next export proposes the folder used last.
    QCOMPARE(QFileInfo(table.suggestedExportPath(false)).absolutePath(),
        QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY(table.suggestedExportPath(false).endsWith(u".csv"_s));

    // The dialog reads in Chinese: its folders are 文件夹.
    QVERIFY(QDir(dir.path()).mkdir(u"子文件夹"_s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    table.csvButton()->click();
    dialog = table.findChild<QFileDialog *>();
    QVERIFY(dialog);
    QTRY_COMPARE(queyu::test::fileDialogTypeOf(*dialog, u"子文件夹"_s), u"文件夹"_s);
    QMetaObject::invokeMethod(dialog, "reject");
}

void TestKeywordTable::texts()
{
    FilledTable filled;
    const KeywordTable &table = filled.table;
    // The list type is written out because the controls have different classes and would not
    // deduce to a common one. The object name in the message tells which control has no tooltip.
    for (QWidget *control : std::initializer_list<QWidget *>{table.filterEdit(), table.bannedBox(),
             table.shownLabel(), table.copyButton(), table.csvButton(), table.xlsxButton()})
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    QVERIFY(table.filterEdit()->toolTip().contains(u"-词"_s));
    for (int column = 0; column < table.model()->columnCount(); ++column)
        QVERIFY(!table.model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).isNull());
    // Column 1 holds the count, and its heading has to warn that this is not a search volume.
    QVERIFY(table.model()
                ->headerData(1, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .contains(u"不是搜索量"_s));
    // An empty table shows no count.
    KeywordTable empty;
    // With no rows at all the label is empty, unlike a filter that hides everything, which shows
    // 显示 0 / 5.
    QCOMPARE(empty.shownLabel()->text(), QString());
}

QTEST_MAIN(TestKeywordTable)
#include "TestKeywordTable.moc"
