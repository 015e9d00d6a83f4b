/*
 * Checks EscapeControls, which turns control characters into visible escapes and leaves every
 * other byte alone, and UnixLineEnds, which turns carriage return plus line feed pairs into single
 * line feeds.
 */
#include "core/text_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace kvarnel {
namespace {

TEST(EscapeControls, ControlCharactersBecomeEscapesAndNothingElseChanges) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain line", " ----  CODE mező hiányzik a ITEMS táblából.",
         " ----  CODE mező hiányzik a ITEMS táblából."},
        {"tab", "k\t", "k\\t"},
        {"line feed", "a\nb", "a\\nb"},
        {"carriage return", "a\rb", "a\\rb"},
        {"escape sequence", "\x1b[2J", "\\x1b[2J"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"C1 control CSI",
         "a\xc2\x9b"
         "31m",
         "a\\u009b31m"},
        {"no-break space stays",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b"},
        {"backslash stays", "a\\tb", "a\\tb"},
        {"bytes that are not UTF-8 stay", "\xf5\xe1", "\xf5\xe1"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.text), c.shown) << c.name;
}

TEST(UnixLineEnds, CarriageReturnLineFeedBecomesLineFeed) {
    EXPECT_EQ(UnixLineEnds("Dynamic SQL Error\r\nSQL error code = -303\r\nMalformed string"),
              "Dynamic SQL Error\nSQL error code = -303\nMalformed string");
    // Only a CR directly followed by LF collapses: in "a\rb\n\r\r\n" the lone CR and the CR before
    // another CR stay, and just the final pair becomes LF.
    EXPECT_EQ(UnixLineEnds("a\rb\n\r\r\n"), "a\rb\n\r\n");
    EXPECT_EQ(UnixLineEnds(""), "");
}

}  // namespace
}  // namespace kvarnel
