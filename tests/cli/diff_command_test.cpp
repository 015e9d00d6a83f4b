/*
 * Tests RunDiffCommand, which compares the tables of two databases in two passes (left against
 * right, then right against left). It writes a report to one stream, warnings and failures to
 * another, and returns a status. Each test builds two MemoryConnection objects over one shared
 * MemoryFiles map. Text cases check stdout, stderr and status exactly; JSON tests parse the report
 * and check its passes, findings, failure and warnings. The overlapped tests run the right pass on
 * a second pair of connections and require the same output, status and per-role call logs as the
 * run that does both passes on one pair.
 */
#include "cli/diff_command.h"
#include "report/report_lines.h"
#include "tests/support/memory_database.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <sstream>

namespace kvarnel::testing {
namespace {

// One text-format row: the files both connections can see, the two paths handed to the command,
// and the exact status, stdout and stderr expected.
struct DiffCase {
    const char* name;
    MemoryFiles files;
    std::string left, right;
    int status;
    std::string out;
    std::string err;
};

// Lets gtest print a failing parameter by its name rather than dumping its bytes.
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

class DiffCommand : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DiffCommand, PrintsBothPanesAndAnswersTheStatus) {
    const auto& tc = GetParam();
    // Both connections get the same file map, so either one can open either path; IBDatabase1 and
    // IBDatabase2 only name the two roles.
    MemoryConnection db1("IBDatabase1", tc.files), db2("IBDatabase2", tc.files);
    std::ostringstream out, err;
    EXPECT_EQ(RunDiffCommand(db1, db2, tc.left, tc.right, out, err), tc.status);
    EXPECT_EQ(out.str(), tc.out);
    EXPECT_EQ(err.str(), tc.err);
}

// kShop and kShopWide differ only in NAME's length, 20 against 40, which gives exactly one length
// finding in each pass.
const std::vector<MemoryTable> kShop{{"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 20}}}};
const std::vector<MemoryTable> kShopWide{{"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 40}}}};
// A report without findings: each pane is header, separator, separator, footer, and the panes are
// joined by a blank line. The headers carry file names without their directories, and the second
// pane swaps them.
const std::string kSame =
    "Táblák összehasonlítása A.GDB -> B.GDB.......\n" + std::string(report::kSeparator) + "\n" +
    report::kSeparator + "\n" + report::kFooter + "\n\n" +
    "Táblák összehasonlítása B.GDB -> A.GDB.......\n" + report::kSeparator + "\n" +
    report::kSeparator + "\n" + report::kFooter + "\n";
// The length-difference line for ITEMS.NAME. Both panes show it because the difference reads the
// same from either side.
const std::string kWidth =
    " >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.\n";

// In the two warning cases no file is opened and stdout is just the newline between two empty
// panes. "/x/./A.GDB" still counts as the same file as "/x/A.GDB", so the dot segment does not
// hide the match.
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
        DiffCase{"SameFileWarnsTwice",
                 {},
                 "/x/A.GDB",
                 "/x/./A.GDB",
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

// Connecting db2 fails during the left pass, so stdout ends like a pane cut short at connect and
// no right pane follows. The message "ignored" ends in a letter, so a full stop is added after it.
TEST(DiffCommand, FailureOfTheSecondConnectionGetsTheFullStopRule) {
    MemoryFiles files{{"/d/A.GDB", kShop}, {"/d/B.GDB", kShop}};
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    db2.FailOn(Op::Connect, "ignored");
    std::ostringstream out, err;
    EXPECT_EQ(RunDiffCommand(db1, db2, "/d/A.GDB", "/d/B.GDB", out, err), kTrouble);
    EXPECT_EQ(err.str(), "Kvarnel: ignored.\n");
    EXPECT_EQ(out.str(), std::string(report::kSeparator) + "\n" + report::kFooter + "\n\n");
}

// The JSON report of a run, parsed; a document that does not parse fails the test.
QJsonObject RunJson(DatabaseConnection& db1, DatabaseConnection& db2, const std::string& left,
                    const std::string& right, int status, const std::string& err = "") {
    // Same as the text runs except for the format, so any difference in status or stderr comes
    // from the JSON path alone.
    std::ostringstream out, errText;
    DiffOptions options;
    options.format = DiffFormat::Json;
    EXPECT_EQ(RunDiffCommand(db1, db2, left, right, out, errText, options), status);
    EXPECT_EQ(errText.str(), err);
    // Value-initialised so that the NoError check reads what fromJson wrote.
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &error);
    // On a parse failure the raw output is printed beside the failed expectation.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.str();
    EXPECT_TRUE(document.isObject()) << out.str();
    return document.object();
}

// A non-string value fails the test but still returns its toString() (empty), so the caller's
// comparison goes on.
std::string Str(const QJsonValue& value) {
    EXPECT_TRUE(value.isString());
    return value.toString().toStdString();
}

// Names and messages of any bytes come back exactly: quotes, backslashes, control characters,
// accented letters; the line is the pane's.
TEST(DiffCommandJson, NamesOfAnyCharactersRoundTrip) {
    // The table name holds a quote, a backslash, a tab, the control byte 0x01, two UTF-8 accented
    // letters and a slash.
    const std::string table = "a \"q\" \\ b\tc \x01 \u00e9\u0151 /";
    const std::string field = "f\"\\\n\u00c1";
    const std::string left = "/d/\"A\"\t\\\u00e1.GDB";
    // B's table has a field that A's lacks, so the first pass reports it as a missing field and
    // the second pass finds nothing.
    MemoryFiles files{{left, {{table, {{"ID", ftInteger}}}}},
                      {"/d/B.GDB", {{table, {{"ID", ftInteger}, {field, ftString, 5}}}}}};
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    const QJsonObject json = RunJson(db1, db2, left, "/d/B.GDB", 1);
    EXPECT_EQ(Str(json["left"]["path"]), left);
    // fileName is the part of the path after its last slash, with every odd character kept.
    EXPECT_EQ(Str(json["left"]["fileName"]), "\"A\"\t\\\u00e1.GDB");
    const QJsonArray passes = json["passes"].toArray();
    ASSERT_EQ(passes.size(), 2);
    const QJsonArray findings = passes[0]["findings"].toArray();
    ASSERT_EQ(findings.size(), 1);
    EXPECT_EQ(Str(findings[0]["kind"]), "missing-field");
    EXPECT_EQ(Str(findings[0]["table"]), table);
    EXPECT_EQ(Str(findings[0]["field"]), field);
    // The JSON finding carries the same text line that the text pane would print.
    EXPECT_EQ(Str(findings[0]["line"]), report::MissingField(field, table));
    EXPECT_TRUE(passes[1]["findings"].toArray().isEmpty());
}

TEST(DiffCommandJson, FailureOfTheSecondPassIsTheDocumentsFailure) {
    MemoryFiles files{{"/d/A.GDB", kShop}, {"/d/B.GDB", kShopWide}};
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    // In the second pass IBDatabase2 is database A, the left file.
    db2.FailOn(Op::Connect, "host \"x\"\r\ngone", "/d/A.GDB");
    // The engine's CR LF comes back as LF, and a full stop is added because the message does not
    // end in a quote.
    const QJsonObject json =
        RunJson(db1, db2, "/d/A.GDB", "/d/B.GDB", kTrouble, "Kvarnel: host \"x\"\ngone.\n");
    const QJsonArray passes = json["passes"].toArray();
    ASSERT_EQ(passes.size(), 2);
    EXPECT_EQ(Str(passes[0]["side"]), "left");
    // The first pass keeps its finding even though the document ends in failure.
    EXPECT_EQ(passes[0]["findings"].toArray().size(), 1);
    EXPECT_EQ(Str(passes[0]["findings"][0]["kind"]), "length-differs");
    EXPECT_EQ(Str(passes[1]["side"]), "right");
    // The failed pass is still listed, with no findings.
    EXPECT_TRUE(passes[1]["findings"].toArray().isEmpty());
    EXPECT_EQ(Str(json["failure"]["side"]), "right");
    EXPECT_EQ(Str(json["failure"]["message"]), "host \"x\"\ngone.");
    EXPECT_TRUE(json["warnings"].toArray().isEmpty());
}

// With A missing, the very first connect fails, so only the left pass appears.
TEST(DiffCommandJson, FailureOfTheFirstPassLeavesTheSecondOut) {
    MemoryFiles files{{"/d/B.GDB", kShop}};
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    const QJsonObject json = RunJson(
        db1, db2, "/d/A.GDB", "/d/B.GDB", kTrouble,
        "Kvarnel: I/O error during \"open\" operation for file \"/d/A.GDB\"\n");
    const QJsonArray passes = json["passes"].toArray();
    ASSERT_EQ(passes.size(), 1);
    EXPECT_EQ(Str(passes[0]["side"]), "left");
    EXPECT_EQ(Str(json["failure"]["side"]), "left");
    // The JSON message has no "Kvarnel: " prefix, and gets no full stop because it ends in a
    // quote.
    EXPECT_EQ(Str(json["failure"]["message"]),
              "I/O error during \"open\" operation for file \"/d/A.GDB\"");
}

TEST(DiffCommandJson, WarningsOfBothPassesAndNoFailure) {
    MemoryFiles files;
    MemoryConnection db1("IBDatabase1", files), db2("IBDatabase2", files);
    const QJsonObject json =
        RunJson(db1, db2, "/x/A.GDB", "/x/A.GDB", kTrouble,
                "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet "
                "ugyanaz!!!\n");
    // Warnings are not failures: failure stays null even though the status is kTrouble.
    EXPECT_TRUE(json["failure"].isNull());
    const QJsonArray warnings = json["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(Str(warnings[0]["side"]), "left");
    EXPECT_EQ(Str(warnings[1]["side"]), "right");
    // Each warning carries kSameDatabase, the same text stderr shows.
    for (const auto& w : warnings) EXPECT_EQ(Str(w.toObject()["message"]), report::kSameDatabase);
    // Both passes are still listed, one for each warning side.
    EXPECT_EQ(json["passes"].toArray().size(), 2);
    EXPECT_EQ(Str(json["right"]["fileName"]), "A.GDB");
}

// The right pass run beside the left one, on connections of its own, against the two passes one
// after the other on one pair: the same report, stderr and status, in text and in JSON, and each
// connection makes the calls of its pass in their order. Failures are armed on the connections
// of one role (IBDatabase1 or IBDatabase2) in both pairs alike.
struct OverlapCase {
    const char* name;
    MemoryFiles files;
    std::string left, right;
    // Arms failures on a pair by role. The test calls it on the sequential pair and on both
    // overlapped pairs.
    std::function<void(MemoryConnection& IBDatabase1, MemoryConnection& IBDatabase2)> arm;
    // The left pass fails after its header: the right pass's calls are then made and dropped.
    bool rightPassDropped = false;
};

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class OverlappedPasses : public ::testing::TestWithParam<OverlapCase> {};

// Takes the first log by value and appends the second, giving the order the one-pair run would
// record.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_P(OverlappedPasses, GiveWhatThePassesOneAfterTheOtherGive) {
    const auto& tc = GetParam();
    // Both formats go through the same comparison, each with fresh connections.
    for (const DiffFormat format : {DiffFormat::Text, DiffFormat::Json}) {
        DiffOptions options;
        options.verbose = true;
        options.format = format;

        // Reference run: both passes on one pair.
        MemoryConnection db1("IBDatabase1", tc.files), db2("IBDatabase2", tc.files);
        if (tc.arm) tc.arm(db1, db2);
        std::ostringstream out, err;
        const DiffStatus status =
            RunDiffCommand(db1, db2, tc.left, tc.right, out, err, options);

        // o1 and o2 serve the left pass and o3 and o4 the right pass; each pair is armed exactly
        // like the reference pair.
        MemoryConnection o1("IBDatabase1", tc.files), o2("IBDatabase2", tc.files);
        MemoryConnection o3("IBDatabase1", tc.files), o4("IBDatabase2", tc.files);
        if (tc.arm) {
            tc.arm(o1, o2);
            tc.arm(o3, o4);
        }
        // Passing this to RunDiffCommand sends the right pass to o3 and o4 instead of o1 and o2.
        SecondPassConnections second{o3, o4};
        std::ostringstream overlappedOut, overlappedErr;
        EXPECT_EQ(RunDiffCommand(o1, o2, tc.left, tc.right, overlappedOut, overlappedErr, options,
                                 &second),
                  status);
        EXPECT_EQ(overlappedOut.str(), out.str());
        EXPECT_EQ(overlappedErr.str(), err.str());
        // When the left pass fails after its header, the reference run never reaches the right
        // pass. The left pair's logs then equal the whole reference logs, while o3 still shows the
        // calls that were made and then dropped.
        if (tc.rightPassDropped) {
            EXPECT_EQ(o1.Calls(), db1.Calls());
            EXPECT_EQ(o2.Calls(), db2.Calls());
            EXPECT_FALSE(o3.Calls().empty());
        } else {
            // Otherwise each role's reference log must be its left-pass calls followed by its
            // right-pass calls.
            EXPECT_EQ(Joined(o1.Calls(), o3.Calls()), db1.Calls());
            EXPECT_EQ(Joined(o2.Calls(), o4.Calls()), db2.Calls());
        }
        // What stays attached after a failed detach stays so in both ways.
        EXPECT_EQ(o1.Connected() || o3.Connected(), db1.Connected());
        EXPECT_EQ(o2.Connected() || o4.Connected(), db2.Connected());
    }
}

// Against kStoreChanged, ITEMS differs in length, ORDERS differs in ID's type and has QTY on one
// side and EXTRA on the other, ONLY_A and ONLY_B exist on one side only, and LOCKED is identical,
// with its third member false in both.
const std::vector<MemoryTable> kStore{
    {"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 20}}},
    {"LOCKED", {{"ID", ftInteger}}, false},
    {"ORDERS", {{"ID", ftInteger}, {"NOTE", ftString, 10}, {"QTY", ftInteger}}},
    {"ONLY_A", {{"ID", ftInteger}}}};
const std::vector<MemoryTable> kStoreChanged{
    {"ITEMS", {{"ID", ftInteger}, {"NAME", ftString, 40}}},
    {"LOCKED", {{"ID", ftInteger}}, false},
    {"ORDERS", {{"ID", ftString, 4}, {"NOTE", ftString, 10}, {"EXTRA", ftInteger}}},
    {"ONLY_B", {{"ID", ftInteger}}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlappedPasses,
    ::testing::Values(
        OverlapCase{"EveryKindOfLine",
                    {{"/d/A.GDB", kStore}, {"/d/B.GDB", kStoreChanged}},
                    "/d/A.GDB",
                    "/d/B.GDB",
                    {}},
        OverlapCase{"TableFailingInEachPassIsItsLine",
                    {{"/d/A.GDB", kStore}, {"/d/B.GDB", kStoreChanged}},
                    "/d/A.GDB",
                    "/d/B.GDB",
                    [](MemoryConnection&, MemoryConnection& IBDatabase2) {
                        // ORDERS fails to open only through the IBDatabase2 role, and that role
                        // holds a different file in each pass.
                        IBDatabase2.FailOn(Op::OpenTable, "no read", "ORDERS", 2);
                    }},
        // In the right pass IBDatabase1 holds the right file.
        OverlapCase{"FailureInTheRightPass",
                    {{"/d/A.GDB", kStore}, {"/d/B.GDB", kStoreChanged}},
                    "/d/A.GDB",
                    "/d/B.GDB",
                    [](MemoryConnection& IBDatabase1, MemoryConnection&) {
                        // Detaching the right file is refused, so the reference db1 and the
                        // overlapped o3 may stay connected.
                        IBDatabase1.FailOn(Op::Disconnect, "detach refused", "/d/B.GDB");
                    }},
        OverlapCase{"FailureOfTheLeftPassAfterItsHeader",
                    {{"/d/A.GDB", kStore}, {"/d/B.GDB", kStoreChanged}},
                    "/d/A.GDB",
                    "/d/B.GDB",
                    [](MemoryConnection& IBDatabase1, MemoryConnection&) {
                        // IBDatabase1 holds the left file in the left pass, so this fails the left
                        // pass after its header has been written.
                        IBDatabase1.FailOn(Op::SetTableName, "reader stuck", "ORDERS");
                    },
                    true},
        OverlapCase{"FailureBeforeTheLeftHeader",
                    {{"/d/A.GDB", kStore}, {"/d/B.GDB", kStoreChanged}},
                    "/d/A.GDB",
                    "/d/B.GDB",
                    [](MemoryConnection&, MemoryConnection& IBDatabase2) {
                        // Listing B's tables through IBDatabase2 fails before the left pane's
                        // header is written.
                        IBDatabase2.FailOn(Op::ListTableNames, "listing refused", "/d/B.GDB");
                    }},
        OverlapCase{"OneDatabaseTwiceWarnsInBothPasses", {}, "/x/A.GDB", "/x/A.GDB", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvarnel::testing
