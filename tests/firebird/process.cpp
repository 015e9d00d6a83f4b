/*
 * Runs a program in a forked child and collects its exit code and everything it printed. The
 * child's stdout and stderr go to two anonymous temporary files, which the parent reads back after
 * waitpid returns. The environment is built before the fork: inherited entries named in the map
 * are dropped, then each map entry with a value is appended, so nullopt removes a variable.
 */
#include "tests/firebird/process.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvarnel::testing {

namespace {

std::string ReadAll(std::FILE* file) {
    std::string text;
    // The child's writes share this file's offset and leave it at the end, so without the rewind
    // fread would return nothing.
    std::rewind(file);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::optional<std::string>>& environment) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) throw std::runtime_error("tmpfile failed");

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        // An entry without '=' gives npos here, so the whole entry counts as the name.
        const auto name = entry.substr(0, entry.find('='));
        if (environment.find(name) == environment.end()) env.push_back(entry);
    }
    for (const auto& [name, value] : environment) {
        if (value) env.push_back(name + "=" + *value);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The char pointers below point into these copies, so env and args must stay alive until
    // execvpe has run.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        execvpe(argp[0], argp.data(), envp.data());
        // Reached only if execvpe fails; _exit skips the parent's stdio buffers and destructors
        // that the child inherited.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);

    ProcessResult result;
    // A child ended by a signal has no exit status and reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return result;
}

}  // namespace kvarnel::testing
