// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "cli/example_pair.h"
#include "cli/help_text.h"
#include "db/connection_factory.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// The window always hands absolute paths; an empty one stays empty (nothing chosen).
std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kvarnel::DiffHelpText();
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "kvarnel-diff " KVARNEL_VERSION "\n";
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--example") {
        return kvarnel::RunExampleCommand(argv[2], std::cout, std::cerr);
    }
    if (argc != 3) {
        std::cerr << kvarnel::kDiffUsage << "Try 'kvarnel-diff --help' for more information.\n";
        return kvarnel::kTrouble;
    }

    try {
        kvarnel::LoadClientLibrary();
        auto IBDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto IBDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        return kvarnel::RunDiffCommand(*IBDatabase1, *IBDatabase2, Absolute(argv[1]),
                                       Absolute(argv[2]), std::cout, std::cerr);
    } catch (const std::exception& failure) {
        kvarnel::PrintFailure(failure, std::cerr);
        return kvarnel::kTrouble;
    }
}
