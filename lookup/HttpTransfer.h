#pragma once

#include "CurlLibrary.h"
#include "QueryOptions.h"
#include "QueryResult.h"
#include "ReceivedReply.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <variant>

namespace queyu {

// Request headers sent with every query besides Host, in this order, and nothing else.
inline constexpr char kAcceptHeader[]
    = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr char kAcceptEncodingHeader[] = "Accept-Encoding: identity";
inline constexpr char kUserAgentHeader[] = "User-Agent: Mozilla/3.0 (compatible; Indy Library)";

// GETs of request addresses, one after the other, on one libcurl easy handle kept for them all:
// each address goes on the wire byte for byte, as HTTP/1.1 with Host and the three headers
// above; http only, no redirects, cookies, proxy or compression. Every option but the address is
// set once, when the transfer is made, and no query changes one, so nothing of a query is carried
// over to the next but the connection pool. It collects each reply within the limits of the
// options and turns libcurl's outcome into a failure or the reply's bytes. Used by one thread at a
// time.
class HttpTransfer
{
public:
    // Prepares the handle with curl's functions (null when libcurl is missing) to send headers,
    // a list holding the three headers above (null when it could not be made); both must outlive
    // the transfer.
    HttpTransfer(const QueryOptions &options, const CurlLibrary *curl, curl_slist *headers);
    ~HttpTransfer();

    HttpTransfer(const HttpTransfer &) = delete;
    HttpTransfer &operator=(const HttpTransfer &) = delete;

    // Whether the handle is ready for queries: false when libcurl is missing or refused an option
    // (begin() then fails every query with the reason).
    bool isUsable() const { return m_handle != nullptr; }

    // Readies the handle for a GET of address, the query for itemName, forgetting all the query
    // before left behind. Call it only while the handle is not being driven (not in a multi
    // handle). Returns the outcome of the query when it cannot be sent: libcurl missing or
    // refusing an option (NameTooLong when it refuses the address); nullopt when it is ready.
    std::optional<QueryResult> begin(const QByteArray &address, const QString &itemName);

    // The easy handle to drive after begin(); null when the transfer is not usable.
    CURL *handle() const { return m_handle; }

    // When the transfer counts as stalled unless more of the reply arrives first (a header line
    // or body bytes count as progress).
    std::chrono::steady_clock::time_point stallDeadline() const;

    // The outcome once libcurl has ended the transfer with code: a 2xx reply's status, Content-Type
    // and body, moved out of the transfer, for readReply to read; otherwise the failure
    // and a short message, with the Retry-After wait of a 429, 503 or 3xx reply and the Location of
    // a 3xx one. A 2xx reply with a Content-Encoding other than identity, a transfer coding other
    // than chunked, or Content-Length values that disagree or are not numbers is a BadReply. Only
    // moves bytes: it takes no time in proportion to the body. Call it once.
    std::variant<QueryResult, ReceivedReply> finish(CURLcode code);

    // The outcome of a transfer that its driver stopped because it passed stallDeadline().
    QueryResult stalled() const;

private:
    QueryResult setupFailure() const;
    QueryResult startFailure(CURLcode code) const;
    static size_t receiveBody(char *data, size_t size, size_t count, void *self);
    static size_t receiveHeader(char *data, size_t size, size_t count, void *self);
    void readHeader(QByteArrayView line);
    void forgetHead();
    void reserveBody();
    long responseCode() const;
    std::optional<std::chrono::milliseconds> retryAfter() const;
    QueryResult failedReply(QueryFailure failure, const QString &message, long status) const;
    QueryResult transportFailure(CURLcode code) const;

    QueryOptions m_options;
    const CurlLibrary *m_curl = nullptr;
    CURL *m_handle = nullptr;
    CURLcode m_setupCode = CURLE_OK; // why the handle could not be prepared
    char m_error[CURL_ERROR_SIZE] = {};
    QByteArray m_body;
    bool m_tooLarge = false;
    std::chrono::steady_clock::time_point m_lastProgress;

    // What the last reply head (the one after any 1xx heads) said.
    bool m_headComplete = false; // the blank line that ends the reply head has arrived
    QString m_headFault;         // why the head makes the reply unreadable; empty when it does not
    QList<QByteArray> m_contentLengths; // every Content-Length value, one a list element
    QByteArray m_retryAfter;            // the first Retry-After value
    QByteArray m_date;                  // the first Date value
    QByteArray m_location;              // the first Location value
    std::chrono::system_clock::time_point m_headArrival;
};

} // namespace queyu
