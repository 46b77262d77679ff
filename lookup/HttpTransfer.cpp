#include "HttpTransfer.h"

#include "ReplyDecoding.h"
#include "ReplyReader.h"

#include <cerrno>

namespace queyu {

namespace {

using Clock = std::chrono::steady_clock;

// The service host with its port, ":80" when the address names none, e.g. "127.0.0.1:8080".
QString hostAndPort(const QString &host)
{
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    const bool hasPort = colon >= 0 && !host.endsWith(QLatin1Char(']'))
        && (host.startsWith(QLatin1Char('[')) || host.count(QLatin1Char(':')) == 1);
    return hasPort ? host : host + QLatin1String(":80");
}

// The service host without its port.
QString hostName(const QString &host)
{
    const QString withPort = hostAndPort(host);
    return withPort.left(withPort.lastIndexOf(QLatin1Char(':')));
}

QueryResult failed(QueryFailure failure, const QString &message, int httpStatus = 0)
{
    QueryResult result;
    result.failure = failure;
    result.httpStatus = httpStatus;
    result.message = message;
    return result;
}

bool isSuccess(long status)
{
    return status >= 200 && status < 300;
}

} // namespace

HttpTransfer::HttpTransfer(const QByteArray &address, const QueryOptions &options)
    : m_options(options)
    , m_curl(curlLibrary())
    , m_lastProgress(Clock::now())
{
    if (!m_curl)
        return;
    m_handle = m_curl->easy_init();
    if (!m_handle)
        return;

    for (const char *header : {kAcceptHeader, kAcceptEncodingHeader, kUserAgentHeader})
        m_headers = m_curl->slist_append(m_headers, header);

    // CURLOPT_URL copies the address; PATH_AS_IS keeps libcurl from touching its path.
    m_curl->easy_setopt(m_handle, CURLOPT_URL, address.constData());
    m_curl->easy_setopt(m_handle, CURLOPT_PATH_AS_IS, 1L);
    m_curl->easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http");
    m_curl->easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    m_curl->easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 0L);
    m_curl->easy_setopt(m_handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    m_curl->easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
    m_curl->easy_setopt(m_handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    m_curl->easy_setopt(m_handle, CURLOPT_PROXY, ""); // ignore proxy settings of the environment
    m_curl->easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    m_curl->easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_error);

    m_curl->easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, long(options.stallTimeout.count()));
    m_curl->easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, long(options.totalTimeout.count()));
    if (options.maxReplyBytes > 0)
        m_curl->easy_setopt(m_handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxReplyBytes));

    m_curl->easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &HttpTransfer::receiveBody);
    m_curl->easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    m_curl->easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &HttpTransfer::receiveHeader);
    m_curl->easy_setopt(m_handle, CURLOPT_HEADERDATA, this);
}

HttpTransfer::~HttpTransfer()
{
    if (m_handle)
        m_curl->easy_cleanup(m_handle);
    if (m_headers)
        m_curl->slist_free_all(m_headers);
}

std::chrono::steady_clock::time_point HttpTransfer::stallDeadline() const
{
    return m_lastProgress + m_options.stallTimeout;
}

size_t HttpTransfer::receiveBody(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<HttpTransfer *>(self);
    const size_t length = size * count;
    transfer->m_lastProgress = Clock::now();
    // The body of a failure status is not wanted; it is read only to keep the connection usable.
    if (!isSuccess(transfer->responseCode()))
        return length;
    if (transfer->m_body.size() + qint64(length) > transfer->m_options.maxReplyBytes) {
        transfer->m_tooLarge = true;
        return 0; // stops the transfer
    }
    transfer->m_body.append(data, qsizetype(length));
    return length;
}

size_t HttpTransfer::receiveHeader(char *data, size_t size, size_t count, void *self)
{
    auto *transfer = static_cast<HttpTransfer *>(self);
    const QByteArrayView line(data, qsizetype(size * count));
    transfer->m_lastProgress = Clock::now();
    if (line.startsWith("HTTP/"))
        transfer->m_headComplete = false; // a new head begins (after a 1xx one)
    else if (line == "\r\n" || line == "\n")
        transfer->m_headComplete = true;
    return size * count;
}

long HttpTransfer::responseCode() const
{
    long status = 0;
    m_curl->easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

QueryResult HttpTransfer::finish(CURLcode code, const QString &itemName) const
{
    const long status = responseCode();
    // A complete status line settles the outcome, whatever happened to the body after it.
    if (status >= 300 && status < 400)
        return failed(QueryFailure::Redirect,
            QStringLiteral("redirect (HTTP status %1)").arg(status), int(status));
    if (status >= 200 && !isSuccess(status))
        return failed(
            QueryFailure::HttpStatus, QStringLiteral("HTTP status %1").arg(status), int(status));
    if (code != CURLE_OK) {
        QueryResult result = transportFailure(code);
        result.httpStatus = int(status);
        return result;
    }
    // libcurl takes a connection closed inside the head for the end of an empty reply.
    if (!m_headComplete)
        return failed(QueryFailure::ConnectionLost,
            QStringLiteral("connection lost (closed before the end of the reply head)"),
            int(status));
    if (!isSuccess(status))
        return failed(
            QueryFailure::HttpStatus, QStringLiteral("HTTP status %1").arg(status), int(status));

    const char *contentType = nullptr;
    m_curl->easy_getinfo(m_handle, CURLINFO_CONTENT_TYPE, &contentType);
    QueryResult result;
    result.httpStatus = int(status);
    result.suggestions = readReply(decodeReplyBody(m_body, QByteArray(contentType)), itemName);
    return result;
}

QueryResult HttpTransfer::stalled() const
{
    return failed(QueryFailure::Timeout,
        QStringLiteral("no progress for %1 ms").arg(m_options.stallTimeout.count()),
        int(responseCode()));
}

QueryResult HttpTransfer::transportFailure(CURLcode code) const
{
    const QString detail = QString::fromUtf8(m_error[0] ? m_error : m_curl->easy_strerror(code));
    long osError = 0;
    m_curl->easy_getinfo(m_handle, CURLINFO_OS_ERRNO, &osError);

    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return failed(QueryFailure::NameLookup,
            QStringLiteral("could not resolve host %1").arg(hostName(m_options.host)));
    case CURLE_COULDNT_CONNECT:
        if (osError == ECONNREFUSED)
            return failed(QueryFailure::ConnectionRefused,
                QStringLiteral("connection refused by %1").arg(hostAndPort(m_options.host)));
        return failed(QueryFailure::ConnectionRefused,
            QStringLiteral("could not connect to %1 (%2)")
                .arg(hostAndPort(m_options.host), detail));
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        m_curl->easy_getinfo(m_handle, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0 && responseCode() == 0)
            return failed(QueryFailure::Timeout,
                QStringLiteral("could not connect to %1 within %2 ms")
                    .arg(hostAndPort(m_options.host))
                    .arg(std::min(m_options.stallTimeout, m_options.totalTimeout).count()));
        return failed(QueryFailure::Timeout,
            QStringLiteral("no complete reply within %1 ms").arg(m_options.totalTimeout.count()));
    }
    case CURLE_FILESIZE_EXCEEDED:
        return failed(QueryFailure::ReplyTooLarge,
            QStringLiteral("reply larger than %1 bytes").arg(m_options.maxReplyBytes));
    case CURLE_WRITE_ERROR:
        if (m_tooLarge)
            return failed(QueryFailure::ReplyTooLarge,
                QStringLiteral("reply larger than %1 bytes").arg(m_options.maxReplyBytes));
        break;
    case CURLE_RECV_ERROR:
        // libcurl reports broken chunked encoding as a receive error with no system error.
        if (osError == 0)
            return failed(QueryFailure::BadReply, QStringLiteral("bad reply (%1)").arg(detail));
        return failed(
            QueryFailure::ConnectionLost, QStringLiteral("connection lost (%1)").arg(detail));
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return failed(
            QueryFailure::ConnectionLost, QStringLiteral("connection lost (%1)").arg(detail));
    case CURLE_OUT_OF_MEMORY:
        // libcurl 7.88 reports a reply head past its size limit as running out of memory.
        return failed(QueryFailure::BadReply,
            QStringLiteral("bad reply (head too large, or out of memory)"), int(responseCode()));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // a reply without a status line (HTTP/0.9)
    case CURLE_BAD_CONTENT_ENCODING:
        return failed(QueryFailure::BadReply, QStringLiteral("bad reply (%1)").arg(detail));
    default:
        break;
    }
    return failed(QueryFailure::Other, detail);
}

} // namespace queyu
