#pragma once

#include <QString>
#include <memory>

namespace queyu {

class HistoryStore;

// The window's keyword history. The settings decide whether it records (history/record, on
// unless set to false) and where (history/database, by default the history the command line
// keeps too). The file is opened at the first use, not when the window starts.
class WindowHistory
{
public:
    WindowHistory();
    ~WindowHistory();

    // The store, opened at the first call; null when recording is off or the file was refused,
    // and then error() says why (empty when off).
    HistoryStore *store();
    QString error() const { return m_error; }
    // The file the store records into, set by the first store() even when the file was refused
    // (a write-protected history can still be read); empty when recording is off.
    QString path() const { return m_path; }

private:
    std::unique_ptr<HistoryStore> m_store;
    bool m_tried = false;
    QString m_error;
    QString m_path;
};

} // namespace queyu
