#pragma once

// The texts with which a front end shows a failure: the standard error box (caption "Kvarnel")
// and the start-up failure box (caption "Application Error").

#include <exception>
#include <string>

namespace kvarnel {

inline constexpr const char* kApplicationTitle = "Kvarnel";
inline constexpr const char* kApplicationErrorCaption = "Application Error";

// The message with "." appended when it is not empty and its last byte sorts above ".": after a
// letter, a digit or "?", not after "!", ")" or ".".
std::string StandardErrorText(const std::string& message);

// "Exception <class> in module <module> at <address>.\n<message>" and a final "." by the rule
// above.
std::string ApplicationErrorText(const std::exception& failure, const std::string& moduleName);

// True for failures that are shown nowhere (EAbort).
bool IsSilentFailure(const std::exception& failure) noexcept;

// The message of any failure: a kvarnel::Exception's own, else what().
std::string FailureMessage(const std::exception& failure);

}  // namespace kvarnel
