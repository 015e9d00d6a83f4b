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

}  // namespace
}  // namespace kvarnel
