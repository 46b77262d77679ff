#pragma once

#include <curl/curl.h>

namespace queyu {

// The libcurl functions the queries and the webhooks use, looked up in libcurl.so.4 when the first
// query needs them rather than linked: a program that runs no query never loads libcurl and the
// libraries it pulls in (TLS, Kerberos, LDAP...), which would cost its start time and memory.
struct CurlLibrary
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_getdate) getdate = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_setopt) multi_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_socket_action) multi_socket_action = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

// libcurl's functions, loaded and prepared (curl_global_init) once for the whole process on the
// first call; any thread may call it any number of times. Null when libcurl.so.4 cannot be
// loaded, lacks one of the functions or fails to initialise; later calls give the same answer.
// Where the program is linked with libcurl (QUEYU_CURL_LINKED, as on Windows), the functions are
// the linked ones and only a failed curl_global_init gives null.
const CurlLibrary *curlLibrary();

} // namespace queyu
