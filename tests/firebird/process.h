#pragma once

// Runs a program in a child process and collects what it printed, for the tests that need a
// process of their own: the client library is loaded once per process, and some tests run as
// another user.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kvarnel::testing {

struct ProcessResult {
    int exitCode = -1;  // -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs argv[0] (searched in PATH) with the current environment, changed by environment: a
// value sets the variable, nullopt removes it.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& environment);

}  // namespace kvarnel::testing
