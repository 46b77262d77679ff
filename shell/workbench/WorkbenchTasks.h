#pragma once

#include <QObject>
#include <QThread>
#include <memory>
#include <utility>

namespace queyu {

// One thread of the workbench's own for the work that would hold up the window: reading the
// history and analysing a run. Tasks run one after the other, in the order posted; each
// result comes back to the window's thread through its event loop. Stops when destroyed,
// after the task under way: results not yet delivered are dropped with their receiver.
class WorkbenchTasks
{
public:
    WorkbenchTasks();
    ~WorkbenchTasks();
    WorkbenchTasks(const WorkbenchTasks &) = delete;
    WorkbenchTasks &operator=(const WorkbenchTasks &) = delete;

    // Runs work() on the thread, then done(result) on receiver's thread, unless receiver is gone
    // by then. work must not touch receiver.
    template<typename Work, typename Done> void post(QObject *receiver, Work work, Done done)
    {
        using Result = decltype(work());
        auto shared = std::make_shared<std::pair<Work, Done>>(std::move(work), std::move(done));
        QMetaObject::invokeMethod(
            m_worker.get(),
            [receiver, shared] {
                auto result = std::make_shared<Result>(shared->first());
                QMetaObject::invokeMethod(
                    receiver, [shared, result] { shared->second(std::move(*result)); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_worker; // lives on m_thread; deleted once it has finished
};

} // namespace queyu
