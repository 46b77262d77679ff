#pragma once

#include "CurlLibrary.h"
#include "HttpTransfer.h"
#include "QueryOptions.h"
#include "QueryResult.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace queyu {

// The transfers of one runner, kept between queries so that a query costs no new easy handle,
// with the one list of request headers they all send. A query takes a transfer readied for its
// address and gives it back once it is out of the multi handle; at most kKeptIdle wait for reuse.
// Used by one thread at a time.
class TransferPool
{
public:
    static constexpr std::size_t kKeptIdle = 64;

    // Transfers made with curl's functions (null when libcurl is missing), which must outlive the
    // pool.
    TransferPool(const QueryOptions &options, const CurlLibrary *curl);
    ~TransferPool();

    TransferPool(const TransferPool &) = delete;
    TransferPool &operator=(const TransferPool &) = delete;

    // A transfer readied for address (HttpTransfer::begin()), the query for itemName: an idle one
    // when there is one, else a new one. When it cannot be sent, the query's outcome instead.
    std::variant<std::unique_ptr<HttpTransfer>, QueryResult> take(
        const QByteArray &address, const QString &itemName);

    // Takes back a transfer that take() gave, no longer in a multi handle; it is kept for the next
    // query unless kKeptIdle wait already.
    void giveBack(std::unique_ptr<HttpTransfer> transfer);

private:
    QueryOptions m_options;
    const CurlLibrary *m_curl = nullptr;
    curl_slist *m_headers = nullptr; // null when it could not be made; every query then fails
    std::vector<std::unique_ptr<HttpTransfer>> m_idle;
};

} // namespace queyu
