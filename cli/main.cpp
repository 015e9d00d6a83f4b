// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "db/connection_factory.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "Usage: kvarnel-diff LEFT RIGHT\n";

constexpr const char* kHelp =
    "Usage: kvarnel-diff LEFT RIGHT\n"
    "\n"
    "Compares the structure of two database files as Kvarnel's \"Hasonlít\" button does and\n"
    "prints both reports: first what LEFT lacks compared with RIGHT, then an empty line, then\n"
    "what RIGHT lacks compared with LEFT. The databases are only read.\n"
    "\n"
    "Settings (environment):\n"
    "  KVARNEL_PASSWORD        password of the database user KORVENT, exactly four digits\n"
    "  KVARNEL_CLIENT_LIBRARY  client library to load (default libfbclient.so.2)\n"
    "\n"
    "Exit status:\n"
    "  0  the reports hold no difference\n"
    "  1  the reports hold at least one difference\n"
    "  2  a warning was shown or a failure ended the comparison\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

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
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "kvarnel-diff " KVARNEL_VERSION "\n";
        return 0;
    }
    if (argc != 3) {
        std::cerr << kUsage << "Try 'kvarnel-diff --help' for more information.\n";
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
