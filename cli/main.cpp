// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "cli/interrupt.h"
#include "compare/error_text.h"
#include "db/connection_factory.h"
#include "db/process_setup.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage = "Usage: kvarnel-diff [-v] LEFT RIGHT\n";

constexpr const char* kHelp =
    "Usage: kvarnel-diff [-v] LEFT RIGHT\n"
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
    "  -v, --verbose  also tell on stderr why each unreadable table could not be read\n"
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
    // Before anything opens a file: the engine must never be handed descriptor 0, 1 or 2.
    kvarnel::EnsureStandardDescriptors();

    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::cout << kHelp;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "kvarnel-diff " KVARNEL_VERSION "\n";
        return 0;
    }
    kvarnel::DiffOptions options;
    if (!args.empty() && (args[0] == "-v" || args[0] == "--verbose")) {
        options.verbose = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::cerr << kUsage << "Try 'kvarnel-diff --help' for more information.\n";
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
        auto IBDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto IBDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        return kvarnel::RunDiffCommand(*IBDatabase1, *IBDatabase2, left, right, std::cout,
                                       std::cerr, options);
    } catch (const std::exception& failure) {
        kvarnel::PrintFailure(failure, std::cerr);
        return kvarnel::kTrouble;
    }
}
