#pragma once

#include <QWidget>

class QLabel;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;

namespace queyu {

struct KeptAlert;

// The 提醒 tab of the workbench: every alert the watches raised, kept in the history, newest
// first, with how its delivery to the robot stands (the robot's answer when it keeps failing).
// Alerts not seen yet are in bold until the tab is shown; an alert raised while the window is
// open is also told from the system tray area, where the system has one.
class AlertsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AlertsPanel(const QString &historyPath, QWidget *parent = nullptr);

    // Reads the alerts again (a history not there yet is not made); the new ones since the last
    // reading are told (newAlerts, the tray).
    void refresh();
    // Marks every alert shown as seen.
    void markSeen();

    QTableWidget *table() const { return m_table; }
    QLabel *statusLabel() const { return m_status; }
    int unseen() const { return m_unseen; }

signals:
    // Alerts raised since the last reading: their titles. Not for those found at the first.
    void newAlerts(const QStringList &titles);
    // How many alerts are not seen yet changed.
    void unseenChanged(int unseen);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill(const QList<KeptAlert> &alerts);

    QString m_historyPath;
    QTableWidget *m_table = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_refresh = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    qint64 m_newest = -1; // the newest alert's id at the last reading; -1 before the first
    int m_unseen = 0;
};

} // namespace queyu
