#pragma once

#include "HistoryFile.h"
#include "HistoryReader.h"
#include "HistoryRun.h"
#include "HistoryWriter.h"

#include <QString>
#include <memory>

namespace queyu {

// A history file opened to record and read on one connection, for the window and for a mining
// run that reads before it records (--resume): a HistoryWriter and a HistoryReader that share
// it. Used by one thread at a time; a recorder on another thread opens its own writer.
class HistoryStore
{
public:
    // Opens the history file at path to write (HistoryFile::open, HistoryAccess::Write). nullptr
    // when it is refused, and then, when error is given, a one-line message naming the file.
    static std::unique_ptr<HistoryStore> open(const QString &path, QString *error = nullptr);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    QString path() const { return m_path; }
    HistoryWriter &writer() { return *m_writer; }
    HistoryReader &reader() { return *m_reader; }

private:
    explicit HistoryStore(const QString &path);

    QString m_path;
    SqliteDatabase m_db;
    std::unique_ptr<HistoryWriter> m_writer;
    std::unique_ptr<HistoryReader> m_reader;
};

} // namespace queyu
