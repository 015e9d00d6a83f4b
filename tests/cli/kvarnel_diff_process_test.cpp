// kvarnel-diff as a user runs it: a separate process, its streams and its exit status.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace {

// Result of one run. A crash or kill sets status to -1 instead of an exit code, so it can never
// look like the program's own 0, 1 or 2.
struct ProgramRun {
    int status;
    std::string out, err;
};

// Runs the binary at the compile-time KVARNEL_DIFF path with the caller's whole environment unless
// env replaces it. Both streams are read only after the process ends, so each holds everything the
// program wrote.
ProgramRun KvarnelDiff(const QStringList& args, const QProcessEnvironment& env =
                                             QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVARNEL_DIFF), args);
    // A run that takes longer than 60 s fails the test, but the function still returns what the
    // streams hold so far.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Each fragment is searched for separately, and a miss prints that fragment. "0  ", "1  " and "2
// " find the exit-status table by the two spaces after each digit.
TEST(KvarnelDiffProgram, HelpNamesSettingsAndExitCodes) {
    const ProgramRun r = KvarnelDiff({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT",
                             "KVARNEL_PASSWORD", "KVARNEL_CLIENT_LIBRARY", "0  ", "1  ", "2  ",
                             "--format=json", "host/port:/path/file.fdb", "host:alias"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
    // A help request writes nothing to stderr.
    EXPECT_EQ(r.err, "");
}

TEST(KvarnelDiffProgram, HelpTellsTheExampleLockDirectoryFilesAndLimits) {
    const ProgramRun r = KvarnelDiff({"--help"});
    EXPECT_EQ(r.status, 0);
    // The usage line must come first, with the --example form directly after it, not just
    // somewhere in the text.
    EXPECT_TRUE(r.out.starts_with("Usage: kvarnel-diff [-v] [--format=text|json] LEFT RIGHT\n"
                                  "  or:  kvarnel-diff --example DIR\n"))
        << r.out;
    for (const char* part : {"FIREBIRD_LOCK", "$XDG_RUNTIME_DIR/firebird", "/tmp/firebird-UID",
                             "any four digits serve", "no built-in value", "Files:", "Examples:",
                             "status=$?", "Limits:", "write permission", "ODS 10"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

TEST(KvarnelDiffProgram, VersionIsPrinted) {
    const ProgramRun r = KvarnelDiff({"--version"});
    EXPECT_EQ(r.status, 0);
    // KVARNEL_VERSION is joined to the literal at compile time, so the output must match this
    // build's version exactly, including the trailing newline.
    EXPECT_EQ(r.out, "kvarnel-diff " KVARNEL_VERSION "\n");
}

// Every list here is refused: a wrong file count, an option after a file, an unknown format, or an
// option that belongs to another mode.
TEST(KvarnelDiffProgram, WrongNumberOfArgumentsPrintsUsageToStderr) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"a.gdb"}, QStringList{"a.gdb", "b.gdb", "c.gdb"},
          QStringList{"-v"}, QStringList{"-v", "a.gdb"}, QStringList{"a.gdb", "-v", "b.gdb"},
          QStringList{"--format=json", "a.gdb"}, QStringList{"a.gdb", "--format=json", "b.gdb"},
          QStringList{"--format=csv", "a.gdb", "b.gdb"},
          // --allow-data-loss and --verify belong to --script, which --schema does not take.
          QStringList{"--allow-data-loss", "a.gdb", "b.gdb"},
          QStringList{"--schema", "--verify", "a.gdb", "b.gdb"},
          QStringList{"--schema", "--verify=data", "a.gdb", "b.gdb"},
          // --verify takes schema or data, nothing else.
          QStringList{"--script", "--verify=rows", "a.gdb", "b.gdb"},
          QStringList{"--script", "--verify=", "a.gdb", "b.gdb"},
          QStringList{"--script", "--schema", "a.gdb", "b.gdb"}, QStringList{"--script", "a.gdb"}}) {
        const ProgramRun r = KvarnelDiff(args);
        // Exit status 2 for every refusal, whatever its cause.
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        // JSON asked for before the fault: a document of the refusal; otherwise nothing.
        if (!args.isEmpty() && args.front() == "--format=json") {
            // The JSON refusal document carries the same usage text that stderr gets.
            EXPECT_TRUE(r.out.starts_with("{") && r.out.find("Használat") != std::string::npos)
                << r.out;
        } else {
            EXPECT_EQ(r.out, "");
        }
        // Every bad invocation gives one and the same usage block, so the message never depends on
        // which fault was hit.
        EXPECT_EQ(r.err,
                  "Használat: kvarnel-diff [-v] [--format=text|json] BAL JOBB\n"
                  "   vagy:  kvarnel-diff --example KÖNYVTÁR\n"
                  "   vagy:  kvarnel-diff --schema [--format=text|json] BAL JOBB\n"
                  "   vagy:  kvarnel-diff --script [--allow-data-loss] [--verify] "
                  "[--format=text|json]\n"
                  "                       BAL JOBB\n"
                  "Részletek: kvarnel-diff --help\n")
            << args.join(' ').toStdString();
    }
}

// The second path reaches the same file through "..", so the two count as one. The warning is
// written twice, as the window version warns once per pass, and stdout gets a single newline.
TEST(KvarnelDiffProgram, SameFileTwiceWarnsTwice) {
    const ProgramRun r = KvarnelDiff({"/tmp/one/SHOP.GDB", "/tmp/one/../one/SHOP.GDB"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err,
              "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet ugyanaz!!!\n");
}

// An unloadable client library stops the program before any comparison, with exit status 2 and
// nothing on stdout.
TEST(KvarnelDiffProgram, MissingClientLibraryEndsTheStart) {
    auto env = QProcessEnvironment::systemEnvironment();
    // A library name that the dynamic loader cannot find.
    env.insert("KVARNEL_CLIENT_LIBRARY", "libkvarnel-no-such-client.so.9");
    const ProgramRun r = KvarnelDiff({"/tmp/A.GDB", "/tmp/B.GDB"}, env);
    // The stderr lines that follow are, in order, the fixed text, then the loader's own error,
    // then where to get the library.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The designed text, then what the loader said and how to get the library, so the user
    // can act on it.
    EXPECT_EQ(r.err,
              "Kvarnel: InterBase library gds32.dll not found in the path. Please install "
              "InterBase to use this functionality.\n"
              "Kvarnel: libkvarnel-no-such-client.so.9: cannot open shared object file: No such "
              "file or directory\n"
              "Kvarnel: A(z) libkvarnel-no-such-client.so.9 kliens könyvtár nem tölthető be; "
              "telepítse a libfbclient2 csomagot, vagy adja meg a helyét a "
              "KVARNEL_CLIENT_LIBRARY beállításban.\n");
}

// Only the final line is pinned, because the loader's wording for an absolute path is not checked.
// Even a full path that names the default library gets the package hint.
TEST(KvarnelDiffProgram, MissingDefaultClientLibraryNamesItsPackage) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("KVARNEL_CLIENT_LIBRARY", "/nonexistent/libfbclient.so.2");
    const ProgramRun r = KvarnelDiff({"/tmp/A.GDB", "/tmp/B.GDB"}, env);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.ends_with(
        "\nKvarnel: A(z) /nonexistent/libfbclient.so.2 kliens könyvtár nem tölthető be; "
        "telepítse a libfbclient2 csomagot, vagy adja meg a helyét a KVARNEL_CLIENT_LIBRARY "
        "beállításban.\n"))
        << r.err;
}

}  // namespace
