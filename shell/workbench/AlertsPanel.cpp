/*
 * Polls the alerts kept in the history file, lists them and announces those that came since the
 * previous reading. Each reading opens the outbox anew in refresh(), which has fill() rebuild the
 * table and, while the panel is visible, markSeen() write back what was seen. The bold font of the
 * first column links the two: fill() sets it on unseen alerts, and markSeen() picks its rows by
 * it.
 */
#include "AlertsPanel.h"

#include "AlertOutbox.h"
#include "ProgramIcon.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace queyu {

namespace {

QString deliveryText(const KeptAlert &alert)
{
    if (alert.state.isEmpty())
        return QStringLiteral("仅在窗口中");
    if (alert.state == QLatin1String("delivered"))
        return QStringLiteral("已送达");
    // Any state not tested for here or above reads as waiting.
    if (alert.state == QLatin1String("failing"))
        return QStringLiteral("发送失败（%1 次），稍后重试：%2")
            .arg(alert.attempts)
            .arg(alert.answer);
    return QStringLiteral("等待发送");
}

} // namespace

AlertsPanel::AlertsPanel(const QString &historyPath, QWidget *parent)
    : QWidget(parent)
    , m_historyPath(historyPath)
{
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("alertsTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("监控"),
        QStringLiteral("提醒"), QStringLiteral("发送")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);

    // Without a system tray m_tray stays null, and refresh() then only emits the signal.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(programIcon(), this);
        m_tray->setToolTip(QStringLiteral("雀羽星盘"));
    }
    // The watches run from the system's scheduler too: their alerts show within a minute.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(std::chrono::seconds(30));
    connect(m_refresh, &QTimer::timeout, this, &AlertsPanel::refresh);
    m_refresh->start();
    // The first reading runs at once instead of after 30 seconds, and sets the mark that later
    // ones are compared with.
    refresh();
}

void AlertsPanel::refresh()
{
    if (!QFileInfo(m_historyPath).isFile() || QFileInfo(m_historyPath).size() == 0) {
        m_status->setText(QStringLiteral("还没有提醒。"));
        return;
    }
    QString error;
    const std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_historyPath, &error);
    const QList<KeptAlert> alerts = outbox ? outbox->list() : QList<KeptAlert>();
    // list() can fail after a good open, so its error is looked at too. On failure the table and
    // m_newest stay as they were, and the next timeout tries again.
    if (!outbox || !outbox->lastError().isEmpty()) {
        m_status->setText(
            QStringLiteral("无法读取提醒：%1").arg(outbox ? outbox->lastError() : error));
        return;
    }
    fill(alerts);
    // Relies on list() giving the newest first. An empty history gives 0, so that the first alert
    // to arrive afterwards still counts as new.
    const qint64 newest = alerts.isEmpty() ? 0 : alerts.constFirst().id;
    // With m_newest at 7 and ids 9, 8, 7 read, the titles of 9 and 8 are told. At -1, before the
    // first reading, nothing is.
    if (m_newest >= 0 && newest > m_newest) {
        QStringList titles;
        for (const KeptAlert &alert : alerts)
            if (alert.id > m_newest)
                titles.append(alert.message.title);
        emit newAlerts(titles);
        if (m_tray) {
            m_tray->show();
            m_tray->showMessage(QStringLiteral("雀羽星盘 提醒"), titles.join(u'\n'));
        }
    }
    m_newest = newest;
    // A visible panel gets no further show event, so its new rows are marked here.
    if (isVisible())
        markSeen();
}

void AlertsPanel::fill(const QList<KeptAlert> &alerts)
{
    m_table->setRowCount(int(alerts.size()));
    int unseen = 0;
    for (int row = 0; row < alerts.size(); ++row) {
        const KeptAlert &alert = alerts[row];
        const QStringList cells{
            alert.raised.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            alert.watchName, alert.message.title + u'\n' + alert.message.text, deliveryText(alert)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setData(Qt::UserRole, alert.id);
            QFont font = item->font();
            font.setBold(!alert.seen);
            item->setFont(font);
            m_table->setItem(row, column, item);
        }
        if (!alert.seen)
            ++unseen;
    }
    m_table->resizeRowsToContents();
    m_status->setText(alerts.isEmpty()
            ? QStringLiteral("还没有提醒。")
            : QStringLiteral("%1 条提醒，%2 条未读。").arg(alerts.size()).arg(unseen));
    if (unseen != m_unseen) {
        // Stored before the signal, so a slot that calls unseen() gets the new number.
        m_unseen = unseen;
        emit unseenChanged(unseen);
    }
}

void AlertsPanel::markSeen()
{
    if (m_unseen == 0)
        return;
    QString error;
    const std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_historyPath, &error);
    if (!outbox)
        return;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *item = m_table->item(row, 0);
        // Only rows in the table are marked; an alert raised since it was filled stays unseen.
        if (item && item->font().bold())
            outbox->markSeen(item->data(Qt::UserRole).toLongLong());
    }
    // Fills again to take the bold off and update the unseen count. m_newest is left alone, so an
    // alert first read here is still announced by the next refresh().
    fill(outbox->list());
}

void AlertsPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    markSeen();
}

} // namespace queyu
