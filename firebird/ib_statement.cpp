/*
 * Wraps the client library's DSQL calls: a resizable extended descriptor area with one data buffer
 * and null indicator per entry, and a statement whose handle, cursor flag, input flag and
 * statement type live across calls. A statement is used as Prepare, then ReadStatementType,
 * DescribeInput and Describe, then Execute, Fetch until false, Close, and finally Drop. Describing
 * fills a descriptor, and its buffers are then pointed at by the descriptor's entries, so the
 * descriptor has to outlive every fetch into it. Failing client calls become exceptions through
 * Check or RaiseDatabaseError.
 */
#include "firebird/ib_statement.h"

#include "core/errors.h"
#include "firebird/ib_error.h"
#include "firebird/ib_info.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <random>

namespace kvarnel::ib {

namespace {

constexpr ISC_STATUS kInvalidStatementHandle = 335544485;  // isc_bad_stmt_handle
constexpr ISC_STATUS kCursorError = 335544572;             // isc_dsql_cursor_err
constexpr ISC_STATUS kCursorCloseError = 335544577;        // isc_dsql_cursor_close_err
// The answer of isc_dsql_fetch when no row is left; Fetch reads it as the end of the data, not as
// an error.
constexpr ISC_STATUS kEndOfData = 100;

// The low bit of sqltype marks a nullable column; clearing it leaves the type alone, so
// SQL_VARYING|1 and SQL_VARYING both give SQL_VARYING.
int BaseType(const XSQLVAR& var) noexcept { return var.sqltype & ~1; }

// Bytes a value of the described type occupies in its data buffer.
std::size_t DataLength(const XSQLVAR& var) noexcept {
    // sqllen is a signed short, read through unsigned short so a length above 32767 does not turn
    // negative; a VARYING of sqllen 20 takes 22 bytes, its two-byte length first, and any other
    // type takes at least 1 byte so its buffer is never empty.
    const auto length = static_cast<std::size_t>(static_cast<unsigned short>(var.sqllen));
    switch (BaseType(var)) {
        case SQL_VARYING: return length + sizeof(short);
        default: return std::max<std::size_t>(length, 1);
    }
}

}  // namespace

SqlDescriptor::SqlDescriptor(int capacity) { Resize(capacity); }

void SqlDescriptor::Resize(int capacity) {
    // A capacity of zero or below still gets room for one entry.
    const int n = std::max(capacity, 1);
    // calloc zeroes the area, so sqld and every entry start at 0; Free releases it with std::free
    // to match.
    auto* area = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (area == nullptr) throw std::bad_alloc();
    area->version = SQLDA_VERSION1;
    area->sqln = static_cast<ISC_SHORT>(n);
    area_.reset(area);
    // The old buffers belonged to the old entries, so after a resize AllocateBuffers must run
    // again once the area is described.
    buffers_.clear();
}

XSQLVAR& SqlDescriptor::Var(int index) {
    if (index < 0 || index >= Count()) throw EDatabaseError("Column index out of range");
    return area_->sqlvar[index];
}

const XSQLVAR& SqlDescriptor::Var(int index) const {
    if (index < 0 || index >= Count()) throw EDatabaseError("Column index out of range");
    return area_->sqlvar[index];
}

std::string_view SqlDescriptor::AliasName(int index) const {
    const XSQLVAR& var = Var(index);
    // The stored length is clamped to the array, so a bad length never reads past the entry.
    const auto length = std::clamp<int>(var.aliasname_length, 0, sizeof var.aliasname);
    return {var.aliasname, static_cast<std::size_t>(length)};
}

int SqlDescriptor::IndexOf(std::string_view name) const noexcept {
    for (int i = 0; i < Count(); ++i) {
        if (AliasName(i) == name) return i;
    }
    return -1;
}

// Each buffer is its own heap object, so the sqldata and sqlind pointers stored in the entry stay
// valid while buffers_ grows.
void SqlDescriptor::AllocateBuffers() {
    buffers_.clear();
    for (int i = 0; i < Count(); ++i) {
        XSQLVAR& var = area_->sqlvar[i];
        auto buffer = std::make_unique<Buffer>();
        buffer->data.assign(DataLength(var), '\0');
        var.sqldata = buffer->data.data();
        var.sqlind = &buffer->indicator;
        buffers_.push_back(std::move(buffer));
    }
}

bool SqlDescriptor::IsNull(int index) const {
    const XSQLVAR& var = Var(index);
    // A column without the nullable bit is never null, whatever its indicator holds.
    return (var.sqltype & 1) != 0 && var.sqlind != nullptr && *var.sqlind < 0;
}

std::string SqlDescriptor::Text(int index) const {
    const XSQLVAR& var = Var(index);
    if (IsNull(index) || var.sqldata == nullptr) return {};
    const auto length = static_cast<std::size_t>(static_cast<unsigned short>(var.sqllen));
    switch (BaseType(var)) {
        case SQL_TEXT: return std::string(var.sqldata, length);
        case SQL_VARYING: {
            short actual = 0;
            // The first two bytes hold the actual length; it is capped at sqllen, so a prefix of
            // 50 on a column of sqllen 20 still yields only 20 bytes.
            std::memcpy(&actual, var.sqldata, sizeof actual);
            const auto n = std::min<std::size_t>(static_cast<unsigned short>(actual), length);
            return std::string(var.sqldata + sizeof actual, n);
        }
        default: throw EDatabaseError("Column is not of a character type");
    }
}

long long SqlDescriptor::Integer(int index) const {
    const XSQLVAR& var = Var(index);
    if (IsNull(index) || var.sqldata == nullptr) return 0;
    // Each type is read at its own width and widened to long long; sqlscale is not consulted.
    switch (BaseType(var)) {
        case SQL_SHORT: {
            ISC_SHORT v = 0;
            std::memcpy(&v, var.sqldata, sizeof v);
            return v;
        }
        case SQL_LONG: {
            ISC_LONG v = 0;
            std::memcpy(&v, var.sqldata, sizeof v);
            return v;
        }
        case SQL_INT64: {
            ISC_INT64 v = 0;
            std::memcpy(&v, var.sqldata, sizeof v);
            return v;
        }
        default: throw EDatabaseError("Column is not of an integer type");
    }
}

void SqlDescriptor::SetText(int index, std::string_view value) {
    // A descriptor whose buffers were never allocated is refused here; a negative index is refused
    // by Var before buffers_ is indexed.
    if (index >= static_cast<int>(buffers_.size()))
        throw EDatabaseError("Column index out of range");
    // sqllen is an ISC_SHORT, so 32767 bytes is the longest value it can describe.
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<ISC_SHORT>::max())) {
        throw EDatabaseError("A parameter value of " + std::to_string(value.size()) +
                             " bytes is longer than the client library takes");
    }
    XSQLVAR& var = Var(index);
    Buffer& buffer = *buffers_[static_cast<std::size_t>(index)];
    buffer.data.assign(value.begin(), value.end());
    // An empty value still gets one byte, so sqldata is not null; sqllen 0 says no bytes are used.
    if (buffer.data.empty()) buffer.data.push_back('\0');
    buffer.indicator = 0;
    // The parameter becomes nullable fixed-length text of exactly these bytes, whatever type it
    // was described as, and its indicator of 0 marks it not null.
    var.sqltype = SQL_TEXT | 1;
    var.sqllen = static_cast<ISC_SHORT>(value.size());
    var.sqldata = buffer.data.data();
    var.sqlind = &buffer.indicator;
}

IBStatement::IBStatement(const DatabaseHandle& database, IBTransaction& transaction,
                         int dialect) noexcept
    : database_(database), transaction_(transaction), dialect_(dialect) {}

void IBStatement::Prepare(const std::string& text) {
    const ClientLibrary& client = Client();
    if (!handle_) {
        StatusVector status;
        isc_db_handle database = database_.Get();
        if (client.isc_dsql_alloc_statement2(status.get(), &database, handle_.Address()) != 0) {
            // Reset on failure so that Allocated reports no handle held.
            handle_.Reset();
            RaiseDatabaseError(status.get());
        }
    }
    // A new prepare forgets the cursor, the parameters and the type, so the describe calls and
    // ReadStatementType must be repeated after it.
    cursorOpen_ = false;
    hasInput_ = false;
    statementType_ = 0;
    StatusVector status;
    if (client.isc_dsql_prepare(status.get(), transaction_.Handle(), handle_.Address(), 0,
                                text.c_str(), static_cast<unsigned short>(dialect_),
                                nullptr) != 0) {
        // The handle is dropped, so the next Prepare allocates a new one.
        handle_.ReleaseQuietly();
        RaiseDatabaseError(status.get());
    }
}

int IBStatement::ReadStatementType() {
    const char items[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    StatusVector status;
    Check(Client().isc_dsql_sql_info(status.get(), handle_.Address(), sizeof items, items,
                                     sizeof answer, answer),
          status);
    // When the item is missing from the answer, the type reads as 0, and Execute then treats the
    // statement as no select.
    statementType_ = static_cast<int>(ReadInfoInteger(answer, isc_info_sql_stmt_type).value_or(0));
    return statementType_;
}

void IBStatement::DescribeInto(SqlDescriptor& descriptor, bool input) {
    const ClientLibrary& client = Client();
    auto describe = input ? client.isc_dsql_describe_bind : client.isc_dsql_describe;
    // The area is first cut to one entry to learn the count: for 5 columns the first call sets
    // sqld to 5 with sqln 1, the area is resized to 5, and the second call fills all five.
    if (descriptor.Capacity() != 1) descriptor.Resize(1);
    StatusVector status;
    Check(describe(status.get(), handle_.Address(), SQLDA_VERSION1, descriptor.Get()), status);
    if (descriptor.Described() > descriptor.Capacity()) {
        descriptor.Resize(descriptor.Described());
        StatusVector again;
        Check(describe(again.get(), handle_.Address(), SQLDA_VERSION1, descriptor.Get()), again);
    }
    // Buffers come last, because the Resize above drops them.
    descriptor.AllocateBuffers();
}

void IBStatement::Describe() { DescribeInto(output_, false); }

void IBStatement::DescribeInput() {
    DescribeInto(input_, true);
    hasInput_ = input_.Count() > 0;
}

void IBStatement::Execute() {
    StatusVector status;
    Check(Client().isc_dsql_execute2(status.get(), transaction_.Handle(), handle_.Address(),
                                     SQLDA_VERSION1, hasInput_ ? input_.Get() : nullptr, nullptr),
          status);
    // Only the two select types open a cursor, so ReadStatementType must run before Execute or
    // Close will not close a select's cursor.
    cursorOpen_ = statementType_ == isc_info_sql_stmt_select ||
                  statementType_ == isc_info_sql_stmt_select_for_upd;
}

void IBStatement::SetCursorName(const std::string& name) {
    StatusVector status;
    Check(Client().isc_dsql_set_cursor_name(status.get(), handle_.Address(), name.c_str(), 0),
          status);
}

bool IBStatement::Fetch() {
    StatusVector status;
    const ISC_STATUS result = Client().isc_dsql_fetch(
        status.get(), handle_.Address(), static_cast<unsigned short>(dialect_), output_.Get());
    if (result == 0) return true;
    if (result == kEndOfData || status.Contains(kCursorError)) return false;
    RaiseDatabaseError(status.get());
}

void IBStatement::Close() {
    // The flag is cleared before the call, so a failed close is not tried again.
    if (!cursorOpen_) return;
    cursorOpen_ = false;
    StatusVector status;
    if (Client().isc_dsql_free_statement(status.get(), handle_.Address(), DSQL_close) != 0) {
        // These two errors count as the cursor being closed already.
        if (!status.Contains(kInvalidStatementHandle) && !status.Contains(kCursorCloseError)) {
            // A failed close skips the drop: the handle is left to the detach, which frees it.
            handle_.Reset();
            RaiseDatabaseError(status.get());
        }
    }
}

void IBStatement::Drop() {
    if (!handle_) return;
    cursorOpen_ = false;
    hasInput_ = false;
    StatusVector status;
    if (Client().isc_dsql_free_statement(status.get(), handle_.Address(), DSQL_drop) != 0) {
        // An invalid handle counts as already freed; in every other case the handle is let go at
        // the end.
        if (!status.Contains(kInvalidStatementHandle)) {
            handle_.Reset();  // not dropped a second time
            RaiseDatabaseError(status.get());
        }
    }
    handle_.Reset();
}

std::string RandomCursorName() {
    // Each thread gets its own generator, seeded once, so calls on different threads share no
    // state.
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> digit(0, 9);
    std::string name(8, '0');
    for (char& c : name) c = static_cast<char>('0' + digit(generator));
    return name;
}

}  // namespace kvarnel::ib
