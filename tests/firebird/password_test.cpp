// The password setting: read when a connection builds its parameter block, never shown.

#include "tests/firebird/db_test.h"

#include <optional>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

struct PasswordCase {
    const char* name;
    std::optional<std::string> value;  // nullopt: the setting is missing
};

class PasswordTest : public DbTest, public ::testing::WithParamInterface<PasswordCase> {};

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
        if (GetParam().value && !GetParam().value->empty()) {
            EXPECT_EQ(e.Message().find(*GetParam().value), std::string::npos) << e.Message();
        }
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_TRUE(db.ParameterBlock().empty());

    // A good setting is read at the next connect.
    setenv("KVARNEL_PASSWORD", "0000", 1);
    db.Connect();
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(std::string(db.ParameterBlock().begin() + 12, db.ParameterBlock().end()), "0000");
}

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
    EXPECT_EQ(messageFor(nullptr),
              "Nincs megadva az adatbázis jelszava: állítsa be a KVARNEL_PASSWORD környezeti "
              "változót (pontosan négy számjegy)");
    EXPECT_EQ(messageFor("12a4"),
              "Hibás a KVARNEL_PASSWORD környezeti változó: az adatbázis jelszava pontosan négy "
              "számjegyből állhat");
}

}  // namespace
}  // namespace kvarnel::testing
