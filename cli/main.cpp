// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "cli/example_pair.h"
#include "cli/help_text.h"
#include "cli/interrupt.h"
#include "compare/error_text.h"
#include "db/connection_factory.h"
#include "db/process_setup.h"
#include "schema/schema_command.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The window always hands absolute paths; an empty one stays empty (nothing chosen), and a
// server's connection string goes to the client library as written.
std::string Absolute(const std::string& path) {
    if (path.empty() || kvarnel::IsServerDatabase(path)) return path;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before anything opens a file: the engine must never be handed descriptor 0, 1 or 2.
    kvarnel::EnsureStandardDescriptors();

    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kvarnel::DiffHelpText();
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "kvarnel-diff " KVARNEL_VERSION "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "--example") {
        return kvarnel::RunExampleCommand(std::string(args[1]), std::cout, std::cerr);
    }
    kvarnel::DiffOptions options;
    bool badOption = false;
    bool schema = false;
    for (; !args.empty(); args.erase(args.begin())) {
        if (args[0] == "--schema") {
            schema = true;
        } else if (args[0] == "-v" || args[0] == "--verbose") {
            options.verbose = true;
        } else if (args[0] == "--format=text" || args[0] == "--format=json") {
            options.format = args[0] == "--format=json" ? kvarnel::DiffFormat::Json
                                                        : kvarnel::DiffFormat::Text;
        } else {
            badOption = args[0].starts_with("--format");
            break;
        }
    }
    if (badOption || args.size() != 2) {
        std::cerr << kvarnel::kDiffUsage << "Try 'kvarnel-diff --help' for more information.\n";
        return kvarnel::kTrouble;
    }

    kvarnel::StopAtOnceOnInterrupt();
    try {
        const std::string left = Absolute(std::string(args[0]));
        const std::string right = Absolute(std::string(args[1]));
        // Refused before either file is attached, rather than after the first.
        kvarnel::CheckDatabasePath(left);
        kvarnel::CheckDatabasePath(right);
        try {
            kvarnel::LoadClientLibrary();
        } catch (const std::exception& failure) {
            kvarnel::PrintFailure(failure, std::cerr);
            const std::string detail = kvarnel::ClientLibraryLoadFailure();
            if (!detail.empty()) std::cerr << kvarnel::kApplicationTitle << ": " << detail << '\n';
            return kvarnel::kTrouble;
        }
        if (schema) {
            return kvarnel::schema::RunSchemaCommand(
                left, right, options.format == kvarnel::DiffFormat::Json, std::cout, std::cerr,
                &kvarnel::OutputMutex());
        }
        auto IBDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto IBDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        return kvarnel::RunDiffCommand(*IBDatabase1, *IBDatabase2, left, right, std::cout,
                                       std::cerr, options);
    } catch (const std::exception& failure) {
        kvarnel::PrintFailure(failure, std::cerr);
        return kvarnel::kTrouble;
    }
}
