/*
 * Makes database text fit for one terminal line: control bytes become visible escapes, and CR LF
 * line ends become LF.
 */
#include "core/text_escape.h"

#include "core/utf8.h"

namespace kvarnel {

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            AppendHexByte(out, c);
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto next = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            AppendHexByte(out, next);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string UnixLineEnds(std::string text) {
    // The search resumes where the CR was, now the LF, so a lone CR is kept and each CR LF loses
    // only its CR.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

}  // namespace kvarnel
