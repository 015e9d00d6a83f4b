/*
 * Checks that DecodeUtf8 turns well-formed UTF-8 into UTF-16 text marked valid, and that
 * EncodeUtf8 restores the original bytes. It also checks that ill-formed input is flagged invalid,
 * with a replacement character standing in for the bad bytes.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace kvarnel {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    // The embedded NUL checks that decoding and encoding go by length rather than stopping at the
    // first zero byte.
    const std::string texts[] = {"",
                                 "PLAIN_1",
                                 "árvíztűrő tükörfúrógép",
                                 "ÁRVÍZTŰRŐ",
                                 "日本語",
                                 "emoji 😀 outside the first plane",
                                 std::string("a\0b", 3)};
    for (const auto& text : texts) {
        const DecodedName decoded = DecodeUtf8(text);
        EXPECT_TRUE(decoded.valid) << text;
        EXPECT_EQ(EncodeUtf8(decoded.text), text);
    }
    // A character beyond the first plane decodes to a UTF-16 surrogate pair, so the emoji must
    // yield the same two code units as the u16 literal.
    EXPECT_EQ(DecodeUtf8("😀").text, std::u16string(u"\U0001F600"));
    EXPECT_EQ(DecodeUtf8("ő").text, std::u16string(u"ő"));
}

TEST(Utf8, IllFormedBytesAreMarkedAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"Latin-2 byte", "\xF5"},       {"cut sequence", "\xC3"},
        {"stray continuation", "\x80"}, {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},  {"above U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        // Wrapping each bad sequence in A and B shows that decoding goes on past it: valid turns
        // false, both letters survive at the ends, and at least one U+FFFD replaces the bad bytes.
        const DecodedName decoded = DecodeUtf8("A" + c.bytes + "B");
        EXPECT_FALSE(decoded.valid) << c.name;
        EXPECT_EQ(decoded.text.front(), u'A') << c.name;
        EXPECT_EQ(decoded.text.back(), u'B') << c.name;
        EXPECT_NE(decoded.text.find(u'\uFFFD'), std::u16string::npos) << c.name;
    }
}

}  // namespace
}  // namespace kvarnel
