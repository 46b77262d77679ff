#pragma once

#include "HistoryReader.h"
#include "KeywordRadar.h"
#include "RunContents.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace queyu {

class RadarModel;
class WorkbenchTasks;

// What the radar reads on the workbench's thread: the radar of names over their last runs
// runs made with the same options, or why there is none (in Chinese).
struct RadarReading
{
    Radar radar;
    QString message; // empty when the radar was computed
};

// Reads the runs from the history at historyPath (opened to read only) and computes the radar,
// the root words cut with lists. Slow for large runs: meant for a thread other than the window's.
RadarReading readRadar(const QString &historyPath, const QStringList &names, int runs,
    double minChangePercent, const AnalysisWordLists &lists);

// 雷达: for the names chosen (the shown run's), what is new, rising, falling and gone over their
// last runs made with the same options, and the root words gaining and losing heat, as the
// command line's radar lists them: one table, of one class or all, each row with a small line of
// its place or heat over the runs. The runs compared (比较次数) and 最小变化 can be changed. A
// click on a keyword asks for its chart (keywordChosen()), on a root word for its keywords
// (rootChosen()).
//
// The history is read on a thread of the panel's own, and only while the panel is shown: a
// change of names while it is hidden is read when it shows.
class RadarPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RadarPanel(const QString &historyPath, QWidget *parent = nullptr);
    ~RadarPanel() override;

    // The names whose runs to compare; read now when the panel is shown, else once it is (the
    // same names again are read again: a run may have been added).
    void setNames(const QStringList &names);
    QStringList names() const { return m_names; }
    // Reads the radar again (after a run was added or deleted).
    void refresh();

    RadarModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QSpinBox *runsBox() const { return m_runsBox; }
    QSpinBox *minChangeBox() const { return m_minChangeBox; }
    // 全部, 新词, 上升, 下降, 消失, 升温词根, 降温词根.
    QComboBox *classBox() const { return m_classBox; }
    QLabel *summaryLabel() const { return m_summary; }

signals:
    // The table shows a radar, or the summary why there is none.
    void radarShown();
    // A keyword was clicked: its chart is wanted, within its name's answers.
    void keywordChosen(const QString &keyword, const SightingScope &scope);
    // A root word was clicked.
    void rootChosen(const QString &word);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showReading(RadarReading reading);

    QString m_historyPath;
    std::unique_ptr<WorkbenchTasks> m_tasks;
    QStringList m_names;
    bool m_stale = false; // the names or settings changed since the last read
    quint64 m_reads = 0;  // reads asked for; an answer to an older one is dropped

    RadarModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_table = nullptr;
    QSpinBox *m_runsBox = nullptr;
    QSpinBox *m_minChangeBox = nullptr;
    QComboBox *m_classBox = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace queyu
