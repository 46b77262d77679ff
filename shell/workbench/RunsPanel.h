#pragma once

#include "HistoryRun.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace queyu {

class RunListModel;

// The history's runs, newest first, filtered by name; choosing one shows it (runChosen()).
// 删除 and 继续 (for an interrupted mining run) act on the chosen run.
class RunsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RunsPanel(QWidget *parent = nullptr);

    // Lists runs, keeping the chosen run chosen when it is still there, and the list's place.
    void setRuns(const QList<RunInfo> &runs);
    const QList<RunInfo> &runs() const;
    // Chooses run runId in the list (without emitting runChosen()); false when it is not shown.
    bool selectRun(qint64 runId);
    std::optional<RunInfo> chosenRun() const;

    QLineEdit *filterEdit() const { return m_filterEdit; }
    QTableView *table() const { return m_table; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *resumeButton() const { return m_resumeButton; }
    QLabel *countLabel() const { return m_countLabel; }

    // Wide enough for every column, the names a few names wide.
    QSize sizeHint() const override;

signals:
    void runChosen(qint64 runId);
    void deleteRequested(qint64 runId);
    // 继续 an interrupted mining run.
    void resumeRequested(qint64 runId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateControls();
    // The names take the width the other columns leave, or a few names' when that is less.
    void fitNamesColumn();
    // The columns' width but the names'.
    int otherColumnsWidth() const;
    // The least the names column takes.
    int leastNamesWidth() const;

    RunListModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLineEdit *m_filterEdit = nullptr;
    QLabel *m_countLabel = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_resumeButton = nullptr;
    bool m_selecting = false;
};

} // namespace queyu
