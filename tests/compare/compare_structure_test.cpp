/*
 * Runs CompareCommand, the two-pass table and field comparison, against in-memory connections and
 * a recorded window instead of real databases. Each test fills rig.files with tables keyed by
 * path, chooses two paths and runs the command, then checks both panes, the window's events and
 * the call log. Pass 1 writes the left pane from the left file compared with the right one, and
 * pass 2 writes the right pane with the roles swapped. Failures are injected with FailOn at a
 * chosen operation and argument, to show which errors stay inside a table, which end the pass, and
 * what the ending steps leave behind.
 */
#include "compare/compare_structure.h"
#include "report/report_lines.h"
#include "tests/support/memory_database.h"
#include "tests/support/recorded_window.h"

#include <gtest/gtest.h>

#include <utility>

#include "process/locale_names.h"

#include <QLocale>

namespace kvarnel::testing {
namespace {

using Lines = std::vector<std::string>;
// Kept as std::string so they compare directly with the entries of Lines.
const std::string kSep = report::kSeparator;
const std::string kFoot = report::kFooter;

// Two memory connections over one set of files, the four lists and a recorded window.
struct Rig {
    // Path to tables. Both connections read this one map, so a path set once is visible to either
    // connection.
    MemoryFiles files;
    // These names prefix every call-log entry, e.g. "IBDatabase1.Connect(/a/ONE.GDB)".
    MemoryConnection db1{"IBDatabase1", files};
    MemoryConnection db2{"IBDatabase2", files};
    // One English (United States) collation is shared by all four lists, and it decides the order
    // in which names are reported.
    std::shared_ptr<const NameCollation> locale =
        LocaleNameCollation(QLocale(QLocale::English, QLocale::UnitedStates));
    // From what NameListReuse reads back: l1 and l2 hold the table names listed through db1 and
    // db2, and l3 and l4 the field names listed through them.
    NameList l1{locale}, l2{locale}, l3{locale}, l4{locale};
    RecordedWindow window;
    // Holds references to the members above. Being declared last, it is built only after all of
    // them exist.
    ComparisonComponents c{window, db1, db2, l1, l2, l3, l4};

    // db1.Calls() then holds both connections' calls in the order they were made.
    Rig() { db2.ShareCallLog(db1); }

    // Sets the paths the window reports as chosen, which CompareCommand reads.
    void Choose(const std::string& left, const std::string& right) {
        window.leftPath = left;
        window.rightPath = right;
    }
    // pane[0] is the left pane and pane[1] the right one. Tests may also preload them to check
    // that a command clears them.
    Lines& Left() { return window.pane[0]; }
    Lines& Right() { return window.pane[1]; }
};

// A string field, the only class whose size gets its own length line.
MemoryField Str(std::string name, int size) { return {std::move(name), ftString, size}; }
// The size defaults to 0. The four-member form used below passes false as the fourth member for a
// field that is listed but not exposed.
MemoryField Of(std::string name, FieldTypeClass t, int size = 0) {
    return {std::move(name), t, size};
}

// A table set for /data/L.GDB and one for /old/R.GDB, and the body each pane must hold.
struct LinesCase {
    const char* name;
    std::vector<MemoryTable> left;
    std::vector<MemoryTable> right;
    Lines leftBody;   // pass 1's lines between the first separator and the closing separator
    Lines rightBody;  // pass 2's
};

// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class ReportLines : public ::testing::TestWithParam<LinesCase> {};

// Each pane's header names its own file first: L.GDB -> R.GDB on the left, R.GDB -> L.GDB on the
// right.
TEST_P(ReportLines, BothPanesHoldHeaderBodyAndFooter) {
    const auto& tc = GetParam();
    Rig rig;
    rig.files["/data/L.GDB"] = tc.left;
    rig.files["/old/R.GDB"] = tc.right;
    rig.Choose("/data/L.GDB", "/old/R.GDB");

    CompareCommand(rig.c);

    // Header, separator, body, separator, footer. An empty body gives exactly four lines.
    auto expect = [](const std::string& a, const std::string& b, const Lines& body) {
        Lines all{report::Header(a, b), kSep};
        all.insert(all.end(), body.begin(), body.end());
        all.push_back(kSep);
        all.push_back(kFoot);
        return all;
    };
    EXPECT_EQ(rig.Left(), expect("L.GDB", "R.GDB", tc.leftBody));
    EXPECT_EQ(rig.Right(), expect("R.GDB", "L.GDB", tc.rightBody));
    // A completed command shows no message box, restores the arrow cursor and disconnects both
    // connections.
    EXPECT_TRUE(rig.window.boxes.empty());
    EXPECT_EQ(rig.window.cursor, crArrow);
    EXPECT_FALSE(rig.db1.Connected());
    EXPECT_FALSE(rig.db2.Connected());
}

const MemoryTable kCustomers{"CUSTOMERS", {Of("ID", ftInteger), Str("NAME", 40)}};

// Each pass reports only what the first file (A) lacks or holds differently compared with the
// second (B). Missing tables and fields therefore show in one pane, while type, length and
// unreadable-table lines show in both. Lines follow B's names in collation order, not database
// order. In LinesFollowListOrder, the right-side tables c, b, A sort to A, b, c, and b's fields z,
// y, X sort to X, y, z. That gives "A missing", then X and y missing from b, then "c missing".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLines,
    ::testing::Values(
        LinesCase{"SameStructure", {kCustomers}, {kCustomers}, {}, {}},
        LinesCase{"NoTablesOnEitherSide", {}, {}, {}, {}},
        LinesCase{"MissingTable",
                  {kCustomers},
                  {kCustomers, {"ORDERS", {Of("ID", ftInteger)}}},
                  {"ORDERS tábla hiányzik a L.GDB adatbázisból."},
                  {}},
        LinesCase{"MissingFieldBothWays",
                  {{"T", {Of("ID", ftInteger), Of("ONLY_LEFT", ftDate)}}},
                  {{"T", {Of("ID", ftInteger), Of("ONLY_RIGHT", ftTime)}}},
                  {" ----  ONLY_RIGHT mező hiányzik a T táblából."},
                  {" ----  ONLY_LEFT mező hiányzik a T táblából."}},
        LinesCase{"TypeDiffers",
                  {{"T", {Of("AMOUNT", ftInteger)}}},
                  {{"T", {Of("AMOUNT", ftBCD, 2)}}},
                  {" >>>>  AMOUNT mezők adatípusa eltérő a(z) T táblákban."},
                  {" >>>>  AMOUNT mezők adatípusa eltérő a(z) T táblákban."}},
        LinesCase{"StringAgainstMemoIsATypeDifference",
                  {{"T", {Str("NOTE", 10)}}},
                  {{"T", {Of("NOTE", ftMemo, 8)}}},
                  {" >>>>  NOTE mezők adatípusa eltérő a(z) T táblákban."},
                  {" >>>>  NOTE mezők adatípusa eltérő a(z) T táblákban."}},
        LinesCase{"LengthDiffers",
                  {{"T", {Str("NAME", 10)}}},
                  {{"T", {Str("NAME", 30)}}},
                  {" >>>>  NAME karakter típusú mezők adathossza eltérő a(z) T táblákban."},
                  {" >>>>  NAME karakter típusú mezők adathossza eltérő a(z) T táblákban."}},
        LinesCase{"SameClassOtherThanStringNeverGetsALengthLine",
                  {{"T", {Of("PRICE", ftBCD, 2), Of("DOC", ftBlob, 8)}}},
                  {{"T", {Of("PRICE", ftBCD, 4), Of("DOC", ftBlob, 16)}}},
                  {},
                  {}},
        LinesCase{"UnreadableTableOnOneSideIsReportedInBothPanes",
                  {{"SECRET", {Of("ID", ftInteger)}, false}},
                  {{"SECRET", {Of("ID", ftInteger), Of("X", ftDate)}}},
                  {"SECRET táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."},
                  {"SECRET táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."}},
        LinesCase{"FieldListedButNotExposedEndsTheTableAfterEarlierLines",
                  {{"T", {Of("A1", ftInteger), {"B_ARRAY", ftInteger, 0, false}, Of("C", ftDate)}}},
                  {{"T",
                    {Of("A1", ftSmallint), {"B_ARRAY", ftInteger, 0, false}, Of("C", ftTime)}}},
                  {" >>>>  A1 mezők adatípusa eltérő a(z) T táblákban.",
                   "T táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."},
                  {" >>>>  A1 mezők adatípusa eltérő a(z) T táblákban.",
                   "T táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."}},
        LinesCase{"LinesFollowListOrderNotDatabaseOrder",
                  {{"b", {Of("z", ftInteger)}}},
                  {{"c", {}},
                   {"b", {Of("z", ftInteger), Of("y", ftDate), Of("X", ftDate)}},
                   {"A", {}}},
                  {"A tábla hiányzik a L.GDB adatbázisból.",
                   " ----  X mező hiányzik a b táblából.",
                   " ----  y mező hiányzik a b táblából.",
                   "c tábla hiányzik a L.GDB adatbázisból."},
                  {}},
        // The lookup ignores case, so "orders" and "ORDERS" are one table. Both readers then
        // use B's spelling, and a reader that cannot find that exact name fails the table.
        LinesCase{"TableNamesDifferingInCaseAreOneTable",
                  {{"ORDERS", {Of("ID", ftInteger)}}},
                  {{"orders", {Of("ID", ftInteger)}}},
                  {"orders táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."},
                  {"ORDERS táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül "
                   "megvizsgálásra."}},
        // Every table the lists hold is field-compared under its own name, whatever its case or
        // its blanks: a lookup in upper case would find none of these, and report nothing.
        LinesCase{"TablesOfEveryNameAreFieldCompared",
                  {{"lower", {Of("ID", ftInteger)}},
                   {"MiXed", {Of("ID", ftInteger)}},
                   {"árvíz", {Of("ID", ftInteger)}},
                   {" LEAD", {Of("ID", ftInteger)}},
                   {"t", {Of("ID", ftInteger)}},
                   {"T", {Of("ID", ftInteger), Of("BIG", ftInteger)}}},
                  {{"lower", {Of("ID", ftInteger), Of("N", ftInteger)}},
                   {"MiXed", {Of("ID", ftDate)}},
                   {"árvíz", {Str("ID", 3)}},
                   {" LEAD", {Of("ID", ftInteger), Of("L", ftInteger)}},
                   {"t", {Of("ID", ftInteger), Of("SMALL", ftInteger)}},
                   {"T", {Of("ID", ftInteger), Of("BIG", ftInteger)}}},
                  {" ----  L mező hiányzik a  LEAD táblából.",
                   " >>>>  ID mezők adatípusa eltérő a(z) árvíz táblákban.",
                   " ----  N mező hiányzik a lower táblából.",
                   " >>>>  ID mezők adatípusa eltérő a(z) MiXed táblákban.",
                   " ----  SMALL mező hiányzik a t táblából."},
                  {" >>>>  ID mezők adatípusa eltérő a(z) árvíz táblákban.",
                   " >>>>  ID mezők adatípusa eltérő a(z) MiXed táblákban."}},
        LinesCase{"FieldNamesDifferingInCaseAreOneField",
                  {{"T", {Of("Name", ftInteger)}}},
                  {{"T", {Of("NAME", ftInteger)}}},
                  {},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Accented file and table names are written byte for byte. ŐSZ sorts before ÜGYFÉL under the
// shared collation, so its line comes first.
TEST(ComparisonPass, AccentedNamesAndFileNamesAreWrittenAsListed) {
    Rig rig;
    rig.files["/srv/Számla.GDB"] = {{"ÜGYFÉL", {Str("NÉV", 20)}}};
    rig.files["/srv/Régi.GDB"] = {{"ÜGYFÉL", {Str("NÉV", 60)}}, {"ŐSZ", {}}};
    rig.Choose("/srv/Számla.GDB", "/srv/Régi.GDB");
    CompareCommand(rig.c);
    EXPECT_EQ(rig.Left(), (Lines{"Táblák összehasonlítása Számla.GDB -> Régi.GDB.......", kSep,
                                 "ŐSZ tábla hiányzik a Számla.GDB adatbázisból.",
                                 " >>>>  NÉV karakter típusú mezők adathossza eltérő a(z) ÜGYFÉL "
                                 "táblákban.",
                                 kSep, kFoot}));
}

// Every step runs on db1 and then on db2. Disconnect comes before CloseTable on each connection,
// and pass 2 reuses the same two connections with the paths swapped.
TEST(ComparisonPass, PassesUseFixedConnectionsWithSwappedPaths) {
    Rig rig;
    rig.files["/a/ONE.GDB"] = {kCustomers};
    rig.files["/b/TWO.GDB"] = {kCustomers};
    rig.Choose("/a/ONE.GDB", "/b/TWO.GDB");
    CompareCommand(rig.c);
    const Lines expected{
        // pass 1: A is the left file through IBDatabase1
        "IBDatabase1.SetDatabaseName(/a/ONE.GDB)", "IBDatabase2.SetDatabaseName(/b/TWO.GDB)",
        "IBDatabase1.Connect(/a/ONE.GDB)", "IBDatabase2.Connect(/b/TWO.GDB)",
        "IBDatabase1.ListTableNames(/a/ONE.GDB)", "IBDatabase2.ListTableNames(/b/TWO.GDB)",
        "IBDatabase1.SetTableName(CUSTOMERS)", "IBDatabase2.SetTableName(CUSTOMERS)",
        "IBDatabase1.OpenTable(CUSTOMERS)", "IBDatabase2.OpenTable(CUSTOMERS)",
        "IBDatabase1.ListFieldNames(CUSTOMERS)", "IBDatabase2.ListFieldNames(CUSTOMERS)",
        "IBDatabase1.Disconnect(/a/ONE.GDB)", "IBDatabase1.CloseTable(CUSTOMERS)",
        "IBDatabase2.Disconnect(/b/TWO.GDB)", "IBDatabase2.CloseTable(CUSTOMERS)",
        // pass 2: the same connections, the paths swapped
        "IBDatabase1.SetDatabaseName(/b/TWO.GDB)", "IBDatabase2.SetDatabaseName(/a/ONE.GDB)",
        "IBDatabase1.Connect(/b/TWO.GDB)", "IBDatabase2.Connect(/a/ONE.GDB)",
        "IBDatabase1.ListTableNames(/b/TWO.GDB)", "IBDatabase2.ListTableNames(/a/ONE.GDB)",
        "IBDatabase1.SetTableName(CUSTOMERS)", "IBDatabase2.SetTableName(CUSTOMERS)",
        "IBDatabase1.OpenTable(CUSTOMERS)", "IBDatabase2.OpenTable(CUSTOMERS)",
        "IBDatabase1.ListFieldNames(CUSTOMERS)", "IBDatabase2.ListFieldNames(CUSTOMERS)",
        "IBDatabase1.Disconnect(/b/TWO.GDB)", "IBDatabase1.CloseTable(CUSTOMERS)",
        "IBDatabase2.Disconnect(/a/ONE.GDB)", "IBDatabase2.CloseTable(CUSTOMERS)"};
    // Holds db2's calls too, through ShareCallLog.
    EXPECT_EQ(rig.db1.Calls(), expected);
    // The window sees: empty, busy, lines, ending steps, arrow.
    const Lines events(rig.window.events.begin(), rig.window.events.begin() + 4);
    EXPECT_EQ(events, (Lines{"clear left", "disable left", "disable right", "cursor -11"}));
    // The run ends with pass 2's closing separator and footer on the right pane, the choosers
    // re-enabled, and the cursor back to -2, the arrow.
    const Lines tail(rig.window.events.end() - 5, rig.window.events.end());
    EXPECT_EQ(tail, (Lines{"line right", "line right", "enable left", "enable right", "cursor -2"}));
}

// A pair of paths that CompareCommand refuses, and the warning text each pass shows.
struct ValidationCase {
    const char* name;
    std::string left, right;
    std::string warning;
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class Validation : public ::testing::TestWithParam<ValidationCase> {};

// The panes are preloaded with old lines to show that a refusal still empties them.
TEST_P(Validation, WarnsInBothPassesAndLeavesThePanesEmpty) {
    const auto& tc = GetParam();
    Rig rig;
    rig.Left() = {"old left"};
    rig.Right() = {"old right"};
    rig.Choose(tc.left, tc.right);

    CompareCommand(rig.c);

    // One box per pass, so two in all, each an OK box with the same caption and text.
    ASSERT_EQ(rig.window.boxes.size(), 2u);
    for (const auto& box : rig.window.boxes) {
        EXPECT_EQ(box.text, tc.warning);
        EXPECT_EQ(box.caption, "FIGYELEM");
        EXPECT_EQ(box.flags, MB_OK);
    }
    EXPECT_TRUE(rig.Left().empty());
    EXPECT_TRUE(rig.Right().empty());
    // Focus moves to the first file list after each warning, two times in all.
    EXPECT_EQ(rig.window.leftFileListFocused, 2);
    EXPECT_EQ(rig.window.events, (Lines{"clear left", "box " + tc.warning, "focus FileListBox1",
                                        "clear right", "box " + tc.warning,
                                        "focus FileListBox1"}));
    // No connection call is made and the cursor never leaves its default, because the refusal
    // comes before the busy phase.
    EXPECT_TRUE(rig.db1.Calls().empty());
    EXPECT_EQ(rig.window.cursor, crDefault);
}

// Two empty paths count as the same file and get the same-file warning; exactly one empty path
// gets the other warning. Server strings are matched without regard to the host's case, and an
// explicit port 3050 equals no port.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validation,
    ::testing::Values(
        ValidationCase{"NothingChosen", "", "", "A két GDB nem lehet ugyanaz!!!"},
        ValidationCase{"OnlyLeftChosen", "/d/A.GDB", "", "Nincs mindkét GDB kiválasztva!!!"},
        ValidationCase{"OnlyRightChosen", "", "/d/A.GDB", "Nincs mindkét GDB kiválasztva!!!"},
        ValidationCase{"SameFileTwice", "/x/SHOP.GDB", "/x/SHOP.GDB",
                       "A két GDB nem lehet ugyanaz!!!"},
        ValidationCase{"SameFileThroughDot", "/x/./SHOP.GDB", "/x/SHOP.GDB",
                       "A két GDB nem lehet ugyanaz!!!"},
        ValidationCase{"SameFileThroughDotDot", "/x/y/../SHOP.GDB", "/x/SHOP.GDB",
                       "A két GDB nem lehet ugyanaz!!!"},
        ValidationCase{"SameServerDatabaseTwice", "dbhost:/srv/shop.fdb",
                       "DBHOST/3050:/srv/shop.fdb", "A két GDB nem lehet ugyanaz!!!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The production file and its reference copy share a name: they are compared as any pair, and
// the headers name both by that name.
TEST(Validation, DifferentFilesOfOneNameAreCompared) {
    // Each pair names two different files that share a file name: different directories, a server
    // and a local file, two hosts, or two ports on one host.
    const std::pair<const char*, const char*> pairs[] = {
        {"/x/SHOP.GDB", "/y/SHOP.GDB"},
        {"/x/a.gdb", "/a.gdb/a.gdb"},
        {"dbhost:/srv/SHOP.GDB", "/x/SHOP.GDB"},
        {"dbhost:/srv/SHOP.GDB", "otherhost:/srv/SHOP.GDB"},
        {"dbhost/3051:/srv/SHOP.GDB", "dbhost:/srv/SHOP.GDB"},
    };
    // Each pair gets a fresh Rig. Only the right file has EXTRA, so the left pane must be exactly:
    // header, separator, the missing-EXTRA line, separator, footer.
    for (const auto& [left, right] : pairs) {
        Rig rig;
        rig.files[left] = {kCustomers};
        rig.files[right] = {kCustomers, {"EXTRA", {Of("ID", ftInteger)}}};
        rig.Choose(left, right);
        CompareCommand(rig.c);
        EXPECT_TRUE(rig.window.boxes.empty()) << left << " " << right;
        EXPECT_EQ(rig.Left(),
                  (Lines{report::Header(FileNameOf(left), FileNameOf(right)), kSep,
                         report::MissingTable("EXTRA", FileNameOf(left)), kSep, kFoot}))
            << left << " " << right;
    }
}

// Paths are compared with case kept, so two map entries differing only in case are two files and
// nothing is refused.
TEST(Validation, FileNamesDifferingOnlyInCaseAreDifferentFiles) {
    Rig rig;
    rig.files["/x/shop.gdb"] = {kCustomers};
    rig.files["/x/SHOP.GDB"] = {kCustomers};
    rig.Choose("/x/shop.gdb", "/x/SHOP.GDB");
    CompareCommand(rig.c);
    EXPECT_TRUE(rig.window.boxes.empty());
    EXPECT_EQ(rig.Left().front(), report::Header("shop.gdb", "SHOP.GDB"));
    EXPECT_EQ(rig.Right().front(), report::Header("SHOP.GDB", "shop.gdb"));
}

TEST(Validation, FileNameIsTheTextAfterTheLastSlash) {
    // "/data/" and "/" give an empty name. For server strings, the host part is dropped first,
    // including a bracketed IPv6 host and an optional /port, and then the text after the last '/'
    // is taken. This is why "dbhost:/srv/a:b.fdb" keeps "a:b.fdb".
    const std::pair<const char*, const char*> cases[] = {
        // Local paths: the text after the last "/", a ':' in them or not.
        {"/data/projects/SHOP.GDB", "SHOP.GDB"},
        {"/B.GDB", "B.GDB"},
        {"SHOP.GDB", "SHOP.GDB"},
        {"/data/", ""},
        {"/data/a:b.GDB", "a:b.GDB"},
        {"/data/dir:x/A.GDB", "A.GDB"},
        {"/srv:/x.fdb", "x.fdb"},
        {"/", ""},
        // A server's connection string: the same of the part after the host's ':'.
        {"dbhost:/srv/shop.fdb", "shop.fdb"},
        {"dbhost/3051:/srv/shop.fdb", "shop.fdb"},
        {"127.0.0.1/3051:/srv/db/shop.fdb", "shop.fdb"},
        {"dbhost:shop", "shop"},
        {"dbhost/3051:shop", "shop"},
        {"C:SHOP.GDB", "SHOP.GDB"},
        {"dbhost:C:/db/SHOP.GDB", "SHOP.GDB"},
        {"dbhost:/srv/a:b.fdb", "a:b.fdb"},
        {"[::1]:/srv/shop.fdb", "shop.fdb"},
        {"[::1]/3051:shop", "shop"},
        {"inet://dbhost/srv/shop.fdb", "shop.fdb"},
        {"dbhost:", ""},
    };
    // Prints the input path on a mismatch.
    for (const auto& [path, name] : cases) EXPECT_EQ(FileNameOf(path), name) << path;
}

// A failure that leaves the pass: where it happens and what the pane and the window look like.
struct FailureCase {
    const char* name;
    int connection;  // 1 or 2
    // The operation that throws, on the connection chosen above.
    Op op;
    std::string argument;  // path or table; empty: any
    // The whole left pane expected once the failure has reached the caller.
    Lines leftPane;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PassFailure : public ::testing::TestWithParam<FailureCase> {};

// The error reaches the caller only after the ending steps have run: choosers enabled, both
// connections detached, arrow cursor. Pass 2 never starts, so the right pane keeps its old line.
TEST_P(PassFailure, EndsTheCommandAfterTheEndingSteps) {
    const auto& tc = GetParam();
    Rig rig;
    rig.files["/a/L.GDB"] = {kCustomers, {"ZED", {}}};
    rig.files["/b/R.GDB"] = {kCustomers, {"ZED", {}}, {"ALPHA", {}}};
    rig.Choose("/a/L.GDB", "/b/R.GDB");
    rig.Right() = {"from the last command"};
    // A reference, so FailOn arms the rig's own connection and not a copy.
    auto& db = tc.connection == 1 ? rig.db1 : rig.db2;
    // With no argument, the failure fires on that operation whatever the path or table.
    db.FailOn(tc.op, "unavailable database", tc.argument.empty()
                                                 ? std::nullopt
                                                 : std::optional<std::string>(tc.argument));

    try {
        CompareCommand(rig.c);
        FAIL() << "the failure did not reach the caller";
    } catch (const EIBInterBaseError& e) {
        EXPECT_EQ(e.Message(), "unavailable database");
    }

    EXPECT_EQ(rig.Left(), tc.leftPane);
    EXPECT_EQ(rig.Right(), (Lines{"from the last command"}));
    EXPECT_TRUE(rig.window.chooserEnabled[0]);
    EXPECT_TRUE(rig.window.chooserEnabled[1]);
    EXPECT_FALSE(rig.db1.Connected());
    EXPECT_FALSE(rig.db2.Connected());
    EXPECT_EQ(rig.window.cursor, crArrow);
    EXPECT_TRUE(rig.window.boxes.empty());
}

// A failure before the table lists are in hand leaves no header, only separator and footer.
const Lines kOnlyEnding{kSep, kFoot};
// ALPHA sorts before CUSTOMERS, so its missing-table line is already written when a failure on
// CUSTOMERS ends the pass.
const Lines kHeaderThenEnding{report::Header("L.GDB", "R.GDB"), kSep,
                              "ALPHA tábla hiányzik a L.GDB adatbázisból.", kSep, kFoot};

INSTANTIATE_TEST_SUITE_P(
    Cases, PassFailure,
    ::testing::Values(
        FailureCase{"ConnectA", 1, Op::Connect, "", kOnlyEnding},
        FailureCase{"ConnectB", 2, Op::Connect, "", kOnlyEnding},
        FailureCase{"ListTablesA", 1, Op::ListTableNames, "", kOnlyEnding},
        FailureCase{"ListTablesB", 2, Op::ListTableNames, "", kOnlyEnding},
        FailureCase{"SetPathA", 1, Op::SetDatabaseName, "", kOnlyEnding},
        FailureCase{"SetTableNameA", 1, Op::SetTableName, "CUSTOMERS", kHeaderThenEnding},
        FailureCase{"SetTableNameB", 2, Op::SetTableName, "CUSTOMERS", kHeaderThenEnding},
        FailureCase{"CloseReaderB", 2, Op::CloseTable, "CUSTOMERS",
                    {report::Header("L.GDB", "R.GDB"), kSep,
                     "ALPHA tábla hiányzik a L.GDB adatbázisból.", kSep, kFoot}}),
    [](const auto& info) { return std::string(info.param.name); });

// Connecting to a path absent from rig.files fails in pass 1. The left pane gets only the ending
// lines, and the right pane is never cleared or written.
TEST(PassFailure, ConnectionOfADatabaseThatDoesNotExistEndsPassOne) {
    Rig rig;
    rig.files["/b/R.GDB"] = {kCustomers};
    rig.Choose("/a/MISSING.GDB", "/b/R.GDB");
    EXPECT_THROW(CompareCommand(rig.c), EIBInterBaseError);
    EXPECT_EQ(rig.Left(), kOnlyEnding);
    EXPECT_TRUE(rig.Right().empty());
    // Pass 2 never ran: the right pane was never emptied or written.
    for (const auto& e : rig.window.events) {
        EXPECT_NE(e, "clear right");
        EXPECT_NE(e, "line right");
    }
}

// A failure while opening or listing one table does not end the pass. That table is reported
// unreadable and the next table follows: T1 fails on A's side, T2 on B's side, and T3 still
// reports Y missing.
TEST(PassFailure, TableGuardFailureKeepsEarlierLinesAndGoesOn) {
    Rig rig;
    rig.files["/a/L.GDB"] = {{"T1", {}}, {"T2", {}}, {"T3", {}}};
    rig.files["/b/R.GDB"] = {{"T1", {Of("X", ftDate)}}, {"T2", {}}, {"T3", {Of("Y", ftDate)}}};
    rig.Choose("/a/L.GDB", "/b/R.GDB");
    // A's listing of T1 fails after opening; B's open of T2 fails.
    rig.db1.FailOn(Op::ListFieldNames, "no such table", "T1", 2);
    rig.db2.FailOn(Op::OpenTable, "no such table", "T2", 2);
    CompareCommand(rig.c);
    const std::string unreadable =
        " táblák tulajdonosa valószínű nem KORVENT, ezért a tartalom nem kerül megvizsgálásra.";
    EXPECT_EQ(rig.Left(), (Lines{report::Header("L.GDB", "R.GDB"), kSep, "T1" + unreadable,
                                 "T2" + unreadable, " ----  Y mező hiányzik a T3 táblából.", kSep,
                                 kFoot}));
    EXPECT_TRUE(rig.window.boxes.empty());
}

// A failing Disconnect on db1 stops the ending steps partway. db1 and db2 stay attached and the
// cursor stays busy, but the choosers were already re-enabled and the footer already written.
TEST(PassFailure, DisconnectFailureLeavesHourGlassAndSecondConnection) {
    Rig rig;
    rig.files["/a/L.GDB"] = {kCustomers};
    rig.files["/b/R.GDB"] = {kCustomers};
    rig.Choose("/a/L.GDB", "/b/R.GDB");
    rig.db1.FailOn(Op::Disconnect, "connection lost to database");
    EXPECT_THROW(CompareCommand(rig.c), EIBInterBaseError);
    EXPECT_EQ(rig.window.cursor, crHourGlass);
    EXPECT_TRUE(rig.db1.Connected());
    EXPECT_TRUE(rig.db2.Connected());
    EXPECT_TRUE(rig.window.chooserEnabled[0]);
    EXPECT_EQ(rig.Left().back(), kFoot);
    EXPECT_TRUE(rig.Right().empty());

    // A later command fails as soon as it sets another path on the connection still attached.
    rig.Choose("/b/R.GDB", "/a/L.GDB");
    try {
        CompareCommand(rig.c);
        FAIL();
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform operation -- DB is currently open");
    }
    EXPECT_EQ(rig.Left(), kOnlyEnding);
}

// db2's listing fails first, then db1's Disconnect fails during the ending steps. Only the second
// error reaches the caller, and the cursor is left busy.
TEST(PassFailure, EndingStepFailureReplacesTheFailureUnderWay) {
    Rig rig;
    rig.files["/a/L.GDB"] = {kCustomers};
    rig.files["/b/R.GDB"] = {kCustomers};
    rig.Choose("/a/L.GDB", "/b/R.GDB");
    rig.db2.FailOn(Op::ListTableNames, "first failure");
    rig.db1.FailOn(Op::Disconnect, "second failure");
    try {
        CompareCommand(rig.c);
        FAIL();
    } catch (const EIBInterBaseError& e) {
        EXPECT_EQ(e.Message(), "second failure");
    }
    EXPECT_EQ(rig.window.cursor, crHourGlass);
}

// The lists are not cleared after a command. They keep pass 2's listings, where db1 had R.GDB: l1
// {T}, l2 L.GDB's {ONLY_L, T} in collation order, l3 R's fields {RF} and l4 L's fields {LF}.
TEST(NameListReuse, ListsKeepTheLastNamesAfterAPassAndListingsReplaceThem) {
    Rig rig;
    rig.files["/a/L.GDB"] = {{"T", {Of("LF", ftDate)}}, {"ONLY_L", {}}};
    rig.files["/b/R.GDB"] = {{"T", {Of("RF", ftDate)}}};
    rig.Choose("/a/L.GDB", "/b/R.GDB");
    CompareCommand(rig.c);
    // After pass 2, A was the right file and B the left.
    ASSERT_EQ(rig.l1.Count(), 1);
    EXPECT_EQ(rig.l1.At(0), "T");
    ASSERT_EQ(rig.l2.Count(), 2);
    EXPECT_EQ(rig.l2.At(0), "ONLY_L");
    ASSERT_EQ(rig.l3.Count(), 1);
    EXPECT_EQ(rig.l3.At(0), "RF");
    ASSERT_EQ(rig.l4.Count(), 1);
    EXPECT_EQ(rig.l4.At(0), "LF");
}

}  // namespace
}  // namespace kvarnel::testing
