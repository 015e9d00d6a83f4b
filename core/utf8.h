#pragma once

// UTF-8 names and their UTF-16 text, in standard C++: names from a database are bytes, and the
// rules that order and compare them work on decoded text.

#include <string>
#include <string_view>

namespace kvarnel {

struct DecodedName {
    std::u16string text;
    // The bytes were valid UTF-8, so text holds them without loss. When they were not, each
    // ill-formed sequence reads as U+FFFD and only the bytes themselves are exact.
    bool valid = true;
};

DecodedName DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u16string_view text);

// Two lower-case hexadecimal digits of the byte, appended.
void AppendHexByte(std::string& out, unsigned char byte);
// The bytes with every well-formed UTF-8 sequence kept and every other byte written \xHH, so
// the result is UTF-8 text that still tells the bytes.
std::string ShowIllFormedBytes(std::string_view bytes);

}  // namespace kvarnel
