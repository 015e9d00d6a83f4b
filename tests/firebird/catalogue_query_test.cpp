// The catalogue queries' texts and the name rules around them, without a database.

#include "firebird/catalogue_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarnel {
namespace {

TEST(CatalogueQueryTest, TableNamesQueryText) {
    EXPECT_EQ(kTableNamesQuery,
              "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
              "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME");
    EXPECT_EQ(kTableNamesQuery.size(), 122u);
    EXPECT_NE(kTableNamesQuery.find("RDB$RELATIONS  where"), std::string_view::npos);
}

TEST(CatalogueQueryTest, FieldNamesQueryTakesTheTableAsAParameter) {
    EXPECT_EQ(kFieldNamesQuery,
              "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
              "R.RDB$RELATION_NAME = ? and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME "
              "ORDER BY R.RDB$FIELD_NAME");
}

struct TrimCase {
    const char* name;
    std::string input;
    std::string trailing;  // TrimTrailing
};

// Only the blanks a CHAR column pads with go: a tab or a line feed at the end is the name's own.
TEST(CatalogueQueryTest, TrimsOnlyTrailingBlanks) {
    const std::vector<TrimCase> cases = {
        {"blanks", "ORDERS   ", "ORDERS"},
        {"leading blank stays", " LEAD  ", " LEAD"},
        {"tab stays", "k\t", "k\t"},
        {"line feed stays", "k\n  ", "k\n"},
        {"control bytes and NUL stay", std::string("T1\t\r\n\0\x1f ", 8),
         std::string("T1\t\r\n\0\x1f", 7)},
        {"byte 33 stays", "T1!", "T1!"},
        {"inner blank stays", "A B  ", "A B"},
        {"UTF-8 bytes stay", "\xc3\xa1 ", "\xc3\xa1"},
        {"non-breaking space stays", "A\xc2\xa0", "A\xc2\xa0"},
        {"only blanks", "   ", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(TrimTrailing(c.input)), c.trailing) << c.name;
}

TEST(CatalogueQueryTest, UpperCaseIsUnicodeUpperCase) {
    EXPECT_EQ(UpperCase("orders_1$"), "ORDERS_1$");
    EXPECT_EQ(UpperCase("árvíztűrő tükörfúrógép"), "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
    EXPECT_EQ(UpperCase("ÁRVÍZTŰRŐ"), "ÁRVÍZTŰRŐ");
    EXPECT_EQ(UpperCase("o'brien \"x\""), "O'BRIEN \"X\"");
    // Bytes that are not UTF-8 keep their value; their ASCII letters are raised.
    EXPECT_EQ(UpperCase("\xE1ru"), "\xE1RU");
}

struct CatalogueNameCase {
    const char* name;
    int dialect;
    std::string tableName;
    std::string catalogueName;
};

TEST(CatalogueQueryTest, CatalogueNameByDialect) {
    const std::vector<CatalogueNameCase> cases = {
        {"upper case name", 3, "ORDERS", "ORDERS"},
        {"lower case name stays", 3, "lower", "lower"},
        {"mixed case stays", 3, "MiXed", "MiXed"},
        {"accented stays", 3, "árvíztűrő", "árvíztűrő"},
        {"leading blank stays", 3, " LEAD", " LEAD"},
        {"quotes are part of the name", 3, "\"t\"", "\"t\""},
        {"apostrophe stays single", 3, "O'BRIEN", "O'BRIEN"},
        {"dialect 2 as dialect 3", 2, "lower", "lower"},
        {"dialect 1 upper case", 1, "ORDERS", "ORDERS"},
        {"dialect 1 lower case stays", 1, "orders", "orders"},
        {"dialect 1 blanks stay", 1, "  o'brien \t", "  o'brien \t"},
        {"dialect 1 accented stays", 1, "árvíztűrő", "árvíztűrő"},
        {"dialect 1 keeps quotes", 1, "\"lower\"", "\"lower\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CatalogueTableName(c.tableName, c.dialect), c.catalogueName) << c.name;
    }
}

}  // namespace
}  // namespace kvarnel
