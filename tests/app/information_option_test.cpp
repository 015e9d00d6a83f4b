// kvarnel --help and --version: answered on standard output before any window exists, so they
// work with no display at all (the platform named here could not even be loaded).

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct ProgramRun {
    int status;
    std::string out, err;
};

ProgramRun Kvarnel(const QStringList& args) {
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "kvarnel-no-such-platform");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVARNEL), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

TEST(KvarnelInformationOptions, HelpTellsUsageSettingsAndLimits) {
    const ProgramRun r = Kvarnel({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("Usage: kvarnel\n")) << r.out;
    for (const char* part :
         {"KVARNEL_PASSWORD", "KVARNEL_CLIENT_LIBRARY", "FIREBIRD_LOCK", "Exit status:",
          "Files:", "Examples:", "Limits:", "kvarnel-diff --example", "any four digits"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

TEST(KvarnelInformationOptions, VersionIsPrinted) {
    const ProgramRun r = Kvarnel({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kvarnel " KVARNEL_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

// Anything else still goes to the window, which here cannot find its platform and fails.
TEST(KvarnelInformationOptions, OtherArgumentsStartTheWindow) {
    const ProgramRun r = Kvarnel({"--help", "--version"});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("kvarnel-no-such-platform"), std::string::npos) << r.err;
}

}  // namespace
