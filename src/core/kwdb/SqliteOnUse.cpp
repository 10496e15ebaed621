// SQLite's functions as the keyword database calls them, each resolving its
// library entry on first use, so that a program that opens no keyword
// database (the workbench's start, most commands of the command line) never
// loads the library.
#include <sqlite3.h>

#include "core/app/ModuleLoader.h"

namespace {
// SQLite is named with its major version, the file name under which the runtime library is
// installed. The entries below take their prototypes from sqlite3.h and must agree with what that
// library exports.
constexpr char kSqlite[] = "libsqlite3.so.0";
} // namespace

// Binds every entry below to kSqlite. Each line gives the return type, the name, the parameter
// list with types, and the same parameters as bare arguments, and the two lists must match in
// names and order. The XFunc, XFinal and XDestroy aliases above stand for the callback parameters
// of sqlite3_create_function_v2, sqlite3_bind_text and sqlite3_set_auxdata.
#define LEXO_ON_USE(ret, name, params, args) LEXO_SYSTEM_FUNCTION(kSqlite, ret, name, params, args)

using XFunc = void (*)(sqlite3_context*, int, sqlite3_value**);
using XFinal = void (*)(sqlite3_context*);
using XDestroy = void (*)(void*);

// Each entry must keep the exact prototype that sqlite3.h declares for its name, including the
// 64-bit sqlite3_int64 results of sqlite3_changes64 and sqlite3_total_changes64. The callback
// aliases must keep the signatures sqlite3.h gives those parameters. Any SQLite function the
// keyword database starts to call needs its own line here.
LEXO_ON_USE(int, sqlite3_bind_double, (sqlite3_stmt * s, int i, double v), (s, i, v))
LEXO_ON_USE(int, sqlite3_bind_int64, (sqlite3_stmt * s, int i, sqlite3_int64 v), (s, i, v))
LEXO_ON_USE(int, sqlite3_bind_null, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(int, sqlite3_bind_text, (sqlite3_stmt * s, int i, const char* text, int n, XDestroy destroy),
            (s, i, text, n, destroy))
LEXO_ON_USE(int, sqlite3_busy_timeout, (sqlite3 * db, int ms), (db, ms))
LEXO_ON_USE(sqlite3_int64, sqlite3_changes64, (sqlite3 * db), (db))
LEXO_ON_USE(int, sqlite3_clear_bindings, (sqlite3_stmt * s), (s))
LEXO_ON_USE(int, sqlite3_close_v2, (sqlite3 * db), (db))
LEXO_ON_USE(int, sqlite3_column_bytes, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(int, sqlite3_column_count, (sqlite3_stmt * s), (s))
LEXO_ON_USE(const char*, sqlite3_column_decltype, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(double, sqlite3_column_double, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(const char*, sqlite3_column_name, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(const unsigned char*, sqlite3_column_text, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(int, sqlite3_column_type, (sqlite3_stmt * s, int i), (s, i))
LEXO_ON_USE(int, sqlite3_create_function_v2,
            (sqlite3 * db, const char* name, int nArg, int textRep, void* app, XFunc func, XFunc step,
             XFinal final, XDestroy destroy),
            (db, name, nArg, textRep, app, func, step, final, destroy))
LEXO_ON_USE(const char*, sqlite3_errmsg, (sqlite3 * db), (db))
LEXO_ON_USE(const char*, sqlite3_errstr, (int code), (code))
LEXO_ON_USE(int, sqlite3_extended_errcode, (sqlite3 * db), (db))
LEXO_ON_USE(int, sqlite3_extended_result_codes, (sqlite3 * db, int on), (db, on))
LEXO_ON_USE(int, sqlite3_finalize, (sqlite3_stmt * s), (s))
LEXO_ON_USE(int, sqlite3_get_autocommit, (sqlite3 * db), (db))
LEXO_ON_USE(void*, sqlite3_get_auxdata, (sqlite3_context * c, int n), (c, n))
LEXO_ON_USE(int, sqlite3_open_v2, (const char* file, sqlite3** db, int flags, const char* vfs),
            (file, db, flags, vfs))
LEXO_ON_USE(int, sqlite3_prepare_v3,
            (sqlite3 * db, const char* sql, int n, unsigned int flags, sqlite3_stmt** s, const char** tail),
            (db, sql, n, flags, s, tail))
LEXO_ON_USE(int, sqlite3_reset, (sqlite3_stmt * s), (s))
LEXO_ON_USE(void, sqlite3_result_error, (sqlite3_context * c, const char* text, int n), (c, text, n))
LEXO_ON_USE(void, sqlite3_result_int, (sqlite3_context * c, int v), (c, v))
LEXO_ON_USE(void, sqlite3_set_auxdata, (sqlite3_context * c, int n, void* data, XDestroy destroy),
            (c, n, data, destroy))
LEXO_ON_USE(int, sqlite3_step, (sqlite3_stmt * s), (s))
LEXO_ON_USE(int, sqlite3_stmt_readonly, (sqlite3_stmt * s), (s))
LEXO_ON_USE(sqlite3_int64, sqlite3_total_changes64, (sqlite3 * db), (db))
LEXO_ON_USE(int, sqlite3_value_bytes, (sqlite3_value * v), (v))
LEXO_ON_USE(const unsigned char*, sqlite3_value_text, (sqlite3_value * v), (v))
LEXO_ON_USE(int, sqlite3_value_type, (sqlite3_value * v), (v))
