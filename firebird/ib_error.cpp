#include "firebird/ib_error.h"

#include "core/errors.h"

#include <vector>

namespace kvarnel::ib {

namespace {

constexpr std::size_t kLineBufferSize = 20480;

}  // namespace

bool StatusVector::Contains(ISC_STATUS code) const noexcept {
    std::size_t i = 0;
    while (i + 1 < ISC_STATUS_LENGTH && values[i] != isc_arg_end) {
        if (values[i] == isc_arg_gds && values[i + 1] == code) return true;
        // A counted string takes a length and a pointer; every other argument one value.
        i += values[i] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

std::string ComposeDatabaseMessage(const ISC_STATUS* status) {
    const ClientLibrary& client = Client();
    std::vector<char> buffer(kLineBufferSize, '\0');
    // isc_interprete advances its cursor through the vector and never writes to the vector.
    auto* cursor = const_cast<ISC_STATUS*>(status);
    std::string message;
    while (client.isc_interprete(buffer.data(), &cursor) > 0) {
        if (!message.empty() && message.back() != '\n') message += "\r\n";
        message += buffer.data();
        buffer[0] = '\0';
    }
    if (!message.empty() && message.back() == '.') message.pop_back();
    return message;
}

void RaiseDatabaseError(const ISC_STATUS* status) {
    const long sqlCode = Client().isc_sqlcode(status);
    const long errorCode = status[0] == isc_arg_gds ? static_cast<long>(status[1]) : 0;
    std::string message = ComposeDatabaseMessage(status);
    if (sqlCode == -551) throw EIBInterBaseRoleError(std::move(message), sqlCode, errorCode);
    throw EIBInterBaseError(std::move(message), sqlCode, errorCode);
}

}  // namespace kvarnel::ib
