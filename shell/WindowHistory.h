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

private:
    std::unique_ptr<HistoryStore> m_store;
    bool m_tried = false;
    QString m_error;
};

} // namespace queyu
