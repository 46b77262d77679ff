#include "QueryRefusal.h"

#include <QUrl>

namespace queyu {

namespace {

// Whether location, a redirect's target, leads away from serviceHost. Ports are not compared: a
// login page on another port of the same host is still the same service.
bool leadsElsewhere(const QString &location, const QString &serviceHost)
{
    const QUrl target(location.trimmed());
    if (!target.isValid() || target.host().isEmpty())
        return false;
    const QString own = QUrl(QStringLiteral("http://") + serviceHost).host();
    return target.host().compare(own, Qt::CaseInsensitive) != 0;
}

} // namespace

bool isRefusal(const QueryResult &result, const QString &serviceHost)
{
    switch (result.failure) {
    case QueryFailure::HttpStatus:
        return result.httpStatus == 429 || (result.httpStatus == 503 && result.retryAfter);
    case QueryFailure::Redirect:
        return leadsElsewhere(result.redirectLocation, serviceHost);
    default:
        return false;
    }
}

bool mayBeRefusal(const QueryResult &result, const QString &serviceHost)
{
    return result.failure == QueryFailure::UnexpectedReply || isRefusal(result, serviceHost);
}

} // namespace queyu
