#include "WorkbenchTasks.h"

namespace queyu {

WorkbenchTasks::WorkbenchTasks()
    : m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("workbench"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

WorkbenchTasks::~WorkbenchTasks()
{
    m_thread.quit();
    m_thread.wait();
    // Its thread is gone: the tasks still waiting go with it.
    m_worker.reset();
}

} // namespace queyu
