// Loaded into a Qt program with LD_PRELOAD, it notes when the program's first window has been
// shown and painted, and the program's peak memory by then, writes both to the file named by
// QUEYU_FIRST_FRAME_REPORT and ends the program at once. QUEYU_START_NS holds the moment the
// program was started, on the monotonic clock in nanoseconds, so the time covers everything from
// the process's start. The program itself is not changed, so the window and the floor are
// measured the same way.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdlib>

namespace {

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void reportAndEnd()
{
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    const qint64 start = qEnvironmentVariable("QUEYU_START_NS").toLongLong();
    QFile report(qEnvironmentVariable("QUEYU_FIRST_FRAME_REPORT"));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        report.write("first_frame_ns " + QByteArray::number(now - start) + "\npeak_rss_kib "
            + QByteArray::number(peakResidentKiB()) + "\n");
        report.close();
    }
    // For a closer look: a copy of the memory map at the first frame, to compare by mapping.
    const QString smapsCopy = qEnvironmentVariable("QUEYU_FIRST_FRAME_SMAPS");
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QFile copy(smapsCopy);
    if (!smapsCopy.isEmpty() && smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(smaps.readAll());
    std::_Exit(0);
}

// Waits for the first expose of a top-level window; the window paints while that event is
// delivered, so the frame is out when the queued call that follows runs.
class FirstFrameFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && !window->parent()) {
                m_seen = true;
                QTimer::singleShot(0, this, &reportAndEnd);
            }
        }
        return false;
    }

private:
    bool m_seen = false;
};

void installFirstFrameFilter()
{
    if (qEnvironmentVariableIsEmpty("QUEYU_FIRST_FRAME_REPORT"))
        return;
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrameFilter(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameFilter)
