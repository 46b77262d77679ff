/*
 * Fills one table of libcurl function pointers and initialises libcurl, so that callers reach the
 * library through the table alone. A build picks one of two load() functions with the same
 * signature: one takes the addresses of the linked functions, the other finds them by name in the
 * shared library. Either reports success only after curl_global_init has succeeded, and
 * curlLibrary() hands the table out.
 */
#include "CurlLibrary.h"

#include "RuntimeLibrary.h"

namespace queyu {

namespace {

#ifdef QUEYU_CURL_LINKED
// The program is linked with libcurl (Windows, which has no system libcurl to load).
bool load(CurlLibrary &curl)
{
    // Nothing here checks for completeness: a field added to CurlLibrary but not assigned in this
    // list stays null, and load() still succeeds.
    curl.global_init = &curl_global_init;
    curl.easy_strerror = &curl_easy_strerror;
    curl.multi_strerror = &curl_multi_strerror;
    curl.getdate = &curl_getdate;
    curl.slist_append = &curl_slist_append;
    curl.slist_free_all = &curl_slist_free_all;
    curl.easy_init = &curl_easy_init;
    curl.easy_setopt = &curl_easy_setopt;
    curl.easy_getinfo = &curl_easy_getinfo;
    curl.easy_cleanup = &curl_easy_cleanup;
    curl.easy_perform = &curl_easy_perform;
    curl.multi_init = &curl_multi_init;
    curl.multi_setopt = &curl_multi_setopt;
    curl.multi_add_handle = &curl_multi_add_handle;
    curl.multi_remove_handle = &curl_multi_remove_handle;
    curl.multi_socket_action = &curl_multi_socket_action;
    curl.multi_poll = &curl_multi_poll;
    curl.multi_wakeup = &curl_multi_wakeup;
    curl.multi_info_read = &curl_multi_info_read;
    curl.multi_cleanup = &curl_multi_cleanup;
    return curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
#else
// Loads the library and looks up every function; false when any is missing.
bool load(CurlLibrary &curl)
{
    RuntimeLibrary library{{QStringLiteral("curl"), 4}};
    if (!library.isLoaded())
        return false;
    // The generic parameter keeps each field's own pointer type, taken from curl.h by decltype, so
    // no signature is written out here.
    const auto resolve = [&](auto &function, const char *name) { library.resolve(function, name); };
    // The compiler cannot check a name string against its field, so the two must be kept in step
    // by hand.
    resolve(curl.global_init, "curl_global_init");
    resolve(curl.easy_strerror, "curl_easy_strerror");
    resolve(curl.multi_strerror, "curl_multi_strerror");
    resolve(curl.getdate, "curl_getdate");
    resolve(curl.slist_append, "curl_slist_append");
    resolve(curl.slist_free_all, "curl_slist_free_all");
    resolve(curl.easy_init, "curl_easy_init");
    resolve(curl.easy_setopt, "curl_easy_setopt");
    resolve(curl.easy_getinfo, "curl_easy_getinfo");
    resolve(curl.easy_cleanup, "curl_easy_cleanup");
    resolve(curl.easy_perform, "curl_easy_perform");
    resolve(curl.multi_init, "curl_multi_init");
    resolve(curl.multi_setopt, "curl_multi_setopt");
    resolve(curl.multi_add_handle, "curl_multi_add_handle");
    resolve(curl.multi_remove_handle, "curl_multi_remove_handle");
    resolve(curl.multi_socket_action, "curl_multi_socket_action");
    resolve(curl.multi_poll, "curl_multi_poll");
    resolve(curl.multi_wakeup, "curl_multi_wakeup");
    resolve(curl.multi_info_read, "curl_multi_info_read");
    resolve(curl.multi_cleanup, "curl_multi_cleanup");
    // The order matters: global_init is itself one of the looked-up pointers, and is called only
    // once the lookups are known to be complete.
    return library.isComplete() && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
#endif

} // namespace

const CurlLibrary *curlLibrary()
{
    // load is a template argument, so whichever variant the build compiled is used without a
    // further condition here.
    return loadedOnce<CurlLibrary, load>();
}

} // namespace queyu
