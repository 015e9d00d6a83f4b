#pragma once

// The binding to the Firebird client library, for db/ only: the library is loaded with dlopen
// once per process and every isc_ function Kvarnel calls is looked up into one table, typed
// after ibase.h's own declarations. No header outside db/ includes this one.

#include <ibase.h>

namespace kvarnel::ib {

// isc_interprete is marked deprecated in ibase.h in favour of fb_interpret; the error text is
// composed with isc_interprete all the same, so naming its type must not warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using InterpreteFunction = decltype(&::isc_interprete);
#pragma GCC diagnostic pop

struct ClientLibrary {
    decltype(&::isc_attach_database) isc_attach_database;
    decltype(&::isc_detach_database) isc_detach_database;
    decltype(&::isc_database_info) isc_database_info;
    decltype(&::isc_vax_integer) isc_vax_integer;
    decltype(&::isc_start_multiple) isc_start_multiple;
    decltype(&::isc_commit_transaction) isc_commit_transaction;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction;
    decltype(&::isc_dsql_alloc_statement2) isc_dsql_alloc_statement2;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare;
    decltype(&::isc_dsql_sql_info) isc_dsql_sql_info;
    decltype(&::isc_dsql_describe) isc_dsql_describe;
    decltype(&::isc_dsql_describe_bind) isc_dsql_describe_bind;
    decltype(&::isc_dsql_execute2) isc_dsql_execute2;
    decltype(&::isc_dsql_set_cursor_name) isc_dsql_set_cursor_name;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement;
    decltype(&::isc_dsql_execute_immediate) isc_dsql_execute_immediate;
    decltype(&::isc_sqlcode) isc_sqlcode;
    // Null when the library lacks them (looked up, but not required, at load).
    decltype(&::isc_open_blob2) isc_open_blob2;
    decltype(&::isc_get_segment) isc_get_segment;
    decltype(&::isc_close_blob) isc_close_blob;
    // The service manager's calls (firebird/ib_service.h); null when the library lacks them.
    decltype(&::isc_service_attach) isc_service_attach;
    decltype(&::isc_service_detach) isc_service_detach;
    decltype(&::isc_service_start) isc_service_start;
    decltype(&::isc_service_query) isc_service_query;
    // Stops the engine's threads; null when the library lacks it.
    decltype(&::fb_shutdown) fb_shutdown;
    InterpreteFunction isc_interprete;
};

// The loaded library's functions. Loads the library first when that has not happened yet, so
// it fails as LoadClientLibrary does.
const ClientLibrary& Client();

}  // namespace kvarnel::ib
