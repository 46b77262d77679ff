/*
 * Posts one JSON message to a webhook through libcurl and turns the outcome into a single
 * WebhookResult. The address and the CA file are checked before libcurl is asked for, so bad
 * configuration is reported without network traffic. A callback collects the body during the
 * blocking transfer; afterwards the outcome is tested in order: transport error, HTTP status, then
 * the robot's own verdict. Failure texts that name the address use its masked form, computed once
 * at the start.
 */
#include "WebhookSender.h"

#include "CurlLibrary.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace queyu {

namespace {

constexpr qint64 kMaxCaFile = 4 * 1024 * 1024;

// Shows at most half of the secret: 10 characters leave the last 4, 6 leave 3, and a single one
// leaves nothing but the ellipsis.
QString maskedSecret(const QString &secret)
{
    return QStringLiteral("…") + secret.right(qMin<qsizetype>(4, secret.size() / 2));
}

// Whole names are compared, ignoring case: Token matches, mytoken does not.
bool isSecretItem(const QString &name)
{
    static constexpr const char *kNames[] = {"access_token", "key", "token", "sign", "secret"};
    for (const char *secretName : kNames) {
        if (name.compare(QLatin1String(secretName), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Frees the header list and the handle on every return path. The list must live until the transfer
// is over, because libcurl keeps the pointer and does not copy the list.
struct EasyHandle
{
    const CurlLibrary *curl;
    CURL *handle;
    curl_slist *headers = nullptr;
    ~EasyHandle()
    {
        if (headers)
            curl->slist_free_all(headers);
        if (handle)
            curl->easy_cleanup(handle);
    }
};

struct Answer
{
    QByteArray body;
    bool tooLarge = false;
};

// libcurl may call this many times for one answer. With 60000 bytes kept and 16384 arriving, room
// is 65536 - 60000 = 5536, so 5536 are appended; once the body is full, room is 0.
size_t receiveAnswer(char *data, size_t size, size_t count, void *userData)
{
    auto *answer = static_cast<Answer *>(userData);
    const qsizetype bytes = qsizetype(size * count);
    const qsizetype room = kMaxWebhookAnswer - answer->body.size();
    if (bytes > room)
        answer->tooLarge = true;
    answer->body.append(data, qMin(bytes, room));
    // Returning a smaller count than was offered would make libcurl abort the transfer with a
    // write error.
    return size * count; // the rest of a long answer is read and dropped
}

WebhookResult failed(
    WebhookFailure failure, const QString &message, long status = 0, const QByteArray &answer = {})
{
    return WebhookResult{failure, status, answer, message};
}

WebhookFailure transportFailure(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return WebhookFailure::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return WebhookFailure::Certificate;
    default:
        return WebhookFailure::Unreachable;
    }
}

QString transportMessage(WebhookFailure failure, const QString &address, const QString &detail)
{
    switch (failure) {
    case WebhookFailure::TimedOut:
        return QStringLiteral("发送到 %1 超时：%2").arg(address, detail);
    case WebhookFailure::Certificate:
        return QStringLiteral("%1 的证书无法验证（不是受信任的证书颁发机构签发的）：%2")
            .arg(address, detail);
    default:
        return QStringLiteral("无法连接 %1：%2").arg(address, detail);
    }
}

// The robot's verdict on a 2xx answer.
WebhookResult judgeAnswer(
    WebhookKind kind, long status, const QByteArray &answer, const QString &address)
{
    if (kind == WebhookKind::Json)
        return {WebhookFailure::None, status, answer, {}};
    const QString field
        = kind == WebhookKind::Feishu ? QStringLiteral("code") : QStringLiteral("errcode");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    const QJsonValue code = document.isObject() ? document.object().value(field) : QJsonValue();
    // An empty body, a JSON object cut off at the size limit, or a code given as the string "0"
    // ends here, so a missing verdict does not count as delivered.
    if (error.error != QJsonParseError::NoError || !code.isDouble()) {
        return failed(WebhookFailure::UnreadableAnswer,
            QStringLiteral("%1 的回答不是机器人的格式（缺少 %2）：%3")
                .arg(address, field, QString::fromUtf8(answer.left(500))),
            status, answer);
    }
    if (code.toDouble() != 0) {
        return failed(WebhookFailure::RobotRefused,
            QStringLiteral("机器人 %1 拒绝了消息：%2")
                .arg(address, QString::fromUtf8(answer.left(500))),
            status, answer);
    }
    return {WebhookFailure::None, status, answer, {}};
}

} // namespace

QString maskedWebhookAddress(const QString &address)
{
    QUrl url(address, QUrl::StrictMode);
    // The raw text is not echoed, since an address that does not parse cannot be masked piece by
    // piece.
    if (!url.isValid())
        return QStringLiteral("（无效的地址）");
    url.setUserInfo({});
    QUrlQuery query(url);
    auto items = query.queryItems(QUrl::FullyDecoded);
    for (auto &[name, value] : items) {
        if (isSecretItem(name))
            value = maskedSecret(value);
    }
    query.setQueryItems(items);
    url.setQuery(query);
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    // In /v2/hook/abcdefgh the segment after hook becomes …efgh; stopping one short of the end
    // keeps i + 1 in range.
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments[i] == QLatin1String("hook") && !segments[i + 1].isEmpty())
            segments[i + 1] = maskedSecret(segments[i + 1]);
    }
    url.setPath(segments.join(QLatin1Char('/')), QUrl::DecodedMode);
    return url.toDisplayString(QUrl::PrettyDecoded);
}

WebhookResult sendWebhook(
    const QString &address, const QByteArray &body, WebhookKind kind, const WebhookOptions &options)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString shown = maskedWebhookAddress(address);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return failed(
            WebhookFailure::BadAddress, QStringLiteral("机器人地址 %1 不是 https 地址").arg(shown));

    QByteArray caCertificates;
    if (!options.caFile.isEmpty()) {
        QFile file(options.caFile);
        // The tests run left to right: the size is checked before reading, and the assignment
        // inside the condition fills caCertificates before it is searched. The marker shows only
        // that the file looks like PEM; the certificates themselves are parsed later, by libcurl.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCaFile
            || (caCertificates = file.read(kMaxCaFile)).isEmpty()
            || !caCertificates.contains("-----BEGIN CERTIFICATE-----"))
            return failed(WebhookFailure::BadCaFile,
                QStringLiteral("证书文件 %1 无法读取，或不含 PEM 格式的证书").arg(options.caFile));
    }

    const CurlLibrary *curl = curlLibrary();
    if (!curl)
        return failed(WebhookFailure::NoLibrary, QStringLiteral("无法加载 libcurl，不能发送提醒"));
    EasyHandle easy{curl, curl->easy_init()};
    if (!easy.handle)
        return failed(WebhookFailure::NoLibrary, QStringLiteral("libcurl 无法创建连接"));
    easy.headers = curl->slist_append(nullptr, "Content-Type: application/json; charset=utf-8");

    Answer answer;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray encodedAddress = url.toEncoded();
    // libcurl takes 0 to mean no time limit, so zero and negative values become 1 millisecond.
    const auto timeout = long(qMax<qint64>(1, options.timeout.count()));
    // NOCOPY makes libcurl use these bytes in place, so caCertificates has to stay unchanged until
    // the transfer ends.
    struct curl_blob blob
    {
        caCertificates.data(), size_t(caCertificates.size()), CURL_BLOB_NOCOPY
    };
    long sslOptions = 0;
#ifdef Q_OS_WIN
    // Windows' own root store: a robot's public certificate and an administrator's own roots.
    sslOptions |= CURLSSLOPT_NATIVE_CA;
#endif
    CURL *h = easy.handle;
    // The chain stops at the first refused option, and nothing is sent unless each one was
    // accepted; a libcurl too old to know an option fails here too. POSTFIELDS also selects the
    // POST method and keeps only a pointer, so body must last through the transfer.
    bool ready = easy.headers
        && curl->easy_setopt(h, CURLOPT_URL, encodedAddress.constData()) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_ERRORBUFFER, error) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, timeout) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size())) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_POSTFIELDS, body.constData()) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &receiveAnswer) == CURLE_OK
        && curl->easy_setopt(h, CURLOPT_WRITEDATA, &answer) == CURLE_OK
        && (sslOptions == 0 || curl->easy_setopt(h, CURLOPT_SSL_OPTIONS, sslOptions) == CURLE_OK)
        && (caCertificates.isEmpty()
            || curl->easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK);
    if (!ready)
        return failed(
            WebhookFailure::NoLibrary, QStringLiteral("libcurl 不支持发送提醒所需的设置（https）"));

    const CURLcode code = curl->easy_perform(h);
    long status = 0;
    // Read before code is examined: a transfer that breaks off after the headers still has a
    // status to report.
    curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        const QString detail = QString::fromUtf8(error[0] ? error : curl->easy_strerror(code));
        const WebhookFailure failure = transportFailure(code);
        return failed(failure, transportMessage(failure, shown, detail), status, answer.body);
    }
    // Redirects are not followed, so a 302 is a failure here as well.
    if (status < 200 || status > 299) {
        return failed(WebhookFailure::HttpStatus,
            QStringLiteral("%1 回答了 HTTP %2：%3")
                .arg(shown)
                .arg(status)
                .arg(QString::fromUtf8(answer.body.left(500))),
            status, answer.body);
    }
    return judgeAnswer(kind, status, answer.body, shown);
}

} // namespace queyu
