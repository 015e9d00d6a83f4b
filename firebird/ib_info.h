#pragma once

// Reading the answer buffers of isc_database_info and isc_dsql_sql_info: an item byte, a
// two-byte length and that many bytes of value. Lengths come from the client library and are
// checked against the buffer before any byte is read.

#include <optional>
#include <span>

namespace kvarnel::ib {

// The integer value of item when the answer begins with it; nothing when it begins with
// another byte. An item whose length runs past the buffer or does not fit an integer is
// refused with EDatabaseError.
std::optional<long> ReadInfoInteger(std::span<const char> answer, char item);

}  // namespace kvarnel::ib
