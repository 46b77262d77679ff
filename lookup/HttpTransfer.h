#pragma once

#include "CurlLibrary.h"
#include "QueryOptions.h"
#include "QueryResult.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace queyu {

// Request headers sent with every query besides Host, in this order, and nothing else.
inline constexpr char kAcceptHeader[]
    = "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr char kAcceptEncodingHeader[] = "Accept-Encoding: identity";
inline constexpr char kUserAgentHeader[] = "User-Agent: Mozilla/3.0 (compatible; Indy Library)";

// One GET of a request address on a libcurl easy handle of its own: the address goes on the
// wire byte for byte, as HTTP/1.1 with Host and the three headers above; http only, no
// redirects, cookies, proxy or compression. It collects the reply within the limits of the
// options and turns libcurl's outcome into a QueryResult. Used by one thread at a time.
class HttpTransfer
{
public:
    HttpTransfer(const QByteArray &address, const QueryOptions &options);
    ~HttpTransfer();

    HttpTransfer(const HttpTransfer &) = delete;
    HttpTransfer &operator=(const HttpTransfer &) = delete;

    // The easy handle to drive; null when libcurl could not be loaded or could not make one.
    CURL *handle() const { return m_handle; }

    // When the transfer counts as stalled unless more of the reply arrives first (a header line
    // or body bytes count as progress).
    std::chrono::steady_clock::time_point stallDeadline() const;

    // The outcome once libcurl has ended the transfer with code: on a 2xx reply the body is
    // decoded by its charset and read for itemName; otherwise the failure and a short message.
    QueryResult finish(CURLcode code, const QString &itemName) const;

    // The outcome of a transfer that its driver stopped because it passed stallDeadline().
    QueryResult stalled() const;

private:
    static size_t receiveBody(char *data, size_t size, size_t count, void *self);
    static size_t receiveHeader(char *data, size_t size, size_t count, void *self);
    long responseCode() const;
    QueryResult transportFailure(CURLcode code) const;

    QueryOptions m_options;
    const CurlLibrary *m_curl = nullptr; // set whenever m_handle is
    CURL *m_handle = nullptr;
    curl_slist *m_headers = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    QByteArray m_body;
    bool m_tooLarge = false;
    bool m_headComplete = false; // the blank line that ends the reply head has arrived
    std::chrono::steady_clock::time_point m_lastProgress;
};

} // namespace queyu
