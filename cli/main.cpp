// kvarnel-diff LEFT RIGHT: the window's comparison for scripts and pipelines.

#include "cli/diff_command.h"
#include "cli/example_pair.h"
#include "cli/help_text.h"
#include "cli/options.h"
#include "cli/schema_command.h"
#include "cli/script_command.h"
#include "firebird/connection_factory.h"
#include "process/client_start.h"
#include "process/interrupt.h"
#include "process/process_setup.h"
#include "report/diff_json.h"
#include "report/error_text.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The usage error as one message, without its last line feed.
std::string UsageMessage() {
    std::string message = kvarnel::kDiffUsageError;
    if (!message.empty() && message.back() == '\n') message.pop_back();
    return message;
}

}  // namespace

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
        case Action::Usage:
            std::cerr << kvarnel::kDiffUsageError;
            // Asked for JSON: a document of the refusal all the same.
            if (line.options.format == kvarnel::DiffFormat::Json) {
                std::cout << kvarnel::DiffJson({line.left,
                                                line.right,
                                                {},
                                                {},
                                                {{kvarnel::Side::Left, UsageMessage()}}})
                          << std::flush;
            }
            return kvarnel::kTrouble;
        case Action::Compare: break;
    }

    kvarnel::StopAtOnceOnSignals(kvarnel::StoppedWork::Comparison);
    const std::string left = kvarnel::AbsoluteDatabaseName(line.left);
    const std::string right = kvarnel::AbsoluteDatabaseName(line.right);
    // A failure before the comparison began: its message on stderr and, for JSON, a document
    // that holds it, so that every run prints one.
    const auto failedBeforeComparing = [&](const std::exception& failure, kvarnel::Side side,
                                           const std::vector<std::string>& details) {
        kvarnel::PrintFailure(failure, std::cerr);
        std::string message = kvarnel::FailureText(failure);
        for (const auto& detail : details) {
            if (detail.empty()) continue;
            std::cerr << kvarnel::kApplicationTitle << ": " << detail << '\n';
            message += "\n" + detail;
        }
        if (line.options.format == kvarnel::DiffFormat::Json) {
            std::cout << kvarnel::DiffJson({left, right, {}, {}, {{side, message}}}) << std::flush;
        }
        return kvarnel::kTrouble;
    };
    // Refused before either file is attached, rather than after the first; what a name may
    // hold depends on the user's locale.
    kvarnel::TakeUserLocale();
    for (const auto& [name, side] :
         {std::pair{left, kvarnel::Side::Left}, std::pair{right, kvarnel::Side::Right}}) {
        try {
            kvarnel::CheckDatabasePath(name);
        } catch (const std::exception& failure) {
            return failedBeforeComparing(failure, side, {});
        }
    }
    try {
        kvarnel::StartClientLibrary();
    } catch (const std::exception& failure) {
        return failedBeforeComparing(
            failure, kvarnel::Side::Left,
            {kvarnel::ClientLibraryLoadFailure(), kvarnel::ClientLibraryInstallHint()});
    }
    if (line.options.script) {
        const int status =
            kvarnel::migrate::RunScriptCommand(left, right, line.options, std::cout, std::cerr);
        kvarnel::StopClientLibrary();
        return status;
    }
    if (line.options.schema) {
        const int status = kvarnel::schema::RunSchemaCommand(
            left, right, line.options.format == kvarnel::DiffFormat::Json, std::cout, std::cerr);
        kvarnel::StopClientLibrary();
        return status;
    }
    try {
        auto IBDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto IBDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        // The right pass's own connections, under the same names, so that what they tell is
        // told as the window's connections would tell it.
        auto secondDatabase1 = kvarnel::CreateDatabaseConnection("IBDatabase1");
        auto secondDatabase2 = kvarnel::CreateDatabaseConnection("IBDatabase2");
        kvarnel::SecondPassConnections second{*secondDatabase1, *secondDatabase2};
        return kvarnel::RunDiffCommand(*IBDatabase1, *IBDatabase2, left, right, std::cout,
                                       std::cerr, line.options, &second);
    } catch (const std::exception& failure) {
        kvarnel::PrintFailure(failure, std::cerr);
        return kvarnel::kTrouble;
    }
}
