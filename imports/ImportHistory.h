#pragma once

#include "HistoryFile.h"
#include "SqliteDatabase.h"

#include <QString>

namespace queyu {

// The history file that ImportStore works on, opened by HistoryFile. Opened to read, it tidies up
// as a HistoryReader does: the log and shared memory SQLite made beside the file for the reading
// go when this goes (removeLogLeftByReading()); those that were there before stay.
class ImportHistory
{
public:
    ImportHistory() = default;
    ~ImportHistory();
    ImportHistory(const ImportHistory &) = delete;
    ImportHistory &operator=(const ImportHistory &) = delete;

    // HistoryFile::open() of path; false with *refusal when it refuses.
    bool open(const QString &path, HistoryAccess access, HistoryFileRefusal *refusal);
    SqliteDatabase &db() { return m_db; }

private:
    QString m_path;
    SqliteDatabase m_db;
    bool m_removeLogWhenDone = false;
};

} // namespace queyu
