/*
 * Builds the window's --help text from its own description, exit status and examples plus the
 * shared environment, files and limits sections, and answers --help or --version on a given
 * stream.
 */
#include "app/help_text.h"

#include "process/help_sections.h"

#include <ostream>
#include <string_view>

namespace kvarnel {

namespace {

constexpr const char* kDescription =
    "Usage: kvarnel\n"
    "\n"
    "Opens Kvarnel's window in the current directory, to compare the structure of\n"
    "two Firebird/InterBase database files. Pick one file on the left (\"Mit\n"
    "hasonlít?\"), one on the right (\"Mihez hasonlít?\") and press \"Hasonlít\": two\n"
    "reports appear side by side, the tables and fields each database lacks\n"
    "compared with the other, the fields whose type class differs, the character\n"
    "fields whose byte length differs and the tables the user KORVENT may not\n"
    "read. No table, field or row is changed, but the engine writes to both files\n"
    "on every comparison (see Limits). kvarnel-diff runs the same comparison\n"
    "without a window.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n";

constexpr const char* kExitStatus =
    "Exit status:\n"
    "  0  the window was closed\n"
    "  1  the window could not be made, for instance when the client library\n"
    "     cannot be loaded; an \"Application Error\" box tells why\n"
    "  129, 130, 143  SIGHUP, SIGINT or SIGTERM (a closed terminal, Ctrl+C, kill or\n"
    "                 a logout) ended the window at once (128 + the signal's\n"
    "                 number), with \"Kvarnel: A programot leállította a(z) SIGTERM\n"
    "                 jelzés.\" on standard error; during a comparison \"Kvarnel: Az\n"
    "                 összehasonlítást megszakította a(z) SIGTERM jelzés.\", and the\n"
    "                 reports get no further line\n"
    "\n";

constexpr const char* kExamples =
    "Examples:\n"
    "  Make the example pair, start the window in its directory, pick RAKTAR.GDB\n"
    "  on the left and RAKTAR_UJ.GDB on the right, and press \"Hasonlít\":\n"
    "    $ mkdir /tmp/minta && kvarnel-diff --example /tmp/minta\n"
    "    $ cd /tmp/minta\n"
    "    $ KVARNEL_PASSWORD=1234 kvarnel\n"
    "\n";

}  // namespace

// The sections go in a fixed order: description, environment, exit status, files, examples,
// limits. The environment, files and limits text comes from help::.
std::string WindowHelpText() {
    std::string text = kDescription;
    text += help::kEnvironment;
    text += kExitStatus;
    text += help::kFiles;
    text += kExamples;
    text += help::kLimits;
    return text;
}

std::optional<int> AnswerInformationOption(int argc, char* argv[], std::ostream& out) {
    // Any other argument count, none included, or any other single argument, gives nullopt, so the
    // caller starts the window; argv[0] is not looked at.
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    if (option == "--help") {
        // Flushed before returning, so the text is written out before the caller exits with status
        // 0.
        out << WindowHelpText() << std::flush;
        return 0;
    }
    if (option == "--version") {
        // KVARNEL_VERSION is pasted in at compile time next to string literals, so it must expand
        // to a string literal.
        out << "kvarnel " KVARNEL_VERSION "\n" << std::flush;
        return 0;
    }
    return std::nullopt;
}

}  // namespace kvarnel
