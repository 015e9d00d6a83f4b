// Loading the client library, in a process of its own each time (loading happens once per
// process), and attaching as a normal user after root has used the engine.

#include "tests/firebird/process.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

constexpr const char* kNotFound =
    "EIBClientError: InterBase library gds32.dll not found in the path. Please install "
    "InterBase to use this functionality\n";

ProcessResult Probe(const std::map<std::string, std::optional<std::string>>& environment,
                    const std::vector<std::string>& paths = {}) {
    std::vector<std::string> argv = {KVARNEL_CLIENT_PROBE};
    argv.insert(argv.end(), paths.begin(), paths.end());
    return RunProcess(argv, environment);
}

TEST(ClientLibraryTest, LibraryThatCannotBeLoadedStopsWithTheFixedText) {
    for (const char* name : {"libkvarnel-no-such-client.so.2", "/nonexistent/libfbclient.so.2"}) {
        const auto result = Probe({{"KVARNEL_CLIENT_LIBRARY", name}});
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_EQ(result.err, kNotFound) << name;
        EXPECT_EQ(result.out, "") << name;
    }
}

TEST(ClientLibraryTest, LibraryWithoutTheFunctionsIsAClearFailure) {
    const auto result = Probe({{"KVARNEL_CLIENT_LIBRARY", "libm.so.6"}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "EIBClientError: Az adatbázis-kliens könyvtárból (libm.so.6) hiányzik a(z) "
              "isc_attach_database függvény\n");
}

TEST(ClientLibraryTest, DefaultAndNamedLibraryLoad) {
    EXPECT_EQ(Probe({{"KVARNEL_CLIENT_LIBRARY", std::nullopt}}).exitCode, 0);
    EXPECT_EQ(Probe({{"KVARNEL_CLIENT_LIBRARY", ""}}).exitCode, 0);
    EXPECT_EQ(Probe({{"KVARNEL_CLIENT_LIBRARY", "libfbclient.so.2"}}).exitCode, 0);
}

TEST(ClientLibraryTest, RootKeepsTheEnginesLockDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a root test run";
    const auto result = Probe({{"FIREBIRD_LOCK", std::nullopt}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "FIREBIRD_LOCK unset\n");
}

// A normal user after root has used the engine, so that /tmp/firebird is root's. Each test has
// a user of its own (no account needed), so that tests running side by side do not share the
// private lock directory /tmp/firebird-<uid>.
class NormalUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs a root test run to drop privileges from";
        const std::map<std::string, uid_t> users = {
            {"AttachesWithAPrivateLockDirectoryInTmp", 64101},
            {"PrefersTheRuntimeDirectory", 64102},
            {"UnusableRuntimeDirectoryFallsBackToTmp", 64103},
            {"ALockDirectoryThatIsSetIsLeftAlone", 64104},
        };
        user = users.at(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("KVARNEL_PASSWORD", "4711", 1);
        left = dir.File("left.gdb");
        right = dir.File("right.gdb");
        fixture::CreateDatabase(left, 3, {"CREATE TABLE LEFT_ONLY (A INTEGER)"});
        fixture::CreateDatabase(right, 1, {"CREATE TABLE RIGHT_ONLY (A INTEGER)"});
        // The build tree may lie where the user cannot reach (under /root): run a copy.
        probe = dir.File("client_probe");
        std::filesystem::copy_file(KVARNEL_CLIENT_PROBE, probe);
        dir.GiveTo(user, user);

        struct stat st {};
        // The case at hand: root's engine, or a Firebird server, owns the default lock directory
        // and the user may not write there. A machine whose directory is open to all does not
        // have it.
        if (stat("/tmp/firebird", &st) != 0 || st.st_uid == user || (st.st_mode & 0002) != 0) {
            GTEST_SKIP() << "/tmp/firebird is open to this user here";
        }
        std::filesystem::remove_all(PrivateDirectory());
    }

    void TearDown() override {
        if (geteuid() == 0) std::filesystem::remove_all(PrivateDirectory());
    }

    std::string PrivateDirectory() const { return "/tmp/firebird-" + std::to_string(user); }

    ProcessResult AsUser(const std::map<std::string, std::optional<std::string>>& environment) {
        const std::string id = std::to_string(user);
        return RunProcess(
            {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", probe, left, right},
            environment);
    }

    uid_t user = 0;
    std::string probe;

    fixture::TempDir dir;
    std::string left;
    std::string right;
};

TEST_F(NormalUserTest, AttachesWithAPrivateLockDirectoryInTmp) {
    const auto result =
        AsUser({{"FIREBIRD_LOCK", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "FIREBIRD_LOCK=" + PrivateDirectory() + "\n" + left + ": LEFT_ONLY\n" +
                              right + ": RIGHT_ONLY\n");
    struct stat st {};
    ASSERT_EQ(lstat(PrivateDirectory().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(NormalUserTest, PrefersTheRuntimeDirectory) {
    const std::string runtime = dir.File("run");
    std::filesystem::create_directory(runtime);
    ASSERT_EQ(chown(runtime.c_str(), user, user), 0);
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);

    const auto result = AsUser({{"FIREBIRD_LOCK", std::nullopt}, {"XDG_RUNTIME_DIR", runtime}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "FIREBIRD_LOCK=" + runtime + "/firebird");
    struct stat st {};
    ASSERT_EQ(lstat((runtime + "/firebird").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(PrivateDirectory()));
}

TEST_F(NormalUserTest, UnusableRuntimeDirectoryFallsBackToTmp) {
    const auto result =
        AsUser({{"FIREBIRD_LOCK", std::nullopt}, {"XDG_RUNTIME_DIR", "/root/kvarnel-no-access"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "FIREBIRD_LOCK=" + PrivateDirectory());
}

TEST_F(NormalUserTest, ALockDirectoryThatIsSetIsLeftAlone) {
    // Without the private directory the engine's own refusal comes through unchanged.
    const auto result =
        AsUser({{"FIREBIRD_LOCK", "/tmp/firebird"}, {"XDG_RUNTIME_DIR", std::nullopt}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "FIREBIRD_LOCK=/tmp/firebird\n");
    EXPECT_EQ(result.err,
              "EIBInterBaseError: operating system directive access failed\r\n"
              "Permission denied\r\n/tmp/firebird/\n");
}

}  // namespace
}  // namespace kvarnel::testing
