#pragma once

#include "LinkOpener.h"
#include "RootNumbers.h"
#include "RootWords.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace queyu {

class ChartWidget;
class DataChooser;
class RootWordModel;
class TitleBuilderPanel;

// The root words (词根) of the shown run: their table, sorted by a click on a column, its
// export to CSV and Excel, the buttons that open the user's dictionary and stop list for
// editing, and beside the table a bar chart of the 20 hottest roots over the title builder.
// A click on a root (or its bar) chooses it (rootChosen()), which filters the keywords; a
// double-click puts it in the title. The table's context menu puts the root clicked in the
// title or takes it out; the title's own list takes out its words too (移除). Of a run of
// several names the roots are one name's (a choice 名称, nameChosen()), or the whole run's; a
// choice 类型 shows the roots of one kind; 数据 (DataChooser) adds the seller's numbers.
class RootsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RootsPanel(QWidget *parent = nullptr);

    // The root words of the run shown, counted again; numbers, when given, are the seller's
    // numbers of table's root words, in extra columns that the exports carry too.
    void setTable(RootWordTable table, RootNumbers numbers = {});
    // The root words of run runId (0: none), with that run's own title (TitleBuilderPanel).
    void setRun(qint64 runId, RootWordTable table);
    // The run's names, the first chosen; the choice is hidden for a run of one name.
    void setNames(const QStringList &names);
    // The name chosen; empty for the whole run.
    QString chosenName() const;
    const RootWordTable &rootWords() const;
    // Files are named after name (the run's first name).
    void setExportName(const QString &name) { m_exportName = name; }
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

    // Write the root words (every one, hottest first) to path; say how it went (said()).
    bool exportCsv(const QString &path);
    bool exportXlsx(const QString &path);

    QTableView *table() const { return m_table; }
    QSplitter *splitter() const { return m_splitter; }
    // 编辑词表, a menu of the two word lists the roots are cut with.
    QPushButton *wordListsButton() const { return m_wordListsButton; }
    QAction *dictionaryAction() const { return m_dictionaryAction; }
    QAction *stopWordsAction() const { return m_stopWordsAction; }
    QPushButton *csvButton() const { return m_csvButton; }
    QPushButton *xlsxButton() const { return m_xlsxButton; }
    ChartWidget *chart() const { return m_chart; }
    QComboBox *nameChoice() const { return m_nameChoice; }
    QComboBox *kindChoice() const { return m_kindChoice; }
    TitleBuilderPanel *titlePanel() const { return m_titlePanel; }
    DataChooser *dataChooser() const { return m_dataChooser; }
    // 加入标题 and 从标题中去掉 in the table's context menu, for the current root.
    QAction *addToTitleAction() const { return m_addToTitle; }
    QAction *removeFromTitleAction() const { return m_removeFromTitle; }

signals:
    // A root word was clicked.
    void rootChosen(const QString &word);
    void editDictionary();
    // Another name (empty: the whole run) was chosen: the roots are to be counted again.
    void nameChosen(const QString &name);
    void editStopWords();
    void said(const QString &text);

private:
    QString exportTo(const QString &path, bool xlsx);
    void showChart();
    // The root of the table's current row; empty when none.
    QString currentRoot() const;
    void updateTitleActions();

    RootWordModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QString m_exportName;
    LinkOpener m_openLink = openWithDesktop;
    QTableView *m_table = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_countLabel = nullptr;
    QComboBox *m_nameChoice = nullptr;
    QComboBox *m_kindChoice = nullptr;
    QPushButton *m_wordListsButton = nullptr;
    QAction *m_dictionaryAction = nullptr;
    QAction *m_stopWordsAction = nullptr;
    QPushButton *m_csvButton = nullptr;
    QPushButton *m_xlsxButton = nullptr;
    ChartWidget *m_chart = nullptr;
    TitleBuilderPanel *m_titlePanel = nullptr;
    DataChooser *m_dataChooser = nullptr;
    QAction *m_addToTitle = nullptr;
    QAction *m_removeFromTitle = nullptr;
};

} // namespace queyu
