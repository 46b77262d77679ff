#pragma once

#include "HistoryDiff.h"
#include "HistoryReader.h"
#include "HistoryRun.h"
#include "LinkOpener.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QAction;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QSplitter;
class QTableView;

namespace queyu {

class ChangeModel;
class ChartWidget;

// What changed from an earlier run of the same names to the shown run: the earlier run to
// compare with (a list, the history's choice first), 最小变化 (count changes smaller than this
// many percent are left out, as diff's --min-change does), the changes as a table by name (the
// default) or by query, sorted by a click on a column, of one kind or all, exported to CSV or
// Excel as shown; and for the keyword clicked its place and count across the runs that listed
// it, as its row counts them (its best place over the name's queries, or its place in the
// row's query).
class ChangesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChangesPanel(QWidget *parent = nullptr);

    // The earlier runs to choose from, newest first, with chosen (an id among them) chosen; none
    // when there is no earlier run.
    void setEarlierRuns(const QList<RunInfo> &runs, qint64 chosen);
    qint64 olderRun() const;
    int minChangePercent() const;
    void setDiff(const HistoryDiff &diff);
    // Shows where keyword stood in each run that listed it within scope.
    void setSightings(const QString &keyword, const SightingScope &scope,
        const QList<KeywordSighting> &sightings);
    // Says why there is nothing to compare, or what went wrong.
    void setMessage(const QString &text);
    // Files are named after name (the run's first name).
    void setExportName(const QString &name) { m_exportName = name; }
    void setLinkOpener(LinkOpener opener) { m_openLink = std::move(opener); }

    // Write the changes shown (of the chosen kind, in the table's order) to path; say how it
    // went (said()).
    bool exportCsv(const QString &path);
    bool exportXlsx(const QString &path);

    QComboBox *olderBox() const { return m_olderBox; }
    QSpinBox *minChangeBox() const { return m_minChangeBox; }
    // 按名称 or 按查询.
    QComboBox *viewBox() const { return m_viewBox; }
    // 全部, 新, 掉出, 排名变化, 次数变化.
    QComboBox *kindBox() const { return m_kindBox; }
    // 导出, a menu of 导出 CSV and 导出 Excel.
    QPushButton *exportButton() const { return m_exportButton; }
    QAction *csvAction() const { return m_csvAction; }
    QAction *xlsxAction() const { return m_xlsxAction; }
    QTableView *table() const { return m_table; }
    QLabel *summaryLabel() const { return m_summary; }
    QSplitter *splitter() const { return m_splitter; }
    // The keyword's place (first place on top) and count over the runs.
    ChartWidget *chart() const { return m_chart; }

signals:
    // The comparison asked for changed: another earlier run or another 最小变化.
    void comparisonChanged();
    // A keyword of the table was clicked: its places are wanted within scope.
    void keywordChosen(const QString &keyword, const SightingScope &scope);
    void said(const QString &text);

private:
    QString exportTo(const QString &path, bool xlsx);
    void showSummary();

    ChangeModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QString m_exportName;
    LinkOpener m_openLink = openWithDesktop;
    QString m_message; // in place of the summary, when set
    QComboBox *m_olderBox = nullptr;
    QSpinBox *m_minChangeBox = nullptr;
    QComboBox *m_viewBox = nullptr;
    QComboBox *m_kindBox = nullptr;
    QPushButton *m_exportButton = nullptr;
    QAction *m_csvAction = nullptr;
    QAction *m_xlsxAction = nullptr;
    QLabel *m_summary = nullptr;
    QTableView *m_table = nullptr;
    QSplitter *m_splitter = nullptr;
    ChartWidget *m_chart = nullptr;
};

} // namespace queyu
