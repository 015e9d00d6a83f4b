/*
 * Reads one integer item from an information answer, checking the item byte, then the two-byte
 * length, against the buffer before any value byte is read.
 */
#include "firebird/ib_info.h"

#include "core/errors.h"
#include "firebird/ib_client.h"

namespace kvarnel::ib {

namespace {

constexpr std::size_t kLengthBytes = 2;
constexpr std::size_t kMaxValueBytes = 4;

}  // namespace

std::optional<long> ReadInfoInteger(std::span<const char> answer, char item) {
    if (answer.empty() || answer[0] != item) return std::nullopt;
    const ClientLibrary& client = Client();
    if (answer.size() < 1 + kLengthBytes) {
        throw EDatabaseError("The database's information answer is cut short");
    }
    const long length = client.isc_vax_integer(answer.data() + 1, kLengthBytes);
    // The value must hold 1 to 4 bytes and fit the buffer: a 7-byte answer passes length 4
    // (1+2+4=7) but refuses length 5.
    if (length < 1 || static_cast<std::size_t>(length) > kMaxValueBytes ||
        1 + kLengthBytes + static_cast<std::size_t>(length) > answer.size()) {
        throw EDatabaseError("The database's information answer is malformed");
    }
    return client.isc_vax_integer(answer.data() + 1 + kLengthBytes, static_cast<short>(length));
}

}  // namespace kvarnel::ib
