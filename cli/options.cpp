/*
 * Turns the arguments into a CommandLine, leaving the action at Usage for any shape it does not
 * accept. The whole-line forms (--help, --version, --example DIR) match only at their exact
 * argument counts. Otherwise leading options are consumed until the first argument that is not
 * one, and exactly two must remain as LEFT and RIGHT.
 */
#include "cli/options.h"

#include "core/connection_string.h"

#include <filesystem>
#include <system_error>

namespace kvarnel {

CommandLine ParseCommandLine(std::vector<std::string_view> args) {
    CommandLine line;
    if (args.size() == 1 && args[0] == "--help") {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (args.size() == 1 && args[0] == "--version") {
        line.action = CommandLine::Action::Version;
        return line;
    }
    if (args.size() == 2 && args[0] == "--example") {
        line.action = CommandLine::Action::Example;
        line.left = std::string(args[1]);
        return line;
    }
    bool badOption = false;
    // Each pass erases the front argument, so the first unrecognised one stays at args[0] and
    // becomes LEFT.
    for (; !args.empty(); args.erase(args.begin())) {
        if (args[0] == "--schema") {
            line.options.schema = true;
        } else if (args[0] == "--sequential") {
            line.options.sequential = true;
        } else if (args[0] == "--script") {
            line.options.script = true;
        } else if (args[0] == "--allow-data-loss") {
            line.options.allowDataLoss = true;
        } else if (args[0] == "--verify" || args[0] == "--verify=schema") {
            line.options.verify = true;
            line.options.verifyData = false;
        } else if (args[0] == "--verify=data") {
            line.options.verify = true;
            line.options.verifyData = true;
        } else if (args[0] == "-v" || args[0] == "--verbose") {
            line.options.verbose = true;
        } else if (args[0] == "--format=text" || args[0] == "--format=json") {
            line.options.format = args[0] == "--format=json" ? DiffFormat::Json : DiffFormat::Text;
        } else {
            // A mistyped --format or --verify value is refused outright instead of being taken as
            // LEFT.
            badOption = args[0].starts_with("--format") || args[0].starts_with("--verify");
            break;
        }
    }
    // For example, "--schema a b c" leaves three arguments, so the result stays Usage.
    if (badOption || args.size() != 2) return line;
    // --allow-data-loss and --verify belong to --script, which --schema does not take.
    const auto& o = line.options;
    if ((o.script && o.schema) || (!o.script && (o.allowDataLoss || o.verify))) return line;
    line.action = CommandLine::Action::Compare;
    line.left = std::string(args[0]);
    line.right = std::string(args[1]);
    return line;
}

std::string AbsoluteDatabaseName(const std::string& name) {
    if (name.empty() || IsServerDatabase(name)) return name;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(name, ec);
    // If the path cannot be made absolute, the name is returned as written.
    return ec ? name : absolute.string();
}

}  // namespace kvarnel
