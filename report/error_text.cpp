/*
 * Formats failure texts for the two error boxes. ApplicationErrorText builds on FailureMessage and
 * the shared final-dot rule, and IsSilentFailure tells which failures are not shown at all.
 */
#include "report/error_text.h"

#include "core/errors.h"

#include <cstdint>
#include <cstdio>

namespace kvarnel {

namespace {

bool NeedsFinalDot(const std::string& message) {
    // The byte is compared as unsigned, so a UTF-8 final byte (0x80 and up) also gets a dot:
    // "hiba" becomes "hiba.", while "kész!" stays as it is.
    return !message.empty() && static_cast<unsigned char>(message.back()) > '.';
}

}  // namespace

std::string StandardErrorText(const std::string& message) {
    return NeedsFinalDot(message) ? message + "." : message;
}

std::string ApplicationErrorText(const std::exception& failure, const std::string& moduleName) {
    const auto* own = dynamic_cast<const Exception*>(&failure);
    const std::string className = own != nullptr ? own->ClassName() : "Exception";
    const void* address = own != nullptr ? own->Address() : nullptr;
    const std::string message = FailureMessage(failure);

    char where[32];
    // A null address, as for a failure that is not a kvarnel::Exception, prints as sixteen zeros;
    // the 32-byte buffer leaves room for the sixteen digits.
    std::snprintf(where, sizeof where, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    return "Exception " + className + " in module " + moduleName + " at " + where + ".\n" +
           message + (NeedsFinalDot(message) ? "." : "");
}

bool IsSilentFailure(const std::exception& failure) noexcept {
    return dynamic_cast<const EAbort*>(&failure) != nullptr;
}

std::string FailureMessage(const std::exception& failure) {
    const auto* own = dynamic_cast<const Exception*>(&failure);
    return own != nullptr ? own->Message() : std::string(failure.what());
}

}  // namespace kvarnel
