// The client-library calls one connection makes, in order and with the arguments that matter:
// a probe process lists the tables and T1's fields through the logging library
// (call_log_client.cpp), and the whole log is compared with the expected sequence.

#include "tests/firebird/process.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kvarnel::testing {
namespace {

constexpr const char* kPassword = "4711";
constexpr const char* kCursorMark = "########";

const std::string kTableQuery =
    "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
    "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME";
const std::string kFieldQuery =
    "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
    "R.RDB$RELATION_NAME = ? and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME ORDER BY "
    "R.RDB$FIELD_NAME";

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The log with its random parts masked: a cursor name of exactly eight decimal digits becomes
// kCursorMark; any other name stays as it is, so that it fails the comparison.
std::vector<std::string> Masked(std::vector<std::string> lines) {
    static const std::regex cursor("^(isc_dsql_set_cursor_name name=)[0-9]{8}( .*)$");
    for (std::string& line : lines) {
        line = std::regex_replace(line, cursor, std::string("$1") + kCursorMark + "$2");
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// One catalogue listing in the internal transaction: a one-column select, executed with the
// table name as its parameter when there is one, whose cursor yields rows rows, closed, dropped
// and committed.
std::vector<std::string> Listing(const std::string& query, int rows,
                                 const std::string& parameter = {}) {
    std::vector<std::string> calls = {
        "isc_start_multiple count=1 tpb_length=0 -> 0",
        "isc_dsql_alloc_statement2 -> 0",
        "isc_dsql_prepare dialect=3 length=0 out=null text=" + query + "\\r\\n -> 0",
        "isc_dsql_sql_info items=21 buffer_length=16 -> 0",
        "isc_vax_integer length=2 -> 4",
        "isc_vax_integer length=4 -> 1",  // isc_info_sql_stmt_select
        "isc_dsql_describe da_version=1 out=set -> 0",
    };
    if (parameter.empty()) {
        calls.push_back("isc_dsql_execute2 da_version=1 in=null out=null -> 0");
    } else {
        calls.push_back("isc_dsql_describe_bind da_version=1 in=set -> 0");
        calls.push_back("isc_dsql_execute2 da_version=1 in=[" + parameter + "] out=null -> 0");
    }
    calls.push_back(std::string("isc_dsql_set_cursor_name name=") + kCursorMark + " type=0 -> 0");
    for (int i = 0; i < rows; ++i) calls.push_back("isc_dsql_fetch dialect=3 out=set -> 0");
    calls.push_back("isc_dsql_fetch dialect=3 out=set -> 100");
    calls.push_back("isc_dsql_free_statement option=1 -> 0");
    calls.push_back("isc_dsql_free_statement option=2 -> 0");
    calls.push_back("isc_commit_transaction -> 0");
    return calls;
}

TEST(CallOrderTest, ListingsMakeTheExpectedCallsInOrder) {
    fixture::TempDir dir;
    const std::string database = dir.File("calls.gdb");
    fixture::CreateDatabase(
        database, 3,
        {"CREATE TABLE T1 (ALPHA INTEGER, BETA VARCHAR(10))", "CREATE TABLE T2 (GAMMA INTEGER)"});
    const std::string log = dir.File("calls.log");

    const auto result = RunProcess({KVARNEL_LISTING_PROBE, database},
                                   {{"KVARNEL_PASSWORD", kPassword},
                                    {"KVARNEL_CLIENT_LIBRARY", KVARNEL_CALL_LOG_CLIENT},
                                    {"KVARNEL_CALL_LOG", log}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "tables: T1 T2\nT1: ALPHA BETA\n");

    std::vector<std::string> expected = {
        "isc_attach_database path_length=" + std::to_string(database.size()) + " path=" + database +
            " dpb_length=16 dpb=1,28,7,KORVENT,29,4,**** -> 0",
        "isc_database_info items=62 buffer_length=512 -> 0", "isc_vax_integer length=2 -> 1",
        "isc_vax_integer length=1 -> 3",  // the database's dialect
    };
    for (const auto& call : Listing(kTableQuery, 2)) expected.push_back(call);
    for (const auto& call : Listing(kFieldQuery, 2, "T1")) expected.push_back(call);
    // Both transactions are inactive by now: the disconnect commits neither, it only detaches.
    expected.push_back("isc_detach_database -> 0");

    // Compared as one text each, so that a failure shows the difference line by line.
    std::string text = Joined(Masked(ReadLines(log)));
    EXPECT_EQ(text, Joined(expected));

    // The password is never written. The cursor names (random digits) are masked and the
    // path (random letters) left out first, so that neither can show the digits by chance.
    for (auto at = text.find(database); at != std::string::npos; at = text.find(database)) {
        text.erase(at, database.size());
    }
    EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
}

}  // namespace
}  // namespace kvarnel::testing
