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

constexpr const char* kUsage = "Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT\n";

constexpr const char* kHelp =
    "Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT\n"
    "\n"
    "Compares the structure of two database files as Kvarnel's \"Hasonlít\" button does and\n"
    "prints both reports: first what LEFT lacks compared with RIGHT, then an empty line, then\n"
    "what RIGHT lacks compared with LEFT. The databases are only read.\n"
    "\n"
    "LEFT and RIGHT are local files or databases on a Firebird server:\n"
    "  /data/SHOP.GDB, SHOP.GDB   a local file (a relative path is made absolute)\n"
    "  host:/path/file.fdb        a file on the server host (default port 3050)\n"
    "  host/port:/path/file.fdb   the same on another port\n"
    "  host:alias                 an alias from the server's databases.conf\n"
    "A name that does not start with \"/\" and holds a \":\" is a server's and is passed to\n"
    "the client library as written. The server checks the user KORVENT and its password; a\n"
    "server that does not answer fails the connect after 10 seconds.\n"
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
    "  --format=json  print one JSON document instead of the reports: \"left\" and \"right\"\n"
    "                 (path, fileName), \"passes\" (side, findings: kind, table, field, line,\n"
    "                 reason), \"warnings\" (side, message), \"failure\" (side, message, or\n"
    "                 null); warnings and failures also go to stderr, the exit status is the\n"
    "                 same\n"
    "  --format=text  print the reports (the default)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "Options come before LEFT and RIGHT, in any order.\n";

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
        std::cout << kHelp;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "kvarnel-diff " KVARNEL_VERSION "\n";
        return 0;
    }
    kvarnel::DiffOptions options;
    bool badOption = false;
    for (; !args.empty(); args.erase(args.begin())) {
        if (args[0] == "-v" || args[0] == "--verbose") {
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
