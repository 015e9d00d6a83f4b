// The password settings: read when a connection builds its parameter block, never shown.

#include "tests/firebird/db_test.h"

#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

struct PasswordCase {
    const char* name;
    std::optional<std::string> value;  // nullopt: the setting is missing
};

class PasswordTest : public DbTest, public ::testing::WithParamInterface<PasswordCase> {};

// DbTest::SetUp has already set a good password; each case overwrites or removes it before
// connecting.
TEST_P(PasswordTest, MissingOrMalformedPasswordFailsTheConnect) {
    const std::string path = Database("a.gdb", 3);
    if (GetParam().value) {
        setenv("KVARNEL_PASSWORD", GetParam().value->c_str(), 1);
    } else {
        unsetenv("KVARNEL_PASSWORD");
    }
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    try {
        db.Connect();
        FAIL() << "connected";
    } catch (const EIBClientError& e) {
        EXPECT_STREQ(e.ClassName(), "EIBClientError");
        EXPECT_NE(e.Message().find("KVARNEL_PASSWORD"), std::string::npos) << e.Message();
        // The message must name the variable but must not echo the rejected value. An empty value
        // is skipped because find("") always matches at 0.
        if (GetParam().value && !GetParam().value->empty()) {
            EXPECT_EQ(e.Message().find(*GetParam().value), std::string::npos) << e.Message();
        }
    }
    // A refused connect leaves no connection and no parameter block behind.
    EXPECT_FALSE(db.Connected());
    EXPECT_TRUE(db.ParameterBlock().empty());

    // A good setting is read at the next connect.
    setenv("KVARNEL_PASSWORD", "0000", 1);
    // The same object connects once the setting is good, so nothing from the refusal sticks.
    db.Connect();
    EXPECT_TRUE(db.Connected());
    // Everything after the first 12 bytes of the parameter block is compared with the password.
    // "0000" checks that leading zeros survive as text.
    EXPECT_EQ(std::string(db.ParameterBlock().begin() + 12, db.ParameterBlock().end()), "0000");
}

// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(
    Settings, PasswordTest,
    ::testing::Values(PasswordCase{"Missing", std::nullopt}, PasswordCase{"Empty", ""},
                      PasswordCase{"ThreeDigits", "123"}, PasswordCase{"FiveDigits", "12345"},
                      PasswordCase{"Letter", "12a4"}, PasswordCase{"LeadingBlank", " 123"},
                      PasswordCase{"TrailingBlank", "1234 "},
                      PasswordCase{"NonAsciiDigits", "\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DbTest, MissingAndMalformedPasswordMessagesAreHungarianAndDiffer) {
    const std::string path = Database("a.gdb", 3);
    // Builds a fresh connection for each value. It returns "connected" when no exception comes, so
    // a missing refusal shows up as a message mismatch.
    auto messageFor = [&](const char* value) {
        if (value != nullptr) {
            setenv("KVARNEL_PASSWORD", value, 1);
        } else {
            unsetenv("KVARNEL_PASSWORD");
        }
        IBDatabase db("IBDatabase1");
        db.SetDatabaseName(path);
        try {
            db.Connect();
        } catch (const EIBClientError& e) {
            return e.Message();
        }
        return std::string("connected");
    };
    // The missing and the malformed setting must produce different messages.
    EXPECT_EQ(messageFor(nullptr),
              "Nincs megadva az adatbázis jelszava: állítsa be a KVARNEL_PASSWORD környezeti "
              "változót (pontosan négy számjegy)");
    EXPECT_EQ(messageFor("12a4"),
              "Hibás a KVARNEL_PASSWORD környezeti változó: az adatbázis jelszava pontosan négy "
              "számjegyből állhat");
}

// KVARNEL_PASSWORD_FILE: a file of the user's own, for no one else, holding the four digits.
struct PasswordFileCase {
    const char* name;
    enum Kind { File, Directory, Fifo, Missing } kind = File;
    std::string content;
    // Applied with chmod after the path is created, for every kind except Missing.
    mode_t mode = 0600;
    const char* refusal;  // what the message says after the file's name; nullptr: it connects
};

class PasswordFileTest : public DbTest, public ::testing::WithParamInterface<PasswordFileCase> {
protected:
    // Environment variables are process-wide and DbTest::SetUp resets only KVARNEL_PASSWORD, so
    // the file setting would otherwise leak into later tests.
    void TearDown() override { unsetenv("KVARNEL_PASSWORD_FILE"); }
};

TEST_P(PasswordFileTest, FileIsReadOrRefusedWithoutShowingItsContents) {
    const PasswordFileCase& c = GetParam();
    const std::string database = Database("a.gdb", 3);
    const std::string file = dir.File("jelszo");
    switch (c.kind) {
        case PasswordFileCase::File: fixture::WriteFile(file, c.content); break;
        case PasswordFileCase::Directory: std::filesystem::create_directory(file); break;
        // The FIFO must exist before the chmod and the connect, or the case would test a missing
        // file instead.
        case PasswordFileCase::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); break;
        case PasswordFileCase::Missing: break;
    }
    if (c.kind != PasswordFileCase::Missing) {
        // A missing path has nothing to chmod, so Missing is skipped.
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    }
    // Both sources together are refused, so the variable set by SetUp has to go for the file to be
    // read alone.
    unsetenv("KVARNEL_PASSWORD");
    setenv("KVARNEL_PASSWORD_FILE", file.c_str(), 1);

    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(database);
    if (c.refusal == nullptr) {
        db.Connect();
        EXPECT_TRUE(db.Connected());
        // substr(0, 4) drops an optional newline: "5829\n" is expected to become "5829".
        EXPECT_EQ(std::string(db.ParameterBlock().begin() + 12, db.ParameterBlock().end()),
                  c.content.substr(0, 4));
        // Disconnects before the early return so the attachment does not outlive the test.
        db.Disconnect();
        return;
    }
    try {
        db.Connect();
        FAIL() << "connected";
    } catch (const EIBClientError& e) {
        // The whole message: the file's name and why, nothing of what it holds.
        EXPECT_EQ(e.Message(), "A(z) " + file + " jelszófájl (KVARNEL_PASSWORD_FILE) " + c.refusal);
    }
    EXPECT_FALSE(db.Connected());
    // As with the variable, a refused file leaves the parameter block empty.
    EXPECT_TRUE(db.ParameterBlock().empty());
}

// All malformed-content cases expect this same text, so none of them reveals what the file held.
constexpr const char* kBadContents =
    "hibás: pontosan négy számjegyet tartalmazhat, utána legfeljebb egy sorvéget";

// 0400 is accepted, so owner read access alone suffices. Any group or other bit, as in 0644, 0640
// or 0602, is refused, and the mode appears in octal in the message. 200 digits are refused like
// five.
INSTANTIATE_TEST_SUITE_P(
    Files, PasswordFileTest,
    ::testing::Values(
        PasswordFileCase{"DigitsAndNewline", PasswordFileCase::File, "5829\n", 0600, nullptr},
        PasswordFileCase{"DigitsOnly", PasswordFileCase::File, "0417", 0400, nullptr},
        PasswordFileCase{"ReadableByAll", PasswordFileCase::File, "5829\n", 0644,
                         "jogai (0644) túl tágak: a csoport és mások nem olvashatják és nem "
                         "írhatják (chmod 600)"},
        PasswordFileCase{"ReadableByGroup", PasswordFileCase::File, "5829\n", 0640,
                         "jogai (0640) túl tágak: a csoport és mások nem olvashatják és nem "
                         "írhatják (chmod 600)"},
        PasswordFileCase{"WritableByOthers", PasswordFileCase::File, "5829\n", 0602,
                         "jogai (0602) túl tágak: a csoport és mások nem olvashatják és nem "
                         "írhatják (chmod 600)"},
        PasswordFileCase{"Directory", PasswordFileCase::Directory, "", 0700, "nem közönséges fájl"},
        PasswordFileCase{"Fifo", PasswordFileCase::Fifo, "", 0600, "nem közönséges fájl"},
        PasswordFileCase{"Missing", PasswordFileCase::Missing, "", 0600, "nem létezik"},
        PasswordFileCase{"Empty", PasswordFileCase::File, "", 0600, kBadContents},
        PasswordFileCase{"ThreeDigits", PasswordFileCase::File, "582\n", 0600, kBadContents},
        PasswordFileCase{"FiveDigits", PasswordFileCase::File, "58291", 0600, kBadContents},
        PasswordFileCase{"TwoNewlines", PasswordFileCase::File, "5829\n\n", 0600, kBadContents},
        PasswordFileCase{"CarriageReturn", PasswordFileCase::File, "5829\r\n", 0600, kBadContents},
        PasswordFileCase{"TrailingBlank", PasswordFileCase::File, "5829 ", 0600, kBadContents},
        PasswordFileCase{"Letter", PasswordFileCase::File, "58a9\n", 0600, kBadContents},
        PasswordFileCase{"Long", PasswordFileCase::File, std::string(200, '5'), 0600,
                         kBadContents}),
    [](const auto& info) { return std::string(info.param.name); });

// The owner is checked too: root may read a file of another user, but it is not root's own.
TEST_F(DbTest, PasswordFileOfAnotherUserIsRefused) {
    // Handing a file to a different owner with chown needs root, so other runs skip.
    if (geteuid() != 0) GTEST_SKIP() << "needs a root test run to hand a file to another user";
    const std::string database = Database("a.gdb", 3);
    const std::string file = dir.File("jelszo");
    fixture::WriteFile(file, "5829\n");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    // Despite the 0600 mode, the file now belongs to a different uid and gid, so only the owner
    // check can refuse it.
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    unsetenv("KVARNEL_PASSWORD");
    setenv("KVARNEL_PASSWORD_FILE", file.c_str(), 1);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(database);
    try {
        db.Connect();
        // ADD_FAILURE, unlike FAIL, does not return, so the unset at the end still runs.
        ADD_FAILURE() << "connected";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(
            e.Message(),
            "A(z) " + file + " jelszófájl (KVARNEL_PASSWORD_FILE) nem a felhasználó tulajdona");
    }
    EXPECT_FALSE(db.Connected());
    // DbTest has no TearDown for the file setting, so it is cleared by hand.
    unsetenv("KVARNEL_PASSWORD_FILE");
}

// Two sources of the password are refused rather than one silently winning.
TEST_F(DbTest, PasswordAndPasswordFileTogetherAreRefused) {
    const std::string database = Database("a.gdb", 3);
    const std::string file = dir.File("jelszo");
    fixture::WriteFile(file, "5829\n");
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    // KVARNEL_PASSWORD is still set from SetUp, so both sources are now present.
    setenv("KVARNEL_PASSWORD_FILE", file.c_str(), 1);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(database);
    try {
        db.Connect();
        ADD_FAILURE() << "connected";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(),
                  "A KVARNEL_PASSWORD és a KVARNEL_PASSWORD_FILE beállítás közül csak az egyik "
                  "adható meg: a jelszó vagy a környezetben, vagy a fájlban legyen");
    }
    EXPECT_FALSE(db.Connected());
    // With the variable gone, the file is read at the next connect.
    unsetenv("KVARNEL_PASSWORD");
    db.Connect();
    // The file's "5829\n" reaches the parameter block without its newline.
    EXPECT_EQ(std::string(db.ParameterBlock().begin() + 12, db.ParameterBlock().end()), "5829");
    db.Disconnect();
    unsetenv("KVARNEL_PASSWORD_FILE");
}

}  // namespace
}  // namespace kvarnel::testing
