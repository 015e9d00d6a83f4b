#pragma once

// Runs statements on an existing database with isql-fb as user (SYSDBA) over a UTF-8 connection, in
// a process of its own with a lock directory of its own: comments and messages with accented
// letters are stored as written (the fixture's connection has no character set, through which
// the engine would store them as '?').

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvarnel::testing {

// isql-fb run with arguments (written as for the shell) in a process of its own, with a lock
// directory of its own under base that goes again afterwards: the command's status.
inline int RunIsqlCommand(const std::filesystem::path& base, const std::string& arguments) {
    static int runs = 0;
    const std::filesystem::path lock = base / ("isql-lock-" + std::to_string(++runs));
    std::filesystem::create_directories(lock);
    const std::string command =
        "FIREBIRD_LOCK='" + lock.string() + "' /usr/bin/isql-fb " + arguments;
    const int status = std::system(command.c_str());
    std::filesystem::remove_all(lock);
    return status;
}

inline void RunIsqlUtf8(const std::string& database, const std::vector<std::string>& statements,
                        const std::string& user = "SYSDBA") {
    static int runs = 0;
    const std::filesystem::path base = std::filesystem::path(database).parent_path();
    const std::string tag = std::to_string(++runs);
    const std::filesystem::path script = base / ("isql-" + tag + ".sql");
    // A terminator no statement holds (a body may hold "^=").
    std::string terminator = "^";
    for (const char* candidate : {"^", "!!", "#~#"}) {
        terminator = candidate;
        bool free = true;
        for (const auto& statement : statements) free = free && statement.find(candidate) == std::string::npos;
        if (free) break;
    }
    {
        std::ofstream out(script);
        out << "SET TERM " << terminator << " ;\n";
        for (const auto& statement : statements) {
            out << statement << "\n" << terminator << "\nCOMMIT" << terminator << "\n";
        }
    }
    const int status = RunIsqlCommand(base, "-q -b -ch UTF8 -user " + user + " -i '" +
                                                script.string() + "' '" + database +
                                                "' >/dev/null 2>&1");
    std::filesystem::remove(script);
    if (status != 0) throw std::runtime_error("isql-fb failed on " + database);
}

// Creates an empty dialect 3 database owned by owner, with isql-fb as the fixture's engine
// cannot: it makes every file as SYSDBA.
inline void CreateDatabaseAs(const std::string& database, const std::string& owner) {
    static int runs = 0;
    const std::filesystem::path base = std::filesystem::path(database).parent_path();
    const std::string tag = "create-" + std::to_string(++runs);
    const std::filesystem::path script = base / ("isql-" + tag + ".sql");
    {
        std::ofstream out(script);
        out << "SET SQL DIALECT 3;\nCREATE DATABASE '" << database << "' USER '" << owner
            << "' PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE;\n";
    }
    const int status = RunIsqlCommand(base, "-q -b -i '" + script.string() + "' >/dev/null 2>&1");
    std::filesystem::remove(script);
    if (status != 0) throw std::runtime_error("isql-fb could not create " + database);
}

// The GRANT statements `isql-fb -x` extracts from the database, in its order.
inline std::vector<std::string> ExtractedGrants(const std::string& database) {
    static int runs = 0;
    const std::filesystem::path base = std::filesystem::path(database).parent_path();
    const std::string tag = "extract-" + std::to_string(++runs);
    const std::filesystem::path output = base / ("isql-" + tag + ".out");
    const int status = RunIsqlCommand(
        base, "-x -user SYSDBA '" + database + "' >'" + output.string() + "' 2>&1");
    std::vector<std::string> grants;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("GRANT ")) grants.push_back(line);
    }
    in.close();
    std::filesystem::remove(output);
    if (status != 0) throw std::runtime_error("isql-fb could not extract " + database);
    return grants;
}

}  // namespace kvarnel::testing
