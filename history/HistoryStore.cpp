#include "HistoryStore.h"

namespace queyu {

std::unique_ptr<HistoryStore> HistoryStore::open(const QString &path, QString *error)
{
    std::unique_ptr<HistoryStore> store(new HistoryStore(path));
    HistoryFileRefusal refusal;
    if (!HistoryFile::open(path, HistoryAccess::Write, &store->m_db, &refusal)) {
        if (error)
            *error = refusal.message;
        return nullptr;
    }
    store->m_writer = std::make_unique<HistoryWriter>(store->m_db, path);
    store->m_reader = std::make_unique<HistoryReader>(store->m_db, path);
    // A file moved or replaced is let go of at once: the connection would keep its log beside
    // the file now in its place.
    store->m_writer->setCloseShared([store = store.get()] {
        store->m_reader->releaseStatements();
        store->m_db.close();
    });
    return store;
}

HistoryStore::HistoryStore(const QString &path)
    : m_path(path)
{ }

// The writer and the reader go before the connection they use.
HistoryStore::~HistoryStore()
{
    m_reader.reset();
    m_writer.reset();
}

} // namespace queyu
