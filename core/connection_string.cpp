/*
 * Parses a database name into a local file or a server connection string, and compares two names
 * for the same database. A malformed server string is not an error here: the parser keeps whatever
 * parts it found and reports one problem code. SameDatabase, IsServerDatabase and FileNameOf all
 * parse through ParseConnectionString, so a change to the grammar changes each of them.
 */
#include "core/connection_string.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kvarnel {

std::string ConnectionString::FileName() const {
    // Only '/' splits the name, so a name with no '/' comes back whole.
    const auto slash = database.rfind('/');
    return slash == std::string::npos ? database : database.substr(slash + 1);
}

namespace {

bool ValidPort(const std::string& port) {
    // The length check comes before std::stoi, so a long run of digits never reaches it; "0" and
    // "65536" pass the digit test and fail the range.
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int number = std::stoi(port);
    return number >= 1 && number <= 65535;
}

}  // namespace

ConnectionString ParseConnectionString(std::string_view text) {
    ConnectionString result;
    result.text = std::string(text);
    result.database = result.text;
    // Such a name stays local: server is false and database is the whole text, ':' included.
    if (text.empty() || text.front() == '/' || text.find(':') == std::string_view::npos) {
        return result;
    }
    result.server = true;
    // The host's ':' is the first one after an IPv6 address's closing bracket.
    const auto close = text.front() == '[' ? text.find(']') : std::string_view::npos;
    // For "[::1]/3051:/srv/a.fdb", close is 4, so the search skips the colons inside the brackets
    // and stops at 10, giving host "::1" and port "3051".
    const auto colon = text.find(':', close == std::string_view::npos ? 0 : close);
    if (colon == std::string_view::npos) {
        // "[::1]" and nothing after the bracket: no database part of its own.
        result.host = std::string(text.substr(1, close - 1));
        result.bracketed = true;
        result.problem = ConnectionStringProblem::BadBrackets;
        return result;
    }
    std::string_view hostPart = text.substr(0, colon);
    result.database = std::string(text.substr(colon + 1));
    bool portGiven = false;
    if (close != std::string_view::npos) {
        result.bracketed = true;
        result.host = std::string(hostPart.substr(1, close - 1));
        hostPart.remove_prefix(close + 1);
        if (!hostPart.empty() && hostPart.front() == '/') {
            result.port = hostPart.substr(1);
            portGiven = true;
        } else if (!hostPart.empty()) {
            result.problem = ConnectionStringProblem::BadBrackets;
            return result;
        }
    } else {
        const auto slash = hostPart.find('/');
        result.host = std::string(hostPart.substr(0, slash));
        if (slash != std::string_view::npos) {
            result.port = std::string(hostPart.substr(slash + 1));
            portGiven = true;
        }
    }
    // The checks run in this order and record only the first problem: "[::1:/db" has no "]", so
    // its first ':' leaves host "[" and it is BadBrackets.
    if (!result.bracketed && !result.host.empty() && result.host.front() == '[') {
        result.problem = ConnectionStringProblem::BadBrackets;
    } else if (result.host.empty()) {
        result.problem = ConnectionStringProblem::EmptyHost;
    } else if (portGiven && !ValidPort(result.port)) {
        result.problem = ConnectionStringProblem::BadPort;
    } else if (result.database.empty()) {
        result.problem = ConnectionStringProblem::NoDatabase;
    }
    return result;
}

namespace {

bool SameHost(std::string_view a, std::string_view b) {
    // Only 'A' to 'Z' are folded; every other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// The server's port: none given, 3050 and its service name are one port.
std::string Port(const std::string& port) {
    // So "host:/a", "host/3050:/a" and "host/gds_db:/a" all compare equal.
    return port.empty() || port == "gds_db" ? std::string("3050") : port;
}

}  // namespace

bool SameDatabase(std::string_view a, std::string_view b) {
    const ConnectionString x = ParseConnectionString(a);
    const ConnectionString y = ParseConnectionString(b);
    if (x.server != y.server) return false;
    if (x.server) {
        // The host ignores letter case, but the database part must match exactly, case included.
        return SameHost(x.host, y.host) && Port(x.port) == Port(y.port) && x.database == y.database;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool same = fs::equivalent(fs::path(x.database), fs::path(y.database), ec);
    if (!ec) return same;
    // One of them cannot be looked at (missing, say): the attach will tell. Until then, the
    // same path written two ways is the same database.
    const auto resolved = [](const std::string& path) {
        std::error_code failed;
        const fs::path r = fs::weakly_canonical(fs::absolute(path, failed), failed);
        // When either step fails, the path is only normalized lexically, so it stays relative if
        // it was given that way.
        return failed ? fs::path(path).lexically_normal() : r;
    };
    return resolved(x.database) == resolved(y.database);
}

bool IsServerDatabase(std::string_view name) { return ParseConnectionString(name).server; }

// A malformed server string still gives a name, because database is filled before the checks:
// "dbhost:" gives an empty one.
std::string FileNameOf(std::string_view name) { return ParseConnectionString(name).FileName(); }

}  // namespace kvarnel
