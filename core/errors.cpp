#include "core/errors.h"

#include <utility>

namespace kvarnel {

// Not inlined, so that the return address names the code that raised the failure.
__attribute__((noinline)) Exception::Exception(std::string message)
    : message_(std::move(message)), address_(__builtin_return_address(0)) {}

void Exception::RecordPlace(const std::string& database, const std::string& table) {
    if (!placeDatabase_.empty()) return;
    placeDatabase_ = database;
    placeTable_ = table;
}

EIBError::EIBError(std::string message, long sqlCode, long ibErrorCode)
    : EDatabaseError(std::move(message)), sqlCode_(sqlCode), ibErrorCode_(ibErrorCode) {}

}  // namespace kvarnel
