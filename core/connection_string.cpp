#include "core/connection_string.h"

namespace kvarnel {

std::string ConnectionString::FileName() const {
    const auto slash = database.rfind('/');
    return slash == std::string::npos ? database : database.substr(slash + 1);
}

ConnectionString ParseConnectionString(std::string_view text) {
    ConnectionString result;
    result.text = std::string(text);
    result.database = result.text;
    if (text.empty() || text.front() == '/' || text.find(':') == std::string_view::npos) {
        return result;
    }
    result.server = true;
    // The host's ':' is the first one after an IPv6 address's closing bracket.
    const auto close = text.front() == '[' ? text.find(']') : std::string_view::npos;
    const auto colon = text.find(':', close == std::string_view::npos ? 0 : close);
    if (colon == std::string_view::npos) {
        // "[::1]" and nothing after the bracket: no database part of its own.
        result.host = std::string(text.substr(1, close - 1));
        result.bracketed = true;
        return result;
    }
    std::string_view hostPart = text.substr(0, colon);
    result.database = std::string(text.substr(colon + 1));
    if (close != std::string_view::npos) {
        result.bracketed = true;
        result.host = std::string(hostPart.substr(1, close - 1));
        hostPart.remove_prefix(close + 1);
        if (!hostPart.empty() && hostPart.front() == '/') result.port = hostPart.substr(1);
        return result;
    }
    const auto slash = hostPart.find('/');
    result.host = std::string(hostPart.substr(0, slash));
    if (slash != std::string_view::npos) result.port = std::string(hostPart.substr(slash + 1));
    return result;
}

bool IsServerDatabase(std::string_view name) { return ParseConnectionString(name).server; }

std::string FileNameOf(std::string_view name) { return ParseConnectionString(name).FileName(); }

}  // namespace kvarnel
