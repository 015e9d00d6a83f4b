/*
 * Pins down the user-facing error texts. It checks StandardErrorText's rule for a closing full
 * stop and ApplicationErrorText's header line of class, module and address above the message. It
 * also checks that IsSilentFailure picks out EAbort alone.
 */
#include "report/error_text.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include <regex>

namespace kvarnel {
namespace {

// The cases pin the rule to the last byte. A full stop is added after '?', a digit, a letter or a
// UTF-8 byte of "ő". It is not added after '!', ')', a blank or '.'. The empty message stays
// empty.
TEST(StandardErrorText, AppendsAFullStopOnlyAfterCharactersAboveIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Database name is missing", "Database name is missing."},
        {"code 42", "code 42."},
        {"Why?", "Why?."},
        {"Nincs mindkét GDB kiválasztva!!!", "Nincs mindkét GDB kiválasztva!!!"},
        {"Done.", "Done."},
        {"(in parentheses)", "(in parentheses)"},
        {"ends in a blank ", "ends in a blank "},
        {"hosszú ő", "hosszú ő."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StandardErrorText(c.message), c.shown) << c.message;
}

TEST(ApplicationErrorText, NamesClassModuleAddressAndMessage) {
    const EIBClientError failure(
        "InterBase library gds32.dll not found in the path. Please install InterBase to use this "
        "functionality");
    const std::string text = ApplicationErrorText(failure, "kvarnel");
    // The address is matched as any 16 upper-case hex digits, so the test does not depend on where
    // the object lives. The message gets its full stop as in StandardErrorText.
    EXPECT_TRUE(std::regex_match(
        text, std::regex("Exception EIBClientError in module kvarnel at [0-9A-F]{16}\\.\n"
                         "InterBase library gds32\\.dll not found in the path\\. Please install "
                         "InterBase to use this functionality\\.")))
        << text;
}

TEST(SilentFailure, OnlyEAbortIsShownNowhere) {
    // A plain std::runtime_error is not silent either.
    EXPECT_TRUE(IsSilentFailure(EAbort("Operation aborted")));
    EXPECT_FALSE(IsSilentFailure(EInvalidOperation("Cannot focus a disabled or invisible window")));
    EXPECT_FALSE(IsSilentFailure(std::runtime_error("x")));
}

}  // namespace
}  // namespace kvarnel
