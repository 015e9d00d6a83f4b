/*
 * Assembles the text kvarnel-diff shows for --help. Three sections are kept here as string
 * literals: the description with the options, the exit statuses and the examples. The usage line
 * and the environment, files and limits sections come from elsewhere. DiffHelpText only
 * concatenates them in a fixed order, so nothing in the text is derived from the code it
 * describes, and every statement in it must be kept in step with that code by hand.
 */
#include "cli/help_text.h"

#include "process/help_sections.h"

namespace kvarnel {

namespace {

// The leading newline sets the description apart from the usage before it. The failure form shown
// here is what PrintFailure and FailureText in cli/diff_command.cpp write: the title, then the
// database and the table, each followed by ": ". The warning form matches MessageBox's "CAPTION:
// text". The options listed correspond to DiffOptions' fields in cli/diff_command.h, so an option
// added there needs its line here. The --example file names must equal kExampleLeft and
// kExampleRight. Continuation lines are indented 17 spaces so they line up under the option's
// text.
constexpr const char* kDescription =
    "\n"
    "Compares the structure of two Firebird/InterBase database files as the\n"
    "\"Hasonlít\" button of Kvarnel's window does, and prints both reports: first\n"
    "what LEFT lacks compared with RIGHT, then an empty line, then what RIGHT lacks\n"
    "compared with LEFT. A report names the tables and the fields one database\n"
    "lacks, the fields whose type class differs, the character fields whose byte\n"
    "length differs and the tables the user KORVENT may not read. Relative paths\n"
    "are taken from the current directory. No table, field or row is changed,\n"
    "but the engine writes to both files on every run (see Limits).\n"
    "\n"
    "The reports go to standard output in UTF-8, one line each. A warning goes to\n"
    "standard error as \"FIGYELEM: \" and its text, a failure as \"Kvarnel: \" and\n"
    "its message; a failure while a catalogue or a table was read names first the\n"
    "database (as opened) and the table: \"Kvarnel: /data/SHOP.GDB: <message>\".\n"
    "\n"
    "LEFT and RIGHT are local files or databases on a Firebird server, each named\n"
    "in one of these forms.\n"
    "  /data/SHOP.GDB, SHOP.GDB   a local file (a relative path is made absolute)\n"
    "  host:/path/file.fdb        a file on the server host (default port 3050)\n"
    "  host/port:/path/file.fdb   the same on another port\n"
    "  host:alias                 an alias from the server's databases.conf\n"
    "A name that does not start with \"/\" and holds a \":\" is a server's and is\n"
    "passed to the client library as written; a port must be 1 to 65535. The\n"
    "server checks the user KORVENT and its password; a server that does not\n"
    "answer fails the connect after 10 seconds.\n"
    "\n"
    "LEFT and RIGHT must be two databases: one file named twice (the same path\n"
    "written two ways, or a link to it) or one server string twice is refused\n"
    "with a warning. Two different files of one name are compared as any pair.\n"
    "Control characters in names are shown escaped (\\t, \\n, \\x1b) in the\n"
    "reports; the JSON keeps names exactly.\n"
    "\n"
    "Options:\n"
    "  -v, --verbose  also tell on standard error, for each table reported\n"
    "                 unreadable, the engine's reason\n"
    "  --format=json  print one JSON document instead of the reports: \"left\" and\n"
    "                 \"right\" (path, fileName), \"passes\" (side, findings: kind,\n"
    "                 table, field, line, reason), \"warnings\" (side, message),\n"
    "                 \"failure\" (side, message, or null); warnings and failures\n"
    "                 also go to standard error, the exit status is the same\n"
    "  --format=text  print the reports (the default); the options come before\n"
    "                 LEFT and RIGHT, in any order\n"
    "  --sequential   run the right report's pass after the left one's, on the same\n"
    "                 two attachments, as the window does; by default it runs beside\n"
    "                 it on two attachments of its own (four at a time) once the left\n"
    "                 pass has listed both databases' tables: the reports, messages\n"
    "                 and exit status are the same either way\n"
    "  --schema       compare the whole schemas instead: the database (with the\n"
    "                 character sets' default collations), domains, tables with\n"
    "                 their columns, constraints and indexes, views, procedures,\n"
    "                 functions, blob filters, packages, triggers, sequences,\n"
    "                 exceptions, roles, mappings, privileges and comments; one line per\n"
    "                 finding (with --format=json one document of every finding:\n"
    "                 kind, name, table, change, attribute, left, right, line);\n"
    "                 exit status 0, 1 or 2 as below\n"
    "  --script       print a Firebird 3 script in isql syntax that makes LEFT's\n"
    "                 schema equal RIGHT's when run against LEFT as SYSDBA\n"
    "                 (isql-fb -b -ch UTF8 -i script.sql -user SYSDBA LEFT); LEFT\n"
    "                 and RIGHT are only read, LEFT's rows counted by read-only\n"
    "                 SELECT COUNT queries as KORVENT (a table it may not read\n"
    "                 gives unknown counts). A statement that can lose data is\n"
    "                 written commented out under \"-- FIGYELEM: CODE: text\" and\n"
    "                 told on standard error as \"FIGYELEM: CODE: text\n"
    "                 (visszatartva)\"; CODE is dropped-table, dropped-column,\n"
    "                 dropped-domain, dropped-routine, narrowed-type,\n"
    "                 not-null-over-nulls, not-null-without-default,\n"
    "                 unique-over-duplicates or record-format-limit. A change that\n"
    "                 cannot be made is a \"-- NEM MEGOLDHATÓ: \" comment and a\n"
    "                 \"FIGYELEM: nem megoldható: \" line. With --format=json one\n"
    "                 document: \"left\", \"right\" (path), \"statements\" (object,\n"
    "                 kind, action, code, warning, heldBack, text), \"refusals\"\n"
    "                 (object, kind, message), \"verification\" (converged,\n"
    "                 message; with --verify), \"failure\"\n"
    "  --allow-data-loss  with --script: write those statements out; their\n"
    "                 warnings stay above them as comments\n"
    "  --verify       with --script: first run the script on a metadata-only copy\n"
    "                 of LEFT made in a private directory under $TMPDIR (a new\n"
    "                 database into which LEFT's schema is built, then compared\n"
    "                 with LEFT), compare the copy with RIGHT and tell on standard\n"
    "                 error whether it converged, or the first difference left;\n"
    "                 the copy is removed whatever happens\n"
    "  --example DIR  create the example pair DIR/RAKTAR.GDB and DIR/RAKTAR_UJ.GDB,\n"
    "                 two small databases whose comparison shows every kind of\n"
    "                 report line in both reports; refused, with nothing changed,\n"
    "                 when DIR does not exist or either file exists already\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n";

// The 0, 1 and 2 here are DiffStatus's kNoDifferences, kDifferences and kTrouble. The rule stated
// is DiffExitStatus's: a failure or any box shown gives 2 even when findings exist, and only
// otherwise does a finding give 1. A report that cannot be written whole is RunDiffCommand's early
// kTrouble return. The signal statuses are 128 plus the signal's number: SIGHUP 1 gives 129,
// SIGINT 2 gives 130, SIGTERM 15 gives 143 and SIGPIPE 13 gives 141.
constexpr const char* kExitStatus =
    "Exit status:\n"
    "  0  neither report holds a difference (--example: the pair was made;\n"
    "     --script: the script holds no statement)\n"
    "  1  either report holds at least one difference (--script: the script holds\n"
    "     statements)\n"
    "  2  a warning was shown or a failure ended the command; also a wrong number\n"
    "     of arguments, a client library that cannot be loaded, a report that\n"
    "     could not be written whole (a full disk, or a reader gone while SIGPIPE\n"
    "     is ignored), or a refused --example; with --script also a statement held\n"
    "     back, a change that cannot be made or a --verify that did not converge\n"
    "  129, 130, 143  SIGHUP, SIGINT or SIGTERM ended the command at once (128 + the\n"
    "                 signal's number), with \"Kvarnel: Az összehasonlítást\n"
    "                 megszakította a(z) SIGINT jelzés.\" on standard error: a\n"
    "                 comparison cut short prints nothing of the report; a report\n"
    "                 being written, even to a reader that does not read, stops\n"
    "                 where it is\n"
    "  141  the reader of standard output went away (| head, | true): SIGPIPE ends\n"
    "       the command without a message, as it ends diff and git\n"
    "\n";

// The first example repeats the hint RunExampleCommand prints after making the pair, with the file
// names of kExampleLeft and kExampleRight. The second saves $? in status before cat runs.
// Otherwise cat's own exit status would replace kvarnel-diff's, and the job could pass with
// differences sitting in drift.txt.
constexpr const char* kExamples =
    "Examples:\n"
    "  Make the example pair and compare it:\n"
    "    $ mkdir /tmp/minta && kvarnel-diff --example /tmp/minta\n"
    "    $ cd /tmp/minta\n"
    "    $ KVARNEL_PASSWORD=1234 kvarnel-diff RAKTAR.GDB RAKTAR_UJ.GDB\n"
    "\n"
    "  A schema drift check in a CI job's shell script, with KVARNEL_PASSWORD set in\n"
    "  the job's environment: the job passes while the database matches the\n"
    "  reference copy and fails otherwise, with both reports in its log:\n"
    "    $ kvarnel-diff /srv/db/RAKTAR.GDB ref/RAKTAR.GDB >drift.txt\n"
    "    $ status=$?\n"
    "    $ cat drift.txt\n"
    "    $ exit \"$status\"\n"
    "\n";

}  // namespace

// Sections are joined exactly as written, with no separator added, so the blank lines between them
// come from the sections' own newlines: kExitStatus and kExamples each end in an empty line. The
// order is usage, description, environment, exit status, files, examples and limits. The "see
// Limits" in kDescription points at the last one.
std::string DiffHelpText() {
    std::string text = kDiffUsage;
    text += kDescription;
    // The environment, files and limits sections come from process/help_sections.h and are
    // appended as they stand. Any wording that concerns kvarnel-diff alone therefore belongs in
    // the sections kept in this file.
    text += help::kEnvironment;
    text += kExitStatus;
    text += help::kFiles;
    text += kExamples;
    text += help::kLimits;
    return text;
}

}  // namespace kvarnel
