#pragma once

// kvarnel-diff's usage line and its --help text, which is also the text of its manual page.

#include <string>

namespace kvarnel {

inline constexpr const char* kDiffUsage =
    "Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT\n"
    "  or:  kvarnel-diff --example DIR\n"
    "  or:  kvarnel-diff --schema [--format=text|json] LEFT RIGHT\n";

std::string DiffHelpText();

}  // namespace kvarnel
