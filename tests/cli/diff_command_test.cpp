#include "cli/diff_command.h"
#include "compare/report_lines.h"
#include "tests/support/memory_database.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvarnel::testing {
namespace {

struct DiffCase {
    const char* name;
    MemoryFiles files;
    std::string left, right;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

class DiffCommand : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCommand, PrintsBothPanesAndAnswersTheStatus) {
    const auto& tc = GetParam();
    MemoryConnection db1("IBDatabase1", tc.files), db2("IBDatabase2", tc.files);
    std::ostringstream out, err;
    EXPECT_EQ(RunDiffCommand(db1, db2, tc.left, tc.right, out, err), tc.status);
    EXPECT_EQ(out.str(), tc.out);
    EXPECT_EQ(err.str(), tc.err);
}

const std::vector<MemoryTable> kShop{{"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 20}}}};
const std::vector<MemoryTable> kShopWide{{"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 40}}}};
const std::string kSame =
    "Táblák összehasonlítása A.GDB -> B.GDB.......\n" + std::string(report::kSeparator) + "\n" +
    report::kSeparator + "\n" + report::kFooter + "\n\n" +
    "Táblák összehasonlítása B.GDB -> A.GDB.......\n" + report::kSeparator + "\n" +
    report::kSeparator + "\n" + report::kFooter + "\n";
const std::string kWidth =
    " >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DiffCommand,
    ::testing::Values(
        DiffCase{"SameStructure", {{"/d/A.GDB", kShop}, {"/d/B.GDB", kShop}}, "/d/A.GDB",
                 "/d/B.GDB", 0, kSame, ""},
        DiffCase{"NoTablesAtAll", {{"/d/A.GDB", {}}, {"/d/B.GDB", {}}}, "/d/A.GDB", "/d/B.GDB",
                 0, kSame, ""},
        DiffCase{"Difference",
                 {{"/d/A.GDB", kShop}, {"/d/B.GDB", kShopWide}},
                 "/d/A.GDB",
                 "/d/B.GDB",
                 1,
                 "Táblák összehasonlítása A.GDB -> B.GDB.......\n" +
                     std::string(report::kSeparator) + "\n" + kWidth + report::kSeparator +
                     "\n" + report::kFooter + "\n\n" +
                     "Táblák összehasonlítása B.GDB -> A.GDB.......\n" + report::kSeparator +
                     "\n" + kWidth + report::kSeparator + "\n" + report::kFooter + "\n",
                 ""},
        DiffCase{"TableOnlyOnTheRight",
                 {{"/d/A.GDB", {}}, {"/d/B.GDB", kShop}},
                 "/d/A.GDB",
                 "/d/B.GDB",
                 1,
                 "Táblák összehasonlítása A.GDB -> B.GDB.......\n" +
                     std::string(report::kSeparator) +
                     "\nITEMS tábla hiányzik a A.GDB adatbázisból.\n" + report::kSeparator +
                     "\n" + report::kFooter + "\n\n" +
                     "Táblák összehasonlítása B.GDB -> A.GDB.......\n" + report::kSeparator +
                     "\n" + report::kSeparator + "\n" + report::kFooter + "\n",
                 ""},
        DiffCase{"SameFileNameWarnsTwice",
                 {},
                 "/x/A.GDB",
                 "/y/A.GDB",
                 2,
                 "\n",
                 "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet "
                 "ugyanaz!!!\n"},
        DiffCase{"OneSideEmptyWarnsTwice",
                 {},
                 "",
                 "/y/A.GDB",
                 2,
                 "\n",
                 "FIGYELEM: Nincs mindkét GDB kiválasztva!!!\nFIGYELEM: Nincs mindkét GDB "
                 "kiválasztva!!!\n"},
        // Pass 1 cannot open the left file: its pane holds the ending lines and the right pane
        // was never written. The message ends in a quote, so it gets no full stop.
        DiffCase{"UnopenableDatabase",
                 {{"/d/B.GDB", kShop}},
                 "/d/A.GDB",
                 "/d/B.GDB",
                 2,
                 std::string(report::kSeparator) + "\n" + report::kFooter + "\n\n",
                 "Kvarnel: I/O error during \"open\" operation for file \"/d/A.GDB\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DiffCommand, FailureOfTheSecondConnectionGetsTheFullStopRule) {
    MemoryFiles files{{"/d/A.GDB", kShop}, {"/d/B.GDB", kShop}};
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    db2.FailOn(Op::Connect, "ignored");
    std::ostringstream out, err;
    EXPECT_EQ(RunDiffCommand(db1, db2, "/d/A.GDB", "/d/B.GDB", out, err), kTrouble);
    EXPECT_EQ(err.str(), "Kvarnel: ignored.\n");
    EXPECT_EQ(out.str(), std::string(report::kSeparator) + "\n" + report::kFooter + "\n\n");
}

}  // namespace
}  // namespace kvarnel::testing
