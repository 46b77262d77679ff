/*
 * Fills the table of libpq function pointers at run time. One macro lists each member beside its
 * libpq symbol; load() expands that list into one lookup per line, and pqLibrary() hands out the
 * finished table. To add a function, give PqLibrary a member and the list a line. A line without a
 * member does not compile, but a member without a line stays nullptr and load() does not notice.
 */
#include "PqLibrary.h"

#include "RuntimeLibrary.h"

namespace queyu {

namespace {

// Every function the team store uses, by its member's name and libpq's name.
#define QUEYU_PQ_FUNCTIONS(X)                                                                      \
    X(connectdbParams, PQconnectdbParams)                                                          \
    X(finish, PQfinish)                                                                            \
    X(status, PQstatus)                                                                            \
    X(errorMessage, PQerrorMessage)                                                                \
    X(conninfoParse, PQconninfoParse)                                                              \
    X(conninfoFree, PQconninfoFree)                                                                \
    X(freemem, PQfreemem)                                                                          \
    X(execParams, PQexecParams)                                                                    \
    X(resultStatus, PQresultStatus)                                                                \
    X(resultErrorMessage, PQresultErrorMessage)                                                    \
    X(resultErrorField, PQresultErrorField)                                                        \
    X(clear, PQclear)                                                                              \
    X(ntuples, PQntuples)                                                                          \
    X(nfields, PQnfields)                                                                          \
    X(getvalue, PQgetvalue)                                                                        \
    X(getisnull, PQgetisnull)                                                                      \
    X(getlength, PQgetlength)                                                                      \
    X(putCopyData, PQputCopyData)                                                                  \
    X(putCopyEnd, PQputCopyEnd)                                                                    \
    X(getResult, PQgetResult)                                                                      \
    X(setClientEncoding, PQsetClientEncoding)                                                      \
    X(host, PQhost)                                                                                \
    X(port, PQport)                                                                                \
    X(db, PQdb)                                                                                    \
    X(user, PQuser)                                                                                \
    X(setNoticeProcessor, PQsetNoticeProcessor)

bool load(PqLibrary &pq)
{
    RuntimeLibrary library{{QStringLiteral("pq"), 5}};
    // Without the library there is nothing to look up, and the members keep the nullptr they start
    // with.
    if (!library.isLoaded())
        return false;
// The # turns the symbol into a string: the line for finish becomes library.resolve(pq.finish,
// "PQfinish"). The member's type comes from libpq's own header, so each pointer has the right
// signature.
#define QUEYU_RESOLVE(member, name) library.resolve(pq.member, #name);
    QUEYU_PQ_FUNCTIONS(QUEYU_RESOLVE)
#undef QUEYU_RESOLVE
    return library.isComplete();
}

} // namespace

const PqLibrary *pqLibrary()
{
    // Callers test this pointer once and then call through the members without further checks, so
    // a table with a gap must not be handed out as usable.
    return loadedOnce<PqLibrary, load>();
}

} // namespace queyu
