#pragma once

// kvarnel-diff's command line: what to do, and with which options.

#include "cli/diff_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace kvarnel {

struct CommandLine {
    enum class Action {
        Help,     // --help
        Version,  // --version
        Example,  // --example DIR
        Compare,  // [options] LEFT RIGHT
        Usage,    // anything else: the usage line on stderr
    };
    Action action = Action::Usage;
    DiffOptions options;
    std::string left;  // as written; for Example the directory
    std::string right;
};

// The arguments after the program's name. Options come before LEFT and RIGHT, in any order.
CommandLine ParseCommandLine(std::vector<std::string_view> args);

// The window always hands absolute paths: a local path is made absolute, an empty one stays
// empty (nothing chosen), and a server's connection string goes to the client library as
// written.
std::string AbsoluteDatabaseName(const std::string& name);

}  // namespace kvarnel
