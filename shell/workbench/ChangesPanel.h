#pragma once

#include "HistoryDiff.h"
#include "HistoryReader.h"
#include "HistoryRun.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QSplitter;
class QTableView;

namespace queyu {

class ChangeModel;
class ChartWidget;

// What changed from an earlier run of the same names to the shown run: the earlier run to
// compare with (a list, the history's choice first), 最小变化 (count changes smaller than this
// many percent are left out, as diff's --min-change does), the changes as a table, and for the
// keyword clicked its place and count across every run that listed it.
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
    // Shows where keyword stood in each run that listed it.
    void setSightings(const QString &keyword, const QList<KeywordSighting> &sightings);
    // Says why there is nothing to compare, or what went wrong.
    void setMessage(const QString &text);

    QComboBox *olderBox() const { return m_olderBox; }
    QSpinBox *minChangeBox() const { return m_minChangeBox; }
    QTableView *table() const { return m_table; }
    QLabel *summaryLabel() const { return m_summary; }
    QSplitter *splitter() const { return m_splitter; }
    // The keyword's place (first place on top) and count over the runs.
    ChartWidget *chart() const { return m_chart; }

signals:
    // The comparison asked for changed: another earlier run or another 最小变化.
    void comparisonChanged();
    void keywordChosen(const QString &keyword);

private:
    ChangeModel *m_model;
    QComboBox *m_olderBox = nullptr;
    QSpinBox *m_minChangeBox = nullptr;
    QLabel *m_summary = nullptr;
    QTableView *m_table = nullptr;
    QSplitter *m_splitter = nullptr;
    ChartWidget *m_chart = nullptr;
};

} // namespace queyu
