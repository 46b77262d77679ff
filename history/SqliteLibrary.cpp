/*
 * Fills the table of SQLite function pointers that the history uses. One macro list names the
 * functions, and each of the two load() variants expands it with a macro of its own: one takes the
 * addresses from the linked SQLite, the other looks them up in a library loaded at run time.
 * sqliteLibrary() hands whichever variant was compiled to loadedOnce().
 */
#include "SqliteLibrary.h"

#include "RuntimeLibrary.h"

namespace queyu {

namespace {

// Every function the history uses, by its member's name; the function is sqlite3_<name>.
#define QUEYU_SQLITE_FUNCTIONS(X)                                                                  \
    X(open_v2)                                                                                     \
    X(close)                                                                                       \
    X(close_v2)                                                                                    \
    X(extended_result_codes)                                                                       \
    X(errstr)                                                                                      \
    X(errmsg)                                                                                      \
    X(extended_errcode)                                                                            \
    X(exec)                                                                                        \
    X(free)                                                                                        \
    X(prepare_v3)                                                                                  \
    X(finalize)                                                                                    \
    X(db_handle)                                                                                   \
    X(bind_int64)                                                                                  \
    X(bind_text64)                                                                                 \
    X(bind_null)                                                                                   \
    X(bind_blob64)                                                                                 \
    X(step)                                                                                        \
    X(reset)                                                                                       \
    X(column_int64)                                                                                \
    X(column_text)                                                                                 \
    X(column_blob)                                                                                 \
    X(column_bytes)                                                                                \
    X(column_type)                                                                                 \
    X(busy_timeout)                                                                                \
    X(db_readonly)                                                                                 \
    X(file_control)                                                                                \
    X(last_insert_rowid)                                                                           \
    X(changes64)

#ifdef QUEYU_SQLITE_LINKED
// The program is linked with SQLite (Windows, which has no system SQLite to load).
bool load(SqliteLibrary &sql)
{
// Turns a list entry into an assignment: X(open_v2) becomes sql.open_v2 = &sqlite3_open_v2, so a
// misspelt name or a wrong signature fails to compile.
#define QUEYU_LINK(name) sql.name = &sqlite3_##name;
    QUEYU_SQLITE_FUNCTIONS(QUEYU_LINK)
#undef QUEYU_LINK
    return true;
}
#else
// Loads the library and looks up every function; false when any is missing.
bool load(SqliteLibrary &sql)
{
    // The pointers stored in sql are used after this local object is gone, so they rely on the
    // library staying loaded past its destruction.
    RuntimeLibrary library{{QStringLiteral("sqlite3"), 0}};
    if (!library.isLoaded())
        return false;
#define QUEYU_RESOLVE(name) library.resolve(sql.name, "sqlite3_" #name);
    // X(step) looks up "sqlite3_step" and stores it in sql.step. A failed lookup does not stop the
    // ones after it; the single isComplete() check below covers them together. A new member of
    // SqliteLibrary needs an entry in the list too, or its pointer keeps its null default.
    QUEYU_SQLITE_FUNCTIONS(QUEYU_RESOLVE)
#undef QUEYU_RESOLVE
    return library.isComplete();
}
#endif

} // namespace

const SqliteLibrary *sqliteLibrary()
{
    // Both variants of load() share one signature, so this line serves either build.
    return loadedOnce<SqliteLibrary, load>();
}

} // namespace queyu
