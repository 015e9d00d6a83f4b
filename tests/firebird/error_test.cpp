// The database error: the client library's lines composed into one message, and its class.

#include "firebird/connection_factory.h"
#include "firebird/ib_error.h"
#include "tests/firebird/db_test.h"

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

// A status vector of interpreted lines, as the library itself produces for texts it already
// holds: isc_interprete hands each one back as a line of its own.
struct Vector {
    // Holds pointers to the caller's strings, not copies, so the strings must stay alive while
    // ComposeDatabaseMessage reads the vector.
    std::vector<ISC_STATUS> values;

    // The first line goes in as the string argument of isc_random and every later line as an
    // isc_arg_interpreted pair, all ended by isc_arg_end. For {"a", "b"} that is seven values:
    // gds, random, string, a, interpreted, b, end. lines.at(0) throws std::out_of_range on an
    // empty list.
    explicit Vector(const std::vector<const char*>& lines) {
        values.push_back(isc_arg_gds);
        values.push_back(isc_random);
        values.push_back(isc_arg_string);
        values.push_back(reinterpret_cast<ISC_STATUS>(lines.at(0)));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            values.push_back(isc_arg_interpreted);
            values.push_back(reinterpret_cast<ISC_STATUS>(lines[i]));
        }
        values.push_back(isc_arg_end);
    }
};

// The cases pin the join rules. Lines are joined with CR LF unless the previous line already ends
// in LF. Only one full stop is dropped, and only from the end of the whole message, so "first."
// keeps its stop and "second.." loses one.
TEST(ComposeDatabaseMessageTest, JoinsLinesAndDropsOneFinalFullStop) {
    // Composing calls into the client library, so it has to be loaded before any vector is
    // interpreted.
    LoadClientLibrary();
    struct Case {
        const char* name;
        std::vector<const char*> lines;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"one line", {"only line"}, "only line"},
        {"second line ends in a full stop",
         {"first line", "second line."},
         "first line\r\nsecond line"},
        {"only the last full stop goes", {"first.", "second.."}, "first.\r\nsecond."},
        {"a line ending in LF gets no CR LF", {"first\n", "second"}, "first\nsecond"},
        {"three lines", {"one", "two", "three"}, "one\r\ntwo\r\nthree"},
        {"a full stop inside stays", {"v1.2 failed"}, "v1.2 failed"},
    };
    for (const auto& c : cases) {
        Vector v(c.lines);
        // Streaming c.name labels a failure with its case.
        EXPECT_EQ(ib::ComposeDatabaseMessage(v.values.data()), c.message) << c.name;
    }
}

// isc_interprete itself cuts a line at about 1 KB (measured: 1021 bytes of a longer text);
// below that a line arrives whole.
TEST(ComposeDatabaseMessageTest, LinesArriveWhole) {
    LoadClientLibrary();
    // 1000 bytes stays under the cut that isc_interprete makes, so any shortening here would come
    // from the composing code.
    const std::string longLine(1000, 'x');
    Vector v({longLine.c_str(), longLine.c_str()});
    const std::string message = ib::ComposeDatabaseMessage(v.values.data());
    // 1000 + 2 for CR LF + 1000 = 2002.
    EXPECT_EQ(message.size(), 2002u);
    EXPECT_TRUE(message == longLine + "\r\n" + longLine);
}

// Reuses DbTest for its temporary directory and the password it sets before each test.
class DatabaseErrorTest : public DbTest {};

TEST_F(DatabaseErrorTest, MissingPrivilegeIsARoleError) {
    // Only OPEN_T is granted to KORVENT, so the connection can read OPEN_T but is refused SECRET.
    const std::string path =
        Database("a.gdb", 3,
                 {"CREATE TABLE SECRET (A INTEGER)", "CREATE TABLE OPEN_T (A INTEGER)",
                  "GRANT SELECT ON OPEN_T TO KORVENT"});
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    EXPECT_NO_THROW(QueryTexts(db, "select cast(A as varchar(10)) from OPEN_T"));
    try {
        QueryTexts(db, "select cast(A as varchar(10)) from SECRET");
        // Without this FAIL, a query that did not throw would let the test pass without checking
        // anything.
        FAIL() << "read a table without the right";
    } catch (const EIBInterBaseRoleError& e) {
        EXPECT_STREQ(e.ClassName(), "EIBInterBaseRoleError");
        EXPECT_EQ(e.Message(), "no permission for SELECT access to TABLE SECRET");
        EXPECT_EQ(e.SQLCode(), -551);
        EXPECT_EQ(e.IBErrorCode(), 335544352);
    }
}

TEST_F(DatabaseErrorTest, OtherFailuresAreInterBaseErrorsWithTheirCodes) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    try {
        QueryTexts(db, "select X from NO_SUCH_TABLE");
        FAIL() << "prepared a query on a missing table";
    } catch (const EIBInterBaseRoleError&) {
        FAIL() << "a role error";
    } catch (const EIBInterBaseError& e) {
        EXPECT_STREQ(e.ClassName(), "EIBInterBaseError");
        // A real library error arrives as five lines, joined with CR LF and with no full stop to
        // drop.
        EXPECT_EQ(e.Message(),
                  "Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\n"
                  "NO_SUCH_TABLE\r\nAt line 1, column 15");
        EXPECT_EQ(e.SQLCode(), -204);
        EXPECT_EQ(e.IBErrorCode(), 335544569);
    }
}

}  // namespace
}  // namespace kvarnel::testing
