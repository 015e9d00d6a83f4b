// The catalogue queries' texts and the name rules around them, without a database.

#include "db/catalogue_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarnel {
namespace {

// The exact comparison, the length and the find all pin the double blank before "where", so any
// change to the constant's spacing fails here.
TEST(CatalogueQueryTest, TableNamesQueryText) {
    EXPECT_EQ(kTableNamesQuery,
              "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
              "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME");
    EXPECT_EQ(kTableNamesQuery.size(), 122u);
    EXPECT_NE(kTableNamesQuery.find("RDB$RELATIONS  where"), std::string_view::npos);
}

// The argument appears verbatim after the equals sign, so its quotes come from the caller, in the
// form FormatTableNameLiteral produces.
TEST(CatalogueQueryTest, FieldNamesQueryText) {
    EXPECT_EQ(FieldNamesQuery("'ORDERS'"),
              "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
              "R.RDB$RELATION_NAME = 'ORDERS' and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME "
              "ORDER BY R.RDB$FIELD_NAME");
}

// Expected results of TrimTrailing and TrimBoth for one input, so each row checks both trims on
// the same bytes.
struct TrimCase {
    const char* name;
    std::string input;
    std::string trailing;  // TrimTrailing
    std::string both;      // TrimBoth
};

// Only bytes 0 to 32 count as blanks. NUL and the other controls are removed at the ends, while
// byte 33 and every byte of a multi-byte UTF-8 character stay, including the no-break space. Inner
// blanks are never touched.
TEST(CatalogueQueryTest, TrimsOnlyBytesZeroToThirtyTwo) {
    const std::vector<TrimCase> cases = {
        {"blanks", "ORDERS   ", "ORDERS", "ORDERS"},
        {"leading blank", " LEAD  ", " LEAD", "LEAD"},
        {"control bytes and NUL", std::string("T1\t\r\n\0\x1f ", 8), "T1", "T1"},
        {"byte 33 stays", "T1!", "T1!", "T1!"},
        {"inner blank stays", "A B  ", "A B", "A B"},
        {"UTF-8 bytes stay", "\xc3\xa1 ", "\xc3\xa1", "\xc3\xa1"},
        {"non-breaking space stays", "A\xc2\xa0", "A\xc2\xa0", "A\xc2\xa0"},
        {"only blanks", "   ", "", ""},
        {"empty", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(TrimTrailing(c.input)), c.trailing) << c.name;
        EXPECT_EQ(std::string(TrimBoth(c.input)), c.both) << c.name;
    }
}

// Letters in valid UTF-8 are raised by Unicode case mapping, punctuation and both quote marks pass
// through, and text already in upper case comes back unchanged.
TEST(CatalogueQueryTest, UpperCaseIsUnicodeUpperCase) {
    EXPECT_EQ(UpperCase("orders_1$"), "ORDERS_1$");
    EXPECT_EQ(UpperCase("árvíztűrő tükörfúrógép"), "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
    EXPECT_EQ(UpperCase("ÁRVÍZTŰRŐ"), "ÁRVÍZTŰRŐ");
    EXPECT_EQ(UpperCase("o'brien \"x\""), "O'BRIEN \"X\"");
    // Bytes that are not UTF-8 keep their value; their ASCII letters are raised.
    EXPECT_EQ(UpperCase("\xE1ru"), "\xE1RU");
}

// One FormatTableNameLiteral call: the dialect and raw table name go in, and the single-quoted SQL
// literal comes out.
struct LiteralCase {
    const char* name;
    int dialect;
    std::string tableName;
    std::string literal;
};

// In dialects 2 and 3, a trimmed name starting with a double quote loses its first and last
// characters and has quote pairs reduced left to right, keeping its case. Any other name is raised
// to upper case. Dialect 1 keeps the quotes and raises everything. Every form then doubles
// apostrophes and wraps the result in single quotes, so "\"it's\"" becomes 'it''s'.
TEST(CatalogueQueryTest, TableNameLiteralByDialect) {
    const std::vector<LiteralCase> cases = {
        {"upper case name", 3, "ORDERS", "'ORDERS'"},
        {"lower case name goes upper", 3, "orders", "'ORDERS'"},
        {"trimmed both ends", 3, " \t ORDERS \r\n", "'ORDERS'"},
        {"quoted keeps its case", 3, "\"Orders\"", "'Orders'"},
        {"quoted with a leading blank", 3, "\" LEAD\"", "' LEAD'"},
        {"quote pairs reduced", 3, "\"Quo\"\"te\"", "'Quo\"te'"},
        {"pairs reduced left to right", 3, "\"a\"\"\"b\"", "'a\"\"b'"},
        {"last character dropped whatever it is", 3, "\"ORDERSX", "'ORDERS'"},
        {"a lone quote", 3, "\"", "''"},
        {"trimmed before the quote test", 3, "  \"lower\"  ", "'lower'"},
        {"apostrophe doubled", 3, "O'BRIEN", "'O''BRIEN'"},
        {"apostrophe in a quoted name", 3, "\"it's\"", "'it''s'"},
        {"accented letters go upper", 3, "árvíztűrő", "'ÁRVÍZTŰRŐ'"},
        {"accented quoted stays", 3, "\"árvíztűrő\"", "'árvíztűrő'"},
        {"dialect 2 treats quotes as dialect 3", 2, "\"lower\"", "'lower'"},
        {"dialect 1 upper case", 1, "orders", "'ORDERS'"},
        {"dialect 1 keeps quotes and goes upper", 1, "\"lower\"", "'\"LOWER\"'"},
        {"dialect 1 trims", 1, "  o'brien ", "'O''BRIEN'"},
        {"dialect 1 accented", 1, "árvíztűrő", "'ÁRVÍZTŰRŐ'"},
        {"an injection stays inside the literal", 3, "X' or '1'='1", "'X'' OR ''1''=''1'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTableNameLiteral(c.tableName, c.dialect), c.literal) << c.name;
    }
}

}  // namespace
}  // namespace kvarnel
