#pragma once

// kvarnel-diff's usage line and its --help text, which is also the text of its manual page.

#include <string>

namespace kvarnel {

inline constexpr const char* kDiffUsage =
    "Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT\n"
    "  or:  kvarnel-diff --example DIR\n"
    "  or:  kvarnel-diff --schema [--format=text|json] LEFT RIGHT\n"
    "  or:  kvarnel-diff --script [--allow-data-loss] [--verify] [--format=text|json]\n"
    "                    LEFT RIGHT\n";

// What a wrong command line gets on stderr: the usage in Hungarian, and where to read more.
inline constexpr const char* kDiffUsageError =
    "Használat: kvarnel-diff [-v] [--format=text|json] BAL JOBB\n"
    "   vagy:  kvarnel-diff --example KÖNYVTÁR\n"
    "   vagy:  kvarnel-diff --schema [--format=text|json] BAL JOBB\n"
    "   vagy:  kvarnel-diff --script [--allow-data-loss] [--verify] [--format=text|json]\n"
    "                       BAL JOBB\n"
    "Részletek: kvarnel-diff --help\n";

std::string DiffHelpText();

}  // namespace kvarnel
