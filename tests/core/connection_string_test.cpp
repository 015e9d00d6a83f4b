/*
 * Checks how ParseConnectionString splits a database connection string into host, port, database
 * and file name, and whether it counts as a server string. It also checks that IsServerDatabase
 * and FileNameOf agree with the parsed object. A table of forms drives one parameterised test.
 * Separate tests cover the problem that Problem() reports for malformed server strings and the
 * bracketed flag on IPv6 hosts.
 */
#include "core/connection_string.h"

#include <gtest/gtest.h>

#include <string>

namespace kvarnel {
namespace {

// One expected parse: the input text, whether it names a server database, and the host, port,
// database and file name, with an empty string for each absent part.
struct Form {
    const char* name;
    const char* text;
    bool server;
    const char* host;
    const char* port;
    const char* database;
    // The text after the last slash of the database part, or the whole part when it has none, as
    // with the alias "shop".
    const char* fileName;
};

// Every form the client library reads, and the local names that merely look like one.
const Form kForms[] = {
    {"absolute path", "/data/SHOP.GDB", false, "", "", "/data/SHOP.GDB", "SHOP.GDB"},
    {"relative path", "SHOP.GDB", false, "", "", "SHOP.GDB", "SHOP.GDB"},
    {"relative path in a directory", "ref/RAKTAR.GDB", false, "", "", "ref/RAKTAR.GDB",
     "RAKTAR.GDB"},
    {"empty", "", false, "", "", "", ""},
    {"absolute path with a colon", "/data/a:b.GDB", false, "", "", "/data/a:b.GDB", "a:b.GDB"},
    {"absolute path with blanks", "/data/my db/A B.GDB", false, "", "", "/data/my db/A B.GDB",
     "A B.GDB"},
    {"host and path", "dbhost:/srv/shop.fdb", true, "dbhost", "", "/srv/shop.fdb", "shop.fdb"},
    {"host and alias", "dbhost:shop", true, "dbhost", "", "shop", "shop"},
    {"host, port and path", "dbhost/3051:/srv/shop.fdb", true, "dbhost", "3051", "/srv/shop.fdb",
     "shop.fdb"},
    {"address, port and path", "127.0.0.1/3051:/srv/db/shop.fdb", true, "127.0.0.1", "3051",
     "/srv/db/shop.fdb", "shop.fdb"},
    {"host, service name and alias (refused by Problem)", "dbhost/gds_db:shop", true, "dbhost",
     "gds_db", "shop", "shop"},
    {"IPv6 and path", "[::1]:/srv/shop.fdb", true, "::1", "", "/srv/shop.fdb", "shop.fdb"},
    {"IPv6, port and alias", "[::1]/3051:shop", true, "::1", "3051", "shop", "shop"},
    {"IPv6 full address", "[fe80::1:2]/3050:/a/b.fdb", true, "fe80::1:2", "3050", "/a/b.fdb",
     "b.fdb"},
    {"Windows-like drive name", "C:SHOP.GDB", true, "C", "", "SHOP.GDB", "SHOP.GDB"},
    {"Windows-like path on a host", "dbhost:C:/db/SHOP.GDB", true, "dbhost", "", "C:/db/SHOP.GDB",
     "SHOP.GDB"},
    {"server path with a colon", "dbhost:/srv/a:b.fdb", true, "dbhost", "", "/srv/a:b.fdb",
     "a:b.fdb"},
    {"server path with blanks", "dbhost:/srv/my db/s.fdb", true, "dbhost", "", "/srv/my db/s.fdb",
     "s.fdb"},
    {"URL-like name", "inet://dbhost/srv/shop.fdb", true, "inet", "", "//dbhost/srv/shop.fdb",
     "shop.fdb"},
    {"host and nothing", "dbhost:", true, "dbhost", "", "", ""},
};

class ConnectionStringForms : public ::testing::TestWithParam<Form> {};

TEST_P(ConnectionStringForms, ParsesEachPart) {
    const Form& f = GetParam();
    // Traced on "dbhost/3051:/srv/shop.fdb": the host ends at the slash, the port runs to the
    // first colon, and everything after that colon is the database, whose last segment shop.fdb is
    // the file name. Later colons stay inside the database, as in "dbhost:C:/db/SHOP.GDB".
    const ConnectionString cs = ParseConnectionString(f.text);
    EXPECT_EQ(cs.text, f.text);
    EXPECT_EQ(cs.server, f.server);
    EXPECT_EQ(cs.host, f.host);
    EXPECT_EQ(cs.port, f.port);
    EXPECT_EQ(cs.database, f.database);
    EXPECT_EQ(cs.FileName(), f.fileName);
    // The free functions must give the same answer as the parsed object for every form, so the
    // three cannot drift apart.
    EXPECT_EQ(IsServerDatabase(f.text), f.server);
    EXPECT_EQ(FileNameOf(f.text), f.fileName);
}

// GoogleTest accepts only letters, digits and underscores in test names, so every other character
// of the description becomes an underscore; "host and path" gives host_and_path.
INSTANTIATE_TEST_SUITE_P(Forms, ConnectionStringForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 // The cast keeps bytes above 127, such as those in UTF-8 text,
                                 // from reaching isalnum as negative values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// The cases show that a port must be all digits within 1 to 65535, and that a bracketed host must
// close and be followed at once by the colon or by a port. Text starting with "/" is never a
// server string, so its colons raise nothing.
TEST(ConnectionString, ProblemsOfMalformedServerStrings) {
    using P = ConnectionStringProblem;
    // "::1:/srv/a.fdb" counts as an empty host: without brackets the host ends at the first colon,
    // which here is the first character.
    const std::pair<const char*, P> cases[] = {
        {"/data/a:b.GDB", P::None},
        {"SHOP.GDB", P::None},
        {"dbhost:/srv/a.fdb", P::None},
        {"dbhost:shop", P::None},
        {"dbhost/1:/a.fdb", P::None},
        {"dbhost/65535:/a.fdb", P::None},
        {"[::1]:/a.fdb", P::None},
        {"[::1]/3050:shop", P::None},
        {"C:SHOP.GDB", P::None},
        {":/srv/a.fdb", P::EmptyHost},
        {"::1:/srv/a.fdb", P::EmptyHost},
        {"[]:/a.fdb", P::EmptyHost},
        {"/3050:/a.fdb", P::None},  // starts with "/": a local path
        {"[::1:/a.fdb", P::BadBrackets},
        {"[::1]", P::BadBrackets},
        {"[::1]x:/a.fdb", P::BadBrackets},
        {"dbhost/96087:/db", P::BadPort},
        {"dbhost/65536:/db", P::BadPort},
        {"dbhost/0:/db", P::BadPort},
        {"dbhost/-1:/db", P::BadPort},
        {"dbhost/30 50:/db", P::BadPort},
        {"dbhost/gds_db:/db", P::BadPort},
        {"dbhost/:/db", P::BadPort},
        {"dbhost/999999999999:/db", P::BadPort},
        {"[::1]/70000:/db", P::BadPort},
        {"dbhost:", P::NoDatabase},
    };
    for (const auto& [text, problem] : cases) {
        // Streaming the text names the failing input, since every case in the loop reports under
        // the same test name.
        EXPECT_EQ(ParseConnectionString(text).Problem(), problem) << text;
    }
}

// The flag records that the host was written inside brackets, because host itself holds the
// address with the brackets already removed.
TEST(ConnectionString, BracketsMarkOnlyIPv6Hosts) {
    EXPECT_TRUE(ParseConnectionString("[::1]:/a.fdb").bracketed);
    EXPECT_FALSE(ParseConnectionString("dbhost:/a.fdb").bracketed);
}

}  // namespace
}  // namespace kvarnel
