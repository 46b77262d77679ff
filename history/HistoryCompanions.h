#pragma once

#include <QString>
#include <QStringList>

namespace queyu {

// The files kept beside a history file: SQLite's journal (-journal), log (-wal) and shared
// memory (-shm), and the run locks' file (-lock, see RunLock).

// The companions of the history at path, whether they exist or not.
QStringList historyCompanions(const QString &path);

// Whether SQLite's log or shared memory is beside the file at path: a connection that writes
// keeps them there while it is open.
bool historyHasLogBeside(const QString &path);

// Removes the log and the shared memory that a reader made beside the file at path, once its
// connection is closed, unless another connection still uses them: a connection that could write
// is opened and closed, and SQLite, finding it the last one, removes them as it does for a
// writer. The file itself is left as it is. Does nothing where the file cannot be written (a
// reader does not make them then, HistoryFile::open) or a companion is not a regular file.
void removeLogLeftByReading(const QString &path);

} // namespace queyu
