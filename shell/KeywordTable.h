#pragma once

#include "LinkOpener.h"
#include "MinedKeyword.h"
#include "WordList.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace queyu {

class KeywordFilterModel;
class MinedKeywordModel;

// The keywords of a mining run as a seller works with them: the table (sorted by a click on a
// column), its filter (several words, "-词", 隐藏违禁词, "显示 53 / 447"), copying the selected
// rows, and exporting what the table shows to CSV or Excel. One widget, laid out to fill the
// room it is given, for every window that lists mined keywords. The rows come from model(),
// which its owner fills.
class KeywordTable : public QWidget
{
    Q_OBJECT
public:
    explicit KeywordTable(QWidget *parent = nullptr);

    MinedKeywordModel *model() const { return m_model; }

    // The name exported files are named after (the first item name), with the date:
    // "枸杞子-20261214.xlsx"; "关键词" when empty.
    void setExportName(const QString &name);
    // Opens the folder of an export when the user asks to; the desktop's by default.
    void setLinkOpener(LinkOpener opener);

    // Shows the model's analysis columns: 分词 after 关键词, 热度, 出现, 最佳排名 between 次数 and
    // 层级.
    void showAnalysisColumns();

    // The rows the table shows, in its order, and their 新 marks.
    MinedKeywordList shownRows() const;
    QList<bool> shownMarks() const;

    // Write the rows the table shows (filtered and sorted), with the 新 column, to path as CSV
    // (UTF-8 with a byte-order mark) or as an Excel workbook, and say how it went (said()).
    bool exportCsv(const QString &path);
    bool exportXlsx(const QString &path);
    // 导出 CSV / 导出 Excel: asks where, in the documents folder the first time, then in the
    // folder used last, under the suggested name; adds the extension when none was typed;
    // exports; then offers to open the folder. Returns at once: the dialogs are window-modal.
    void chooseExport(bool xlsx);
    // Where chooseExport() proposes to save.
    QString suggestedExportPath(bool xlsx) const;
    // Copies the selected rows, as the table shows them, to the clipboard as tab-separated text.
    void copySelection();

    QLabel *filterLabel() const { return m_filterLabel; }
    QLineEdit *filterEdit() const { return m_filterEdit; }
    QCheckBox *bannedBox() const { return m_bannedBox; }
    QLabel *shownLabel() const { return m_shownLabel; }
    QPushButton *copyButton() const { return m_copyButton; }
    QPushButton *csvButton() const { return m_csvButton; }
    QPushButton *xlsxButton() const { return m_xlsxButton; }
    QTableView *table() const { return m_table; }

signals:
    // A keyword was double-clicked (but on its 分词).
    void keywordChosen(const QString &keyword);
    // A keyword's 分词 was double-clicked.
    void cutChosen(const QString &keyword);
    // What a copy or an export did, or why it failed, in a sentence for the user.
    void said(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void loadBannedWords();
    void updateFilter();
    void updateControls();
    // Exports; "已导出 N 行", with "（已筛选）" when rows were filtered out, or empty on failure.
    QString exportTo(const QString &path, bool xlsx);

    MinedKeywordModel *m_model = nullptr;
    KeywordFilterModel *m_proxy = nullptr;
    LinkOpener m_openLink = openWithDesktop;
    QString m_exportName;
    WordList m_banned; // the user's banned words while 隐藏违禁词 is ticked

    QLabel *m_filterLabel = nullptr;
    QLineEdit *m_filterEdit = nullptr;
    QCheckBox *m_bannedBox = nullptr;
    QLabel *m_shownLabel = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_csvButton = nullptr;
    QPushButton *m_xlsxButton = nullptr;
    QTableView *m_table = nullptr;
};

} // namespace queyu
