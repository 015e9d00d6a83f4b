/*
 * Decodes UTF-8 names to UTF-16 for the collation, encodes UTF-16 back, and shows raw bytes as
 * readable text. DecodeUtf8 and ShowIllFormedBytes both walk the bytes through SequenceAt, which
 * reports at each position either a well-formed sequence with its code point or an ill-formed span
 * with its length. DecodeUtf8 writes U+FFFD for each ill-formed span and clears valid.
 * ShowIllFormedBytes keeps the well-formed sequences and escapes the rest one byte at a time.
 */
#include "core/utf8.h"

namespace kvarnel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

void Append(std::u16string& text, char32_t cp) {
    if (cp < 0x10000) {
        text.push_back(static_cast<char16_t>(cp));
    } else {
        // A code point above U+FFFF becomes a surrogate pair: for U+1F600, cp - 0x10000 = 0xF600,
        // which gives D83D and then DE00.
        cp -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The length of the well-formed sequence at bytes[i] with its code point, or 0 and the number
// of bytes an ill-formed one takes (at least 1).
struct Sequence {
    std::size_t length;  // 0: ill-formed
    std::size_t taken;
    char32_t cp;
};

Sequence SequenceAt(std::string_view bytes, std::size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) return {1, 1, c};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // The lead byte sets the length and keeps its payload bits; a lone continuation byte (80..BF)
    // or F8..FF matches none of the cases and is taken as one ill-formed byte.
    if ((c & 0xE0) == 0xC0) {
        length = 2, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, cp = c & 0x07, least = 0x10000;
    }
    if (length == 0) return {0, 1, 0};
    std::size_t taken = 1;
    for (; taken < length; ++taken) {
        if (i + taken >= bytes.size() ||
            !IsContinuation(static_cast<unsigned char>(bytes[i + taken]))) {
            // The span covers only the bytes read so far, so the byte that stopped it is decoded
            // afresh: E2 82 41 gives U+FFFD and then 'A'.
            return {0, taken, 0};
        }
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + taken]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
    // surrogates; each of these spans the whole sequence.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, taken, 0};
    return {length, length, cp};
}

}  // namespace

DecodedName DecodeUtf8(std::string_view bytes) {
    DecodedName out;
    out.text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = SequenceAt(bytes, i);
        if (s.length == 0) {
            out.valid = false;
            out.text.push_back(kReplacement);
        } else {
            Append(out.text, s.cp);
        }
        i += s.taken;
    }
    return out;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    // Lower-case digits: 0x9F appends "9f".
    static constexpr char kHex[] = "0123456789abcdef";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

std::string ShowIllFormedBytes(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = SequenceAt(bytes, i);
        if (s.length != 0) {
            shown.append(bytes.substr(i, s.length));
            i += s.length;
            continue;
        }
        // One byte at a time: what follows an ill-formed lead byte may start a sequence.
        shown += "\\x";
        AppendHexByte(shown, static_cast<unsigned char>(bytes[i++]));
    }
    return shown;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one joins into one code point; a surrogate
            // without its partner is written as U+FFFD.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace kvarnel
