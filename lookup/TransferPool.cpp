/*
 * Lends out transfers and takes them back for reuse, all sharing one header list that the pool
 * owns. take() readies a transfer before lending it, and giveBack() decides whether it is kept or
 * destroyed.
 */
#include "TransferPool.h"

namespace queyu {

TransferPool::TransferPool(const QueryOptions &options, const CurlLibrary *curl)
    : m_options(options)
    , m_curl(curl)
{
    if (!m_curl)
        return;
    for (const char *header : {kAcceptHeader, kAcceptEncodingHeader, kUserAgentHeader}) {
        // A failed append returns null and leaves the list so far untouched, so the result is held
        // apart until checked and the partial list can still be freed.
        curl_slist *appended = m_curl->slist_append(m_headers, header);
        if (!appended) {
            m_curl->slist_free_all(m_headers);
            m_headers = nullptr;
            return;
        }
        m_headers = appended;
    }
}

TransferPool::~TransferPool()
{
    m_idle.clear(); // the handles go before the header list they point to
    // A list exists only if m_curl was not null, so no further check is needed.
    if (m_headers)
        m_curl->slist_free_all(m_headers);
}

std::variant<std::unique_ptr<HttpTransfer>, QueryResult> TransferPool::take(
    const QByteArray &address, const QString &itemName)
{
    std::unique_ptr<HttpTransfer> transfer;
    if (m_idle.empty()) {
        transfer = std::make_unique<HttpTransfer>(m_options, m_curl, m_headers);
    } else {
        transfer = std::move(m_idle.back());
        m_idle.pop_back();
    }
    // A transfer whose begin() fails goes through giveBack() too, which keeps it only if it is
    // still usable.
    if (std::optional<QueryResult> failure = transfer->begin(address, itemName)) {
        giveBack(std::move(transfer));
        return *std::move(failure);
    }
    return transfer;
}

void TransferPool::giveBack(std::unique_ptr<HttpTransfer> transfer)
{
    // One that could not be prepared would only fail again.
    if (transfer && transfer->isUsable() && m_idle.size() < kKeptIdle)
        m_idle.push_back(std::move(transfer));
}

} // namespace queyu
