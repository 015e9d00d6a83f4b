// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "cli/example_pair.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "firebird/connection_factory.h"
#include "process/client_start.h"
#include "process/interrupt.h"
#include "process/process_setup.h"
#include "report/error_text.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // Before anything opens a file: the engine must never be handed descriptor 0, 1 or 2.
    kvarnel::EnsureStandardDescriptors();

    using Action = kvarnel::CommandLine::Action;
    const kvarnel::CommandLine line =
        kvarnel::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
        case Action::Help: std::cout << kvarnel::DiffHelpText(); return 0;
        case Action::Version: std::cout << "kvarnel-diff " KVARNEL_VERSION "\n"; return 0;
        case Action::Example: return kvarnel::RunExampleCommand(line.left, std::cout, std::cerr);
        case Action::Usage: std::cerr << kvarnel::kDiffUsageError; return kvarnel::kTrouble;
        case Action::Compare: break;
    }

    kvarnel::StopAtOnceOnInterrupt();
    try {
        const std::string left = kvarnel::AbsoluteDatabaseName(line.left);
        const std::string right = kvarnel::AbsoluteDatabaseName(line.right);
        // Refused before either file is attached, rather than after the first.
        kvarnel::CheckDatabasePath(left);
        kvarnel::CheckDatabasePath(right);
        try {
            kvarnel::StartClientLibrary();
        } catch (const std::exception& failure) {
            kvarnel::PrintFailure(failure, std::cerr);
            const std::string detail = kvarnel::ClientLibraryLoadFailure();
            if (!detail.empty()) std::cerr << kvarnel::kApplicationTitle << ": " << detail << '\n';
            const std::string hint = kvarnel::ClientLibraryInstallHint();
            if (!hint.empty()) std::cerr << kvarnel::kApplicationTitle << ": " << hint << '\n';
            return kvarnel::kTrouble;
        }
        auto IBDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto IBDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        return kvarnel::RunDiffCommand(*IBDatabase1, *IBDatabase2, left, right, std::cout,
                                       std::cerr, line.options);
    } catch (const std::exception& failure) {
        kvarnel::PrintFailure(failure, std::cerr);
        return kvarnel::kTrouble;
    }
}
