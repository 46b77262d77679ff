#include "WorkbenchTasks.h"

namespace queyu {

WorkbenchTasks::WorkbenchTasks()
    : m_worker(new QObject) // owned by the thread from here on: deleted when it finishes
{
    m_thread.setObjectName(QStringLiteral("workbench"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

WorkbenchTasks::~WorkbenchTasks()
{
    m_thread.quit();
    m_thread.wait();
}

} // namespace queyu
