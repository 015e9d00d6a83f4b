#pragma once

// kvarnel --help and --version, answered before any window exists, on standard output. The
// --help text is also the text of the manual page.

#include <iosfwd>
#include <optional>
#include <string>

namespace kvarnel {

std::string WindowHelpText();

// With exactly one argument, --help or --version: prints the text and answers the exit status
// 0. With anything else: nothing, and the window starts as always.
std::optional<int> AnswerInformationOption(int argc, char* argv[], std::ostream& out);

}  // namespace kvarnel
