#pragma once

#include <QString>
#include <memory>

namespace queyu {

// Tells whether the history file at a path changed: whether a connection other than the watch's
// own committed to it (in this process or another) since it was last asked. SQLite's
// data_version says so, commits that went to the write-ahead log only included, which a watcher
// of the file system would miss. The watch holds a connection of its own that only reads,
// opened at the first question (or the first one the file can be read at), and opened again
// when the file was removed or renamed. Cheap enough to ask every second or so. Used by one
// thread at a time.
class HistoryWatch
{
public:
    explicit HistoryWatch(const QString &path);
    ~HistoryWatch();
    HistoryWatch(const HistoryWatch &) = delete;
    HistoryWatch &operator=(const HistoryWatch &) = delete;

    // True when the file was committed to since the last call, or when the file is read for
    // the first time (or again, after it could not be read); false when nothing changed or the
    // file cannot be read now (missing, not a history, locked beyond the wait).
    bool changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace queyu
