#pragma once

// kvarnel-diff's work: the window's Compare command over console window services. The left and
// right paths play the two choosers' selected paths; the panes go to `out`, every box to `err`.

#include "core/database_connection.h"

#include <iosfwd>
#include <string>

namespace kvarnel {

enum DiffStatus : int {
    kNoDifferences = 0,
    kDifferences = 1,  // either report holds a finding
    kTrouble = 2,      // a warning was shown, or a failure ended the command
};

enum class DiffFormat {
    Text,  // the two panes
    Json,  // one JSON document of the paths, each pass's findings, the warnings and the failure
};

struct DiffOptions {
    // Also tells on `err`, for each table reported unreadable, the failure that made it so.
    bool verbose = false;
    DiffFormat format = DiffFormat::Text;
    // The whole schema instead of the window's comparison (cli/schema_command.h).
    bool schema = false;
    // The right pass after the left one on the same connections, even when a second pair of
    // connections is at hand.
    bool sequential = false;
    // The script that makes LEFT's schema like RIGHT's (cli/script_command.h), with its
    // statements that can lose data written out, and tried on a copy of LEFT first: a
    // metadata-only copy (--verify, --verify=schema), or with verifyData a full one, rows and
    // all (--verify=data).
    bool script = false;
    bool allowDataLoss = false;
    bool verify = false;
    bool verifyData = false;
};

// A second pair of connections, for the right pass to run beside the left one.
struct SecondPassConnections {
    DatabaseConnection& IBDatabase1;
    DatabaseConnection& IBDatabase2;
};

// Runs both passes and prints the left pane, one empty line and the right pane (or, as JSON, the
// findings the passes reported, each with its pane's line). Warnings and failures go to `err` in
// either format. Paths are used as given; the caller makes them absolute. When the report
// cannot be written whole, that is a failure too: its message goes to `err`.
//
// Without secondPass (or with options.sequential) the right pass follows the left one on the same two connections, as the
// window runs them. With it, the right pass runs on those connections in a thread of its own as
// soon as the left pass has listed both databases' tables: each connection still makes exactly
// the calls of its pass, in their order, and the report, stderr and the status are the same as
// one after the other. Only when the left pass then fails did the right pass's calls happen
// that would not have; its work is dropped.
DiffStatus RunDiffCommand(DatabaseConnection& IBDatabase1, DatabaseConnection& IBDatabase2,
                          const std::string& leftPath, const std::string& rightPath,
                          std::ostream& out, std::ostream& err, const DiffOptions& options = {},
                          SecondPassConnections* secondPass = nullptr);

// The exit status of a finished command: kTrouble after a failure or a warning, else whether
// either report holds a finding.
DiffStatus DiffExitStatus(bool failed, int boxesShown, int findings);

// A failure's message as the error box and stderr show it: the full-stop rule, LF line ends.
std::string FailureText(const std::exception& failure);

// A failure on stderr: "Kvarnel: " and its message, with the error box's full-stop rule.
void PrintFailure(const std::exception& failure, std::ostream& err);

}  // namespace kvarnel
