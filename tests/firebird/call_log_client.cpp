// A stand-in for the client library that logs each call Kvarnel makes and passes it on to the
// real libfbclient.so.2. Kvarnel loads it through KVARNEL_CLIENT_LIBRARY; each call appends one
// line to the file that KVARNEL_CALL_LOG names (nothing is logged when that is unset):
//
//   isc_attach_database path_length=N path=... dpb_length=16 dpb=1,28,7,KORVENT,29,4,**** -> 0
//
// The function name, the arguments that matter, then " -> " and the return value. A password
// in a parameter block is written as one '*' per byte, never as its bytes.

#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include <dlfcn.h>

namespace {

// The real library, opened once; a missing library or function ends the process, as nothing
// can be passed on without it.
void* RealSymbol(const char* name) {
    // A function-local static, so the library is opened once and safely across threads. dlsym is
    // given this handle, so it finds libfbclient's own function rather than the same-named wrapper
    // below.
    static void* const library = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
    void* address = library != nullptr ? dlsym(library, name) : nullptr;
    if (address == nullptr) {
        std::fprintf(stderr, "call_log_client: no %s in libfbclient.so.2\n", name);
        std::abort();
    }
    return address;
}

// Each wrapper gets a static pointer typed from the ibase.h declaration. The symbol is looked up
// only on that wrapper's first call.
#define KVARNEL_REAL(function) \
    static const auto real = reinterpret_cast<decltype(&::function)>(RealSymbol(#function))

// The variable is read on every call, and an empty value counts as unset. Each line is opened,
// appended and closed at once, so every logged line reaches the file. The mutex keeps lines from
// different threads from interleaving.
void Log(const std::string& line) {
    static std::mutex mutex;
    const char* path = std::getenv("KVARNEL_CALL_LOG");
    if (path == nullptr || *path == '\0') return;
    const std::lock_guard lock(mutex);
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

// For example, 100 gives " -> 100".
std::string Result(long value) { return " -> " + std::to_string(value); }

// Records only whether the pointer was given, never what it points to.
std::string Null(const void* pointer) { return pointer == nullptr ? "null" : "set"; }

// Bytes as decimal numbers separated by commas.
std::string Numbers(const char* bytes, long length) {
    // For example, bytes {1, 28} give "1,28". The cast keeps bytes of 128 and above from printing
    // as negative numbers. A null pointer gives an empty string.
    std::string text;
    for (long i = 0; bytes != nullptr && i < length; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

// Text with CR, LF, backslash and other control bytes written as escapes.
std::string Escaped(std::string_view text) {
    // Keeps each log entry on a single line: "a\r\nb" is written as a\r\nb with visible
    // backslashes. Bytes of 127 and above pass through unchanged.
    std::string out;
    for (const char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (static_cast<unsigned char>(c) < 32) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Rejects blanks, control bytes, bytes beyond '~' and commas, since commas separate the fields of
// a logged block. Empty text counts as printable.
bool Printable(std::string_view text) {
    for (const char c : text) {
        if (c <= ' ' || c > '~' || c == ',') return false;
    }
    return true;
}

// The version byte, then each item as code, length and value: printable values as text, others
// as numbers, passwords as '*'s. A block that does not parse ends in "?" from where it breaks.
std::string ParameterBlock(const char* dpb, short length) {
    // A null or empty block is logged as "dpb=" with nothing after it.
    if (dpb == nullptr || length <= 0) return {};
    std::string text = std::to_string(static_cast<unsigned char>(dpb[0]));
    for (short at = 1; at < length;) {
        const auto code = static_cast<unsigned char>(dpb[at]);
        // An item needs its code byte, its length byte and all of its value inside the block. The
        // sum is computed as int, so it cannot wrap around in short.
        if (at + 1 >= length || at + 2 + static_cast<unsigned char>(dpb[at + 1]) > length) {
            return text + ",?";
        }
        const auto size = static_cast<unsigned char>(dpb[at + 1]);
        const std::string_view value(dpb + at + 2, size);
        text += "," + std::to_string(code) + "," + std::to_string(size) + ",";
        // Only the value is masked. The count of '*' still shows the password's length.
        if (code == isc_dpb_password || code == isc_dpb_password_enc) {
            text += std::string(size, '*');
        } else if (Printable(value)) {
            text += value;
        } else {
            text += Numbers(value.data(), size);
        }
        // Worked example for a 16-byte block: version at 0; at=1 holds a 7-byte value, so at
        // becomes 10; a 4-byte value follows, so at becomes 16 and the loop ends.
        at = static_cast<short>(at + 2 + size);
    }
    return text;
}

// One entry of the block isc_start_multiple reads (ibase.h declares no type for it).
struct TransactionExistenceBlock {
    isc_db_handle* database;
    long tpbLength;
    const char* tpb;
};

}  // namespace

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short pathLength,
                                          const ISC_SCHAR* path, isc_db_handle* handle,
                                          short dpbLength, const ISC_SCHAR* dpb) {
    KVARNEL_REAL(isc_attach_database);
    // The real call runs first, so the line can carry its result. The status and result are passed
    // back unchanged.
    const ISC_STATUS result = real(status, pathLength, path, handle, dpbLength, dpb);
    // A length of zero or less means the path is taken as NUL-terminated.
    const std::string_view shown =
        path == nullptr  ? std::string_view()
        : pathLength > 0 ? std::string_view(path, static_cast<std::size_t>(pathLength))
                         : std::string_view(path);
    Log("isc_attach_database path_length=" + std::to_string(pathLength) +
        " path=" + Escaped(shown) + " dpb_length=" + std::to_string(dpbLength) +
        " dpb=" + ParameterBlock(dpb, dpbLength) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* handle) {
    KVARNEL_REAL(isc_detach_database);
    const ISC_STATUS result = real(status, handle);
    // Handle-only calls log just their name and result.
    Log("isc_detach_database" + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_database_info(ISC_STATUS* status, isc_db_handle* handle, short itemLength,
                                        const ISC_SCHAR* items, short bufferLength,
                                        ISC_SCHAR* buffer) {
    KVARNEL_REAL(isc_database_info);
    const ISC_STATUS result = real(status, handle, itemLength, items, bufferLength, buffer);
    Log("isc_database_info items=" + Numbers(items, itemLength) +
        " buffer_length=" + std::to_string(bufferLength) + Result(result));
    return result;
}

ISC_LONG ISC_EXPORT isc_vax_integer(const ISC_SCHAR* bytes, short length) {
    KVARNEL_REAL(isc_vax_integer);
    const ISC_LONG result = real(bytes, length);
    // Logging the decoded value puts the numbers read from info buffers into the log.
    Log("isc_vax_integer length=" + std::to_string(length) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* status, isc_tr_handle* handle, short count,
                                         void* blocks) {
    KVARNEL_REAL(isc_start_multiple);
    const ISC_STATUS result = real(status, handle, count, blocks);
    std::string line = "isc_start_multiple count=" + std::to_string(count);
    const auto* teb = static_cast<const TransactionExistenceBlock*>(blocks);
    // A null block or a count of zero or less logs no tpb lengths.
    for (short i = 0; teb != nullptr && i < count; ++i) {
        line += " tpb_length=" + std::to_string(teb[i].tpbLength);
    }
    Log(line + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* handle) {
    KVARNEL_REAL(isc_commit_transaction);
    const ISC_STATUS result = real(status, handle);
    Log("isc_commit_transaction" + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* handle) {
    KVARNEL_REAL(isc_rollback_transaction);
    const ISC_STATUS result = real(status, handle);
    Log("isc_rollback_transaction" + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_alloc_statement2(ISC_STATUS* status, isc_db_handle* database,
                                                isc_stmt_handle* handle) {
    KVARNEL_REAL(isc_dsql_alloc_statement2);
    const ISC_STATUS result = real(status, database, handle);
    Log("isc_dsql_alloc_statement2" + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction,
                                       isc_stmt_handle* handle, unsigned short length,
                                       const ISC_SCHAR* text, unsigned short dialect, XSQLDA* out) {
    KVARNEL_REAL(isc_dsql_prepare);
    const ISC_STATUS result = real(status, transaction, handle, length, text, dialect, out);
    // The length is unsigned, so only zero selects the NUL-terminated reading.
    const std::string_view shown = text == nullptr ? std::string_view()
                                   : length > 0    ? std::string_view(text, length)
                                                   : std::string_view(text);
    Log("isc_dsql_prepare dialect=" + std::to_string(dialect) + " length=" +
        std::to_string(length) + " out=" + Null(out) + " text=" + Escaped(shown) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_sql_info(ISC_STATUS* status, isc_stmt_handle* handle,
                                        short itemLength, const ISC_SCHAR* items,
                                        short bufferLength, ISC_SCHAR* buffer) {
    KVARNEL_REAL(isc_dsql_sql_info);
    const ISC_STATUS result = real(status, handle, itemLength, items, bufferLength, buffer);
    Log("isc_dsql_sql_info items=" + Numbers(items, itemLength) +
        " buffer_length=" + std::to_string(bufferLength) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* handle,
                                        unsigned short version, XSQLDA* out) {
    KVARNEL_REAL(isc_dsql_describe);
    const ISC_STATUS result = real(status, handle, version, out);
    Log("isc_dsql_describe da_version=" + std::to_string(version) + " out=" + Null(out) +
        Result(result));
    return result;
}

// The parameters a statement is executed with: "null", or each character value in brackets.
std::string Parameters(const XSQLDA* in) {
    if (in == nullptr) return "null";
    std::string text;
    for (int i = 0; i < in->sqld && i < in->sqln; ++i) {
        const XSQLVAR& var = in->sqlvar[i];
        if ((var.sqltype & ~1) == SQL_TEXT && var.sqldata != nullptr) {
            text += "[" + std::string(var.sqldata, static_cast<unsigned short>(var.sqllen)) + "]";
        } else {
            text += "[type " + std::to_string(var.sqltype) + "]";
        }
    }
    return text;
}

ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle* handle,
                                             unsigned short version, XSQLDA* in) {
    KVARNEL_REAL(isc_dsql_describe_bind);
    const ISC_STATUS result = real(status, handle, version, in);
    Log("isc_dsql_describe_bind da_version=" + std::to_string(version) + " in=" + Null(in) +
        Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* transaction,
                                        isc_stmt_handle* handle, unsigned short version,
                                        const XSQLDA* in, const XSQLDA* out) {
    KVARNEL_REAL(isc_dsql_execute2);
    const ISC_STATUS result = real(status, transaction, handle, version, in, out);
    Log("isc_dsql_execute2 da_version=" + std::to_string(version) + " in=" + Parameters(in) +
        " out=" + Null(out) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_set_cursor_name(ISC_STATUS* status, isc_stmt_handle* handle,
                                               const ISC_SCHAR* name, unsigned short type) {
    KVARNEL_REAL(isc_dsql_set_cursor_name);
    const ISC_STATUS result = real(status, handle, name, type);
    // A null name is logged as empty.
    Log("isc_dsql_set_cursor_name name=" + Escaped(name != nullptr ? name : "") +
        " type=" + std::to_string(type) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* handle,
                                     unsigned short dialect, const XSQLDA* out) {
    KVARNEL_REAL(isc_dsql_fetch);
    const ISC_STATUS result = real(status, handle, dialect, out);
    // At the end of the cursor, the fetch returns 100, which appears in the log as "-> 100".
    Log("isc_dsql_fetch dialect=" + std::to_string(dialect) + " out=" + Null(out) + Result(result));
    return result;
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* handle,
                                              unsigned short option) {
    KVARNEL_REAL(isc_dsql_free_statement);
    const ISC_STATUS result = real(status, handle, option);
    // The option is logged as its number; closing and dropping a statement show up as separate
    // calls.
    Log("isc_dsql_free_statement option=" + std::to_string(option) + Result(result));
    return result;
}

// Loaded with the others; only kvarnel-diff --example calls it (to create database files).
ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* database,
                                                 isc_tr_handle* transaction, unsigned short length,
                                                 const ISC_SCHAR* statement, unsigned short dialect,
                                                 const XSQLDA* in) {
    KVARNEL_REAL(isc_dsql_execute_immediate);
    const ISC_STATUS result = real(status, database, transaction, length, statement, dialect, in);
    // The statement is logged up to its terminating NUL; the length argument is not used for the
    // logged text.
    Log("isc_dsql_execute_immediate statement=" + Escaped(statement != nullptr ? statement : "") +
        " dialect=" + std::to_string(dialect) + Result(result));
    return result;
}

ISC_LONG ISC_EXPORT isc_sqlcode(const ISC_STATUS* status) {
    KVARNEL_REAL(isc_sqlcode);
    const ISC_LONG result = real(status);
    Log("isc_sqlcode" + Result(result));
    return result;
}

// Deprecated in ibase.h in favour of fb_interpret; Kvarnel calls it all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
ISC_LONG ISC_EXPORT isc_interprete(ISC_SCHAR* buffer, ISC_STATUS** status) {
    KVARNEL_REAL(isc_interprete);
    // Only the return value is logged, not the message written into the buffer.
    const ISC_LONG result = real(buffer, status);
    Log("isc_interprete" + Result(result));
    return result;
}
#pragma GCC diagnostic pop
