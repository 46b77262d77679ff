/*
 * Opens a history file and, once its connection is closed, removes the log that reading left.
 */
#include "ImportHistory.h"

#include "HistoryCompanions.h"

namespace queyu {

ImportHistory::~ImportHistory()
{
    m_db.close();
    if (m_removeLogWhenDone)
        removeLogLeftByReading(m_path);
}

bool ImportHistory::open(const QString &path, HistoryAccess access, HistoryFileRefusal *refusal)
{
    // Asked before opening, since SQLite may create the log itself.
    const bool hadLog = historyHasLogBeside(path);
    if (!HistoryFile::open(path, access, &m_db, refusal))
        return false;
    m_path = path;
    m_removeLogWhenDone = access == HistoryAccess::Read && !hadLog;
    return true;
}

} // namespace queyu
