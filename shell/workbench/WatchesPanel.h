#pragma once

#include "MiningPage.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace queyu {

struct AlertRules;
class HistoryStore;
class WatchRunQueue;
class WatchStore;

// The 监控 tab of the workbench: the watches kept in the history, each with its schedule, next
// and last run and how that ended; 添加, 编辑, 暂停/恢复, 删除 and 立即运行. While it lives, the
// due watches run in the background (WatchRunQueue) and the window stays usable.
class WatchesPanel : public QWidget
{
    Q_OBJECT
public:
    // Over the history at historyPath, opened to write; a history that is not there yet is made
    // only when a watch is added, and one that cannot be written shows why, and no watch runs.
    explicit WatchesPanel(const QString &historyPath, QWidget *parent = nullptr);
    ~WatchesPanel() override;

    // Makes the source the watches' runs ask (tests); by default the service over HTTP.
    void setQuerySourceFactory(MiningPage::QuerySourceFactory factory);
    // Starts the background checks of due watches.
    void startChecks();
    // Reads the watches again.
    void refresh();

    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *runButton() const { return m_run; }
    QLabel *statusLabel() const { return m_status; }
    WatchRunQueue *queue() const { return m_queue.get(); }
    WatchStore *store() const { return m_store.get(); }

signals:
    // A watch's run ended.
    void watchRan(const QString &name);

private:
    // Opens the history's watches; a missing or empty history only when create.
    bool openStores(bool create);
    void makeQueue();
    QString selectedName() const;
    void updateButtons();
    void addWatch();
    void editWatch();
    void togglePause();
    void removeWatch();
    void runWatch();
    void keepAlertRules(qint64 watchId, const AlertRules &rules);

    QString m_historyPath;
    MiningPage::QuerySourceFactory m_makeSource;
    bool m_checks = false; // startChecks() was called
    std::unique_ptr<WatchStore> m_store;
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<WatchRunQueue> m_queue;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_run = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_refresh = nullptr;
};

} // namespace queyu
