/*
 * Checks that NameList keeps names in the order of a locale collation that ignores letter case,
 * and keeps names it counts as equal in insertion order. IndexOf must return the first entry that
 * matches the query apart from case, and it is stricter than the collation. Further tests cover
 * truncation at NUL, the out-of-range error from At, Clear, and the update-mode flag. Each list is
 * built from a shared NameCollation supplied by LocaleNameCollation.
 */
#include "core/name_list.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include "process/locale_names.h"

#include <QLocale>

#include <string>
#include <vector>

namespace kvarnel {
namespace {

// Copies the list out through Count and At so that a whole order can be compared in one assertion.
std::vector<std::string> Names(const NameList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.At(i));
    return out;
}

// A US English collation shared by every test that does not study the locale itself; it is built
// once when the test binary starts.
const std::shared_ptr<const NameCollation> kEnglish =
    LocaleNameCollation(QLocale(QLocale::English, QLocale::UnitedStates));

TEST(NameList, KeepsNamesSortedIgnoringCaseWhateverTheInsertionOrder) {
    NameList list(kEnglish);
    // ÁRU lands between Address and b_table, so the order is the collation's and not byte order.
    // In byte order its first UTF-8 byte would sort after every ASCII letter.
    for (const char* n : {"orders", "CUSTOMERS", "Address", "b_table", "ÁRU", "ZONE"}) list.Add(n);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Address", "ÁRU", "b_table", "CUSTOMERS",
                                                     "orders", "ZONE"}));
}

TEST(NameList, EqualNamesAreAllKeptInInsertionOrder) {
    NameList list(kEnglish);
    list.Add("Orders");
    list.Add("B");
    list.Add("ORDERS");
    list.Add("orders");
    list.Add("A");
    // The three spellings of orders are equal under the collation, so they keep the order they
    // were added in. A and B still sort in front of them even though B came first and A came last.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B", "Orders", "ORDERS", "orders"}));
    // The lookup answers the first of them, counted from the start.
    EXPECT_EQ(list.IndexOf("oRdErS"), 2);
}

// Interleaving an IndexOf with the adds checks that a lookup leaves later equal names appending
// after the existing ones. It also checks that a new smallest name, Alpha, shifts every entry up
// by one.
TEST(NameList, NamesAddedAfterAReadStillGoAfterTheirEquals) {
    NameList list(kEnglish);
    list.Add("orders");
    list.Add("ZONE");
    EXPECT_EQ(list.IndexOf("ORDERS"), 0);
    list.Add("ORDERS");
    list.Add("Alpha");
    EXPECT_EQ(list.At(0), "Alpha");
    list.Add("Orders");
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"Alpha", "orders", "ORDERS", "Orders", "ZONE"}));
    // Alpha moved the run of equal names up by one, so its first member, the lowercase orders
    // added first, now answers at index 1.
    EXPECT_EQ(list.IndexOf("ORDERS"), 1);
}

TEST(NameList, OrderFollowsTheLocaleCollation) {
    // Hungarian sorts the letter "cs" after every "c..." word; English does not.
    NameList hungarian(LocaleNameCollation(QLocale(QLocale::Hungarian, QLocale::Hungary)));
    NameList english(kEnglish);
    // The same two adds on each list leave the collation as the only difference between them.
    for (auto* list : {&hungarian, &english}) {
        list->Add("CSOPORT");
        list->Add("CZIKK");
    }
    EXPECT_EQ(Names(hungarian), (std::vector<std::string>{"CZIKK", "CSOPORT"}));
    EXPECT_EQ(Names(english), (std::vector<std::string>{"CSOPORT", "CZIKK"}));
}

// One lookup scenario: the entries are added in the order given, so expected is an index in the
// sorted list, or -1 when nothing matches.
struct LookupCase {
    const char* name;
    std::vector<std::string> entries;
    std::string query;
    int expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class NameListLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(NameListLookup, FindsTheFirstCaseInsensitiveMatch) {
    const auto& tc = GetParam();
    NameList list(kEnglish);
    for (const auto& e : tc.entries) list.Add(e);
    EXPECT_EQ(list.IndexOf(tc.query), tc.expected);
}

// The NotUtf8 rows show that bytes outside UTF-8 compare as they are, except that ASCII letters
// ignore case. In the last row the collation ranks "A\x01B" equal to "ab" and first by insertion,
// but IndexOf passes over it and answers 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameListLookup,
    ::testing::Values(LookupCase{"LowerFindsUpper", {"ITEMS", "ORDERS"}, "orders", 1},
                      LookupCase{"Exact", {"A", "B", "C"}, "B", 1},
                      LookupCase{"Absent", {"A", "C"}, "B", -1},
                      LookupCase{"PrefixIsNoMatch", {"ORDER"}, "ORDERS", -1},
                      LookupCase{"LongerIsNoMatch", {"ORDERS"}, "ORDER", -1},
                      LookupCase{"EmptyList", {}, "A", -1},
                      LookupCase{"AccentedLetterCase", {"ÜGYFÉL"}, "ügyfél", 0},
                      LookupCase{"AccentMatters", {"ARU"}, "ÁRU", -1},
                      LookupCase{"TrailingBlankMatters", {"A "}, "A", -1},
                      LookupCase{"LeadingBlankMatters", {" A"}, "A", -1},
                      // The collation overlooks more than letter case; the lookup does not.
                      LookupCase{"ControlByteMatters",
                                 {"A\x01"
                                  "B"},
                                 "AB",
                                 -1},
                      LookupCase{"ZeroWidthSpaceMatters",
                                 {"A\u200B"
                                  "B"},
                                 "AB",
                                 -1},
                      LookupCase{"FullWidthLetterIsAnother", {"\uFF21"}, "A", -1},
                      LookupCase{"NotUtf8BytesDiffer", {"\xC1RU"}, "\xC9RU", -1},
                      LookupCase{"NotUtf8AsciiCaseIgnored", {"\xC1ru"}, "\xC1RU", 0},
                      LookupCase{"FirstTrueMatchInAnEqualRun",
                                 {"A\x01"
                                  "B",
                                  "ab"},
                                 "AB",
                                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Add and IndexOf both cut their argument at the first NUL, so the seven-byte strings act as ABC
// and abc and still match.
TEST(NameList, NamesEndAtTheirFirstNul) {
    NameList list(kEnglish);
    list.Add(std::string("ABC\0DEF", 7));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0), "ABC");
    EXPECT_EQ(list.IndexOf(std::string("abc\0xyz", 7)), 0);
}

// A negative index, an index equal to Count and one far beyond it each throw an Exception whose
// message carries the index in decimal. FAIL runs only if At returned normally.
TEST(NameList, IndexOutsideTheListFails) {
    NameList list(kEnglish);
    list.Add("A");
    for (int index : {-1, 1, 7}) {
        try {
            list.At(index);
            FAIL() << index;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

// A name added between BeginUpdate and EndUpdate is kept once the update ends, and Clear removes
// it from both Count and IndexOf.
TEST(NameList, ClearEmptiesAndUpdateModeKeepsNames) {
    NameList list(kEnglish);
    list.BeginUpdate();
    list.Add("X");
    EXPECT_TRUE(list.Updating());
    list.EndUpdate();
    EXPECT_FALSE(list.Updating());
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.IndexOf("X"), -1);
}

}  // namespace
}  // namespace kvarnel
