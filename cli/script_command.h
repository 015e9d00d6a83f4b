#pragma once

// kvarnel-diff --script LEFT RIGHT: reads both schemas and prints the isql script that makes
// LEFT's schema like RIGHT's (or, with --format=json, its statements as data). Statements that
// can lose data are held back (written commented out) unless allowDataLoss; --verify tries the
// script on a metadata-only copy of LEFT first, --verify=data on a full one restored from the
// engine's backup of LEFT, with every table's rows counted before and after.

#include "cli/diff_command.h"

#include <iosfwd>
#include <string>

namespace kvarnel::migrate {

// Returns 0 when the script holds no statement, 1 when it holds statements, 2 on a failure (a
// verification that could not be made among them), 3 when a statement was held back or a change
// cannot be made, 4 when --verify found that the script does not converge (with --verify=data
// also: that it changed a table's rows that no warning names). Warnings go to `err` as
// "FIGYELEM: ...", failures as "Kvarnel: ...".
int RunScriptCommand(const std::string& left, const std::string& right, const DiffOptions& options,
                     std::ostream& out, std::ostream& err);

}  // namespace kvarnel::migrate
