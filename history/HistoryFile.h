#pragma once

#include "SqliteDatabase.h"

#include <QString>

namespace queyu {

// How a history file is opened: to read only (history, diff), or to record runs too.
enum class HistoryAccess { Read, Write };

// Why openHistoryFile() did not open a file.
struct HistoryFileRefusal
{
    // There is no history to read: the file is missing or empty (Read only). Not an error for a
    // reader; message says so all the same.
    bool noHistory = false;
    QString message; // one line naming the file
};

// Opening, checking and bringing up to date the keyword history's SQLite file; the reader
// (HistoryReader) and the writer (HistoryWriter) work on the connections it opens.
class HistoryFile
{
public:
    // The newest file format this program reads and writes.
    static int schemaVersion();
    // Where the window and the command line keep their history, both the same file:
    // queyuxingpan/history.sqlite3 in the user's data folder (~/.local/share, %LOCALAPPDATA%).
    static QString defaultPath();

    // Opens the history file at path into db and checks it; true on success.
    //
    // Write: creates the file (and its folder) when missing, takes a 0-byte file as a new, empty
    // history, and brings an older format up to date; the file is put in WAL mode with
    // synchronous=NORMAL, so a commit survives a killed process.
    // Read: creates and changes nothing (no tables, no switch to WAL, no migration); a missing
    // or empty file is refusal->noHistory, and a file of an older format is refused until a
    // writer has brought it up to date. A file with no log beside it that this process may not
    // write, or that no log can be made beside (a write-protected folder, a read-only mount), is
    // read as it is (SQLite's immutable opening: no locks, no log); where SQLite
    // makes a log and shared memory for the reading, the reader removes them when it is done
    // (removeLogLeftByReading(), HistoryCompanions.h).
    //
    // Both refuse, before anything is written: a folder, a FIFO, device or socket ("not a
    // regular file", checked without opening it, so nothing blocks), a file that is not a
    // history database, one written by a newer version of the program, and (Write) a place that
    // cannot be written. Then db stays closed and refusal says why.
    static bool open(
        const QString &path, HistoryAccess access, SqliteDatabase *db, HistoryFileRefusal *refusal);

    // Why path cannot be a history file: "is a folder, not a file", "is not a regular file (a
    // FIFO, device or socket)"; empty when it is a regular file or missing. Follows symbolic
    // links and opens nothing.
    static QString placeProblem(const QString &path);

    // Whether writing to candidate would write over the history at historyPath: candidate is
    // that file, or its -wal, -shm, -journal or -lock companion, through any path, symbolic link
    // or hard link. candidate need not exist.
    static bool isHistoryOrCompanion(const QString &candidate, const QString &historyPath);
};

} // namespace queyu
