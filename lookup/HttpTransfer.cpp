#include "HttpTransfer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HttpTransfer)
};
} // namespace

namespace queyu {

namespace {

// Whether the system's error code of a failed connection says the peer refused it: Winsock's
// WSAECONNREFUSED on Windows, which is not errno's ECONNREFUSED there.
bool isConnectionRefused(long osError)
{
#ifdef _WIN32
    constexpr long kWsaConnectionRefused = 10061;
    return osError == kWsaConnectionRefused;
#else
    return osError == ECONNREFUSED;
#endif
}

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

bool isRedirect(long status)
{
    return status >= 300 && status < 400;
}

// Statuses whose Retry-After header the result carries.
bool mayAskToWait(long status)
{
    return status == 429 || status == 503 || isRedirect(status);
}

// Reserved space beyond the body's end that a finished transfer hands on rather than gives back.
constexpr qsizetype kUnusedSpaceKept = 64 * 1024;

// The longest Retry-After wait taken as given; longer ones are cut to it.
constexpr std::chrono::seconds kLongestRetryAfter = std::chrono::hours(24 * 365);

// The name for a message: its first characters, with an ellipsis when it is longer.
QString shortenedName(const QString &name)
{
    constexpr qsizetype kShown = 24;
    if (name.size() <= kShown)
        return name;
    const qsizetype cut = name.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown;
    return name.left(cut) + QChar(0x2026);
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why these Content-Length values make the length of the body unknown; empty when they agree.
QString contentLengthFault(const QList<QByteArray> &values)
{
    std::optional<qulonglong> length;
    for (const QByteArray &value : values) {
        bool ok = isDigits(value);
        const qulonglong number = ok ? value.toULongLong(&ok) : 0;
        if (!ok)
            return Tr::tr("invalid Content-Length \"%1\"").arg(QString::fromLatin1(value));
        if (length && *length != number)
            return Tr::tr("conflicting Content-Length headers");
        length = number;
    }
    return {};
}

} // namespace

HttpTransfer::HttpTransfer(
    const QueryOptions &options, const CurlLibrary *curl, curl_slist *headers)
    : m_options(options)
    , m_curl(curl)
    , m_lastProgress(Clock::now())
{
    if (!m_curl)
        return;
    if (!headers) {
        m_setupCode = CURLE_OUT_OF_MEMORY;
        return;
    }
    m_handle = m_curl->easy_init();
    if (!m_handle) {
        m_setupCode = CURLE_FAILED_INIT;
        return;
    }

    // Sets one option unless an earlier one failed; the first failure is kept.
    const auto set = [this](CURLoption option, auto value) {
        if (m_setupCode != CURLE_OK)
            return;
        const CURLcode code = m_curl->easy_setopt(m_handle, option, value);
        if (code != CURLE_OK)
            m_setupCode = code;
    };
    // PATH_AS_IS keeps libcurl from touching the address's path.
    set(CURLOPT_PATH_AS_IS, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_HTTPHEADER, headers);
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(CURLOPT_PROXY, ""); // ignore proxy settings of the environment
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, m_error);

    set(CURLOPT_CONNECTTIMEOUT_MS, long(options.stallTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, long(options.totalTimeout.count()));
    if (options.maxReplyBytes > 0)
        set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxReplyBytes));

    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::receiveBody);
    set(CURLOPT_WRITEDATA, static_cast<void *>(this));
    set(CURLOPT_HEADERFUNCTION, &HttpTransfer::receiveHeader);
    set(CURLOPT_HEADERDATA, static_cast<void *>(this));

    if (m_setupCode != CURLE_OK) {
        m_curl->easy_cleanup(m_handle);
        m_handle = nullptr;
    }
}

HttpTransfer::~HttpTransfer()
{
    if (m_handle)
        m_curl->easy_cleanup(m_handle);
}

std::optional<QueryResult> HttpTransfer::begin(const QByteArray &address, const QString &itemName)
{
    if (!m_handle)
        return setupFailure();
    // What a query before left: a body not handed on (a failure's), a head's values, a message.
    m_body = QByteArray();
    m_tooLarge = false;
    m_error[0] = '\0';
    forgetHead();
    m_lastProgress = Clock::now();
    // CURLOPT_URL copies the address, and refuses one longer than libcurl's limit.
    const CURLcode code = m_curl->easy_setopt(m_handle, CURLOPT_URL, address.constData());
    if (code == CURLE_OK)
        return std::nullopt;
    if (code == CURLE_BAD_FUNCTION_ARGUMENT)
        return failed(QueryFailure::NameTooLong,
            Tr::tr("name too long (%1 characters: \"%2\")")
                .arg(itemName.size())
                .arg(shortenedName(itemName)));
    return startFailure(code);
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
    transfer->m_lastProgress = Clock::now();
    transfer->readHeader(QByteArrayView(data, qsizetype(size * count)));
    // A success whose body cannot be read as sent ends here, before the body comes.
    if (transfer->m_headComplete && !transfer->m_headFault.isEmpty()
        && isSuccess(transfer->responseCode()))
        return 0;
    return size * count;
}

void HttpTransfer::forgetHead()
{
    m_headComplete = false;
    m_headFault.clear();
    m_contentLengths.clear();
    m_retryAfter.clear();
    m_date.clear();
    m_location.clear();
}

void HttpTransfer::readHeader(QByteArrayView line)
{
    if (line.startsWith("HTTP/")) {
        // A new head begins (after a 1xx one): forget what the one before said.
        forgetHead();
        return;
    }
    if (line == "\r\n" || line == "\n") {
        m_headComplete = true;
        m_headArrival = std::chrono::system_clock::now();
        if (m_headFault.isEmpty())
            m_headFault = contentLengthFault(m_contentLengths);
        reserveBody();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return;
    // The name is looked at in place; only a value the transfer keeps is copied.
    const QByteArrayView name = line.first(colon).trimmed();
    const auto is
        = [name](const char *wanted) { return qstrnicmp(name.data(), name.size(), wanted) == 0; };
    const auto value = [line, colon] { return line.sliced(colon + 1).trimmed().toByteArray(); };
    if (is("content-encoding")) {
        const QByteArray codings = value();
        for (const QByteArray &coding : codings.split(',')) {
            const QByteArray trimmed = coding.trimmed().toLower();
            if (!trimmed.isEmpty() && trimmed != "identity" && m_headFault.isEmpty())
                m_headFault = Tr::tr("Content-Encoding \"%1\" where identity was asked for")
                                  .arg(QString::fromLatin1(codings));
        }
    } else if (is("transfer-encoding")) {
        // libcurl undoes chunking only: any other transfer coding would reach the body as is.
        const QByteArray codings = value();
        for (const QByteArray &coding : codings.split(',')) {
            const QByteArray trimmed = coding.trimmed().toLower();
            if (!trimmed.isEmpty() && trimmed != "chunked" && trimmed != "identity"
                && m_headFault.isEmpty())
                m_headFault = Tr::tr("Transfer-Encoding \"%1\"").arg(QString::fromLatin1(codings));
        }
    } else if (is("content-length")) {
        for (const QByteArray &length : value().split(','))
            m_contentLengths.append(length.trimmed());
    } else if (is("retry-after") && m_retryAfter.isEmpty()) {
        m_retryAfter = value();
    } else if (is("date") && m_date.isEmpty()) {
        m_date = value();
    } else if (is("location") && m_location.isEmpty()) {
        m_location = value();
    }
}

void HttpTransfer::reserveBody()
{
    // The body of a success grows to its announced length at once rather than by doubling, up to
    // the size limit; a length the limit refuses is left to the check in receiveBody().
    if (!m_headFault.isEmpty() || m_contentLengths.isEmpty() || !isSuccess(responseCode()))
        return;
    bool ok = false;
    const qulonglong length = m_contentLengths.constFirst().toULongLong(&ok);
    if (ok && length > 0 && m_options.maxReplyBytes > 0
        && length <= qulonglong(m_options.maxReplyBytes))
        m_body.reserve(qsizetype(length));
}

long HttpTransfer::responseCode() const
{
    long status = 0;
    if (m_curl->easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return 0;
    return status;
}

QueryResult HttpTransfer::setupFailure() const
{
    if (!m_curl)
        return failed(QueryFailure::Other, Tr::tr("libcurl could not be loaded"));
    return startFailure(m_setupCode);
}

QueryResult HttpTransfer::startFailure(CURLcode code) const
{
    return failed(QueryFailure::Other,
        Tr::tr("could not start the transfer (%1)")
            .arg(QString::fromUtf8(m_curl->easy_strerror(code))));
}

std::optional<std::chrono::milliseconds> HttpTransfer::retryAfter() const
{
    using std::chrono::seconds;
    if (m_retryAfter.isEmpty())
        return std::nullopt;
    seconds wait{0};
    if (isDigits(m_retryAfter)) {
        bool ok = false;
        const qulonglong count = m_retryAfter.toULongLong(&ok);
        wait = ok && count < qulonglong(kLongestRetryAfter.count()) ? seconds(count)
                                                                    : kLongestRetryAfter;
    } else {
        const time_t when = m_curl->getdate(m_retryAfter.constData(), nullptr);
        if (when == -1)
            return std::nullopt;
        time_t now = std::chrono::system_clock::to_time_t(m_headArrival);
        if (!m_date.isEmpty()) {
            const time_t date = m_curl->getdate(m_date.constData(), nullptr);
            if (date != -1)
                now = date;
        }
        // Both are within time_t's range; the difference is taken where it cannot overflow.
        const long double difference = static_cast<long double>(when) - now;
        if (difference > 0)
            wait = difference < kLongestRetryAfter.count() ? seconds(qint64(difference))
                                                           : kLongestRetryAfter;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(wait);
}

QueryResult HttpTransfer::failedReply(
    QueryFailure failure, const QString &message, long status) const
{
    QueryResult result = failed(failure, message, int(status));
    if (mayAskToWait(status))
        result.retryAfter = retryAfter();
    if (isRedirect(status))
        result.redirectLocation = QString::fromLatin1(m_location);
    return result;
}

std::variant<QueryResult, ReceivedReply> HttpTransfer::finish(CURLcode code)
{
    const long status = responseCode();
    // A complete status line settles the outcome, whatever happened to the body after it.
    if (isRedirect(status))
        return failedReply(
            QueryFailure::Redirect, Tr::tr("redirect (HTTP status %1)").arg(status), status);
    if (status >= 200 && !isSuccess(status))
        return failedReply(QueryFailure::HttpStatus, Tr::tr("HTTP status %1").arg(status), status);
    if (m_headComplete && !m_headFault.isEmpty())
        return failed(
            QueryFailure::BadReply, Tr::tr("bad reply (%1)").arg(m_headFault), int(status));
    if (code != CURLE_OK) {
        QueryResult result = transportFailure(code);
        result.httpStatus = int(status);
        return result;
    }
    // libcurl takes a connection closed inside the head for the end of an empty reply.
    if (!m_headComplete)
        return failed(QueryFailure::ConnectionLost,
            Tr::tr("connection lost (closed before the end of the reply head)"), int(status));
    if (!isSuccess(status))
        return failed(QueryFailure::HttpStatus, Tr::tr("HTTP status %1").arg(status), int(status));

    const char *contentType = nullptr;
    if (m_curl->easy_getinfo(m_handle, CURLINFO_CONTENT_TYPE, &contentType) != CURLE_OK)
        contentType = nullptr;
    ReceivedReply reply;
    reply.httpStatus = int(status);
    reply.contentType = QByteArray(contentType);
    // Space reserved for an announced length that did not come in full is given back.
    if (m_body.capacity() > m_body.size() + kUnusedSpaceKept)
        m_body.squeeze();
    reply.body = std::move(m_body);
    m_body = QByteArray();
    return reply;
}

QueryResult HttpTransfer::stalled() const
{
    return failed(QueryFailure::Timeout,
        Tr::tr("no progress for %1 ms").arg(m_options.stallTimeout.count()), int(responseCode()));
}

QueryResult HttpTransfer::transportFailure(CURLcode code) const
{
    const QString detail = QString::fromUtf8(m_error[0] ? m_error : m_curl->easy_strerror(code));
    long osError = 0;
    if (m_curl->easy_getinfo(m_handle, CURLINFO_OS_ERRNO, &osError) != CURLE_OK)
        osError = 0;

    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return failed(QueryFailure::NameLookup,
            Tr::tr("could not resolve host %1").arg(hostName(m_options.host)));
    case CURLE_COULDNT_CONNECT:
        if (isConnectionRefused(osError))
            return failed(QueryFailure::ConnectionRefused,
                Tr::tr("connection refused by %1").arg(hostAndPort(m_options.host)));
        return failed(QueryFailure::ConnectionRefused,
            Tr::tr("could not connect to %1 (%2)").arg(hostAndPort(m_options.host), detail));
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        if (m_curl->easy_getinfo(m_handle, CURLINFO_CONNECT_TIME_T, &connected) != CURLE_OK)
            connected = 0;
        if (connected == 0 && responseCode() == 0)
            return failed(QueryFailure::Timeout,
                Tr::tr("could not connect to %1 within %2 ms")
                    .arg(hostAndPort(m_options.host))
                    .arg(std::min(m_options.stallTimeout, m_options.totalTimeout).count()));
        return failed(QueryFailure::Timeout,
            Tr::tr("no complete reply within %1 ms").arg(m_options.totalTimeout.count()));
    }
    case CURLE_FILESIZE_EXCEEDED:
        return failed(QueryFailure::ReplyTooLarge,
            Tr::tr("reply larger than %1 bytes").arg(m_options.maxReplyBytes));
    case CURLE_WRITE_ERROR:
        if (m_tooLarge)
            return failed(QueryFailure::ReplyTooLarge,
                Tr::tr("reply larger than %1 bytes").arg(m_options.maxReplyBytes));
        break;
    case CURLE_RECV_ERROR:
        // libcurl reports broken chunked encoding as a receive error with no system error.
        if (osError == 0)
            return failed(QueryFailure::BadReply, Tr::tr("bad reply (%1)").arg(detail));
        return failed(QueryFailure::ConnectionLost, Tr::tr("connection lost (%1)").arg(detail));
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return failed(QueryFailure::ConnectionLost, Tr::tr("connection lost (%1)").arg(detail));
    case CURLE_OUT_OF_MEMORY:
        // libcurl 7.88 reports a reply head past its size limit as running out of memory.
        return failed(QueryFailure::BadReply,
            Tr::tr("bad reply (head too large, or out of memory)"), int(responseCode()));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // a reply without a status line (HTTP/0.9)
    case CURLE_BAD_CONTENT_ENCODING:
        return failed(QueryFailure::BadReply, Tr::tr("bad reply (%1)").arg(detail));
    default:
        break;
    }
    return failed(QueryFailure::Other, detail);
}

} // namespace queyu
