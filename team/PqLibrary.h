#pragma once

#include <libpq-fe.h>

namespace queyu {

// The libpq functions the team store uses, looked up in libpq.so.5 when the first team store is
// opened rather than linked: a program that never shares with a team does not load libpq (nor
// the TLS and Kerberos libraries it pulls in) at start.
struct PqLibrary
{
    decltype(&PQconnectdbParams) connectdbParams = nullptr;
    decltype(&PQfinish) finish = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQconninfoParse) conninfoParse = nullptr;
    decltype(&PQconninfoFree) conninfoFree = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    decltype(&PQexecParams) execParams = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQnfields) nfields = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQgetisnull) getisnull = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    decltype(&PQputCopyData) putCopyData = nullptr;
    decltype(&PQputCopyEnd) putCopyEnd = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQsetClientEncoding) setClientEncoding = nullptr;
    decltype(&PQhost) host = nullptr;
    decltype(&PQport) port = nullptr;
    decltype(&PQdb) db = nullptr;
    decltype(&PQuser) user = nullptr;
    decltype(&PQsetNoticeProcessor) setNoticeProcessor = nullptr;
};

// libpq's functions, loaded once for the whole process on the first call; any thread may call
// it any number of times. Null when libpq.so.5 cannot be loaded or lacks one of the functions;
// later calls give the same answer.
const PqLibrary *pqLibrary();

} // namespace queyu
