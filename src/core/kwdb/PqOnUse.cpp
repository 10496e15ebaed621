// libpq's functions as the server backend calls them, each resolving its
// library entry on first use, so that a program that talks to no database
// server never loads libpq and the libraries it needs.
#include <libpq-fe.h>

#include "core/app/ModuleLoader.h"

namespace {
// The library is named with its major version, the file name under which that libpq is installed.
// The signatures below come from libpq-fe.h and must agree with what that version exports.
constexpr char kPq[] = "libpq.so.5";
} // namespace

// Binds every entry below to kPq. Each line gives the return type, the name, the parameter list
// with types, and the same parameters as bare arguments; the two lists must name the same
// parameters in the same order.
#define LEXO_ON_USE(ret, name, params, args) LEXO_SYSTEM_FUNCTION(kPq, ret, name, params, args)

// Each entry repeats the prototype that libpq-fe.h declares for that name; PQconndefaults shows
// the form for a function without parameters, (void) with an empty argument list. A libpq function
// the backend starts to call needs its own line here.
LEXO_ON_USE(int, PQcancel, (PGcancel * cancel, char* errbuf, int errbufsize), (cancel, errbuf, errbufsize))
LEXO_ON_USE(void, PQclear, (PGresult * res), (res))
LEXO_ON_USE(char*, PQcmdTuples, (PGresult * res), (res))
LEXO_ON_USE(PQconninfoOption*, PQconndefaults, (void), ())
LEXO_ON_USE(PGconn*, PQconnectdbParams, (const char* const* keywords, const char* const* values, int expand),
            (keywords, values, expand))
LEXO_ON_USE(void, PQconninfoFree, (PQconninfoOption * options), (options))
LEXO_ON_USE(PQconninfoOption*, PQconninfoParse, (const char* conninfo, char** errmsg), (conninfo, errmsg))
LEXO_ON_USE(char*, PQerrorMessage, (const PGconn* conn), (conn))
LEXO_ON_USE(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query))
LEXO_ON_USE(PGresult*, PQexecParams,
            (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
             const char* const* paramValues, const int* paramLengths, const int* paramFormats, int resultFormat),
            (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat))
LEXO_ON_USE(void, PQfinish, (PGconn * conn), (conn))
LEXO_ON_USE(void, PQfreeCancel, (PGcancel * cancel), (cancel))
LEXO_ON_USE(void, PQfreemem, (void* ptr), (ptr))
LEXO_ON_USE(Oid, PQftype, (const PGresult* res, int field), (res, field))
LEXO_ON_USE(PGcancel*, PQgetCancel, (PGconn * conn), (conn))
LEXO_ON_USE(PGresult*, PQgetResult, (PGconn * conn), (conn))
LEXO_ON_USE(int, PQgetisnull, (const PGresult* res, int tup, int field), (res, tup, field))
LEXO_ON_USE(int, PQgetlength, (const PGresult* res, int tup, int field), (res, tup, field))
LEXO_ON_USE(char*, PQgetvalue, (const PGresult* res, int tup, int field), (res, tup, field))
LEXO_ON_USE(int, PQnfields, (const PGresult* res), (res))
LEXO_ON_USE(int, PQntuples, (const PGresult* res), (res))
LEXO_ON_USE(int, PQputCopyData, (PGconn * conn, const char* buffer, int nbytes), (conn, buffer, nbytes))
LEXO_ON_USE(int, PQputCopyEnd, (PGconn * conn, const char* errormsg), (conn, errormsg))
LEXO_ON_USE(char*, PQresultErrorField, (const PGresult* res, int fieldcode), (res, fieldcode))
LEXO_ON_USE(char*, PQresultErrorMessage, (const PGresult* res), (res))
LEXO_ON_USE(ExecStatusType, PQresultStatus, (const PGresult* res), (res))
LEXO_ON_USE(PQnoticeProcessor, PQsetNoticeProcessor, (PGconn * conn, PQnoticeProcessor proc, void* arg),
            (conn, proc, arg))
LEXO_ON_USE(ConnStatusType, PQstatus, (const PGconn* conn), (conn))
LEXO_ON_USE(PGTransactionStatusType, PQtransactionStatus, (const PGconn* conn), (conn))
