#pragma once

// The one place where a failed client-library call becomes Kvarnel's error.

#include "firebird/ib_client.h"

#include <string>

namespace kvarnel::ib {

// One status vector per call; the client library fills it on failure.
struct StatusVector {
    ISC_STATUS_ARRAY values{};

    ISC_STATUS* get() noexcept { return values; }
    const ISC_STATUS* get() const noexcept { return values; }
    // The first error code of a failed call, 0 after success.
    ISC_STATUS ErrorCode() const noexcept { return values[0] == isc_arg_gds ? values[1] : 0; }
    // Whether code is among the vector's error codes. The library often reports a specific
    // error behind a general one ("Dynamic SQL Error", an SQL code), so all are looked at.
    bool Contains(ISC_STATUS code) const noexcept;
};

// The client library's lines for the status vector, one isc_interprete call each, joined by
// CR LF (none is added after a line that already ends in LF), one final "." removed.
std::string ComposeDatabaseMessage(const ISC_STATUS* status);

// EIBInterBaseRoleError when the SQL code is -551, else EIBInterBaseError, with the composed
// message, the SQL code and the first error code.
[[noreturn]] void RaiseDatabaseError(const ISC_STATUS* status);

// Raises the database error when a client call answered anything but 0.
inline void Check(ISC_STATUS result, const StatusVector& status) {
    if (result != 0) RaiseDatabaseError(status.get());
}

}  // namespace kvarnel::ib
