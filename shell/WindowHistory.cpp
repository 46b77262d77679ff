/*
 * Opens the keyword history on first demand and hands the same pointer, null included, to every
 * later caller.
 */
#include "WindowHistory.h"

#include "HistoryStore.h"
#include "WindowSettings.h"

namespace queyu {

WindowHistory::WindowHistory() = default;
WindowHistory::~WindowHistory() = default;

HistoryStore *WindowHistory::store()
{
    if (m_tried)
        return m_store.get();
    // Set before the early return and the open, so a history switched off or refused is not tried
    // again.
    m_tried = true;
    const auto settings = openWindowSettings();
    settings->beginGroup(QStringLiteral("history"));
    if (!settings->value(QStringLiteral("record"), true).toBool())
        return nullptr;
    QString path = settings->value(QStringLiteral("database")).toString();
    if (path.isEmpty())
        path = HistoryFile::defaultPath();
    m_path = path;
    m_store = HistoryStore::open(path, &m_error);
    return m_store.get();
}

} // namespace queyu
