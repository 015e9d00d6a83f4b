// kvarnel-diff --script over pairs of schemas made by DDL, grouped by what the order of a
// script's statements, the holding back of a step, or the counts over LEFT's rows can get wrong.
// Each pair is made alike in both directions: the printed script runs whole with isql-fb on a
// copy, the rows read before are there after, and then --schema finds nothing and a second
// --script prints no statement; a script that holds back (or refuses) something runs whole as
// well, and a second one holds back the same and writes nothing out.

#include "tests/fixture/database_fixture.h"
#include "tests/migrate/script_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>


namespace kvarnel::testing {
namespace {

// --script's exit status: a whole script, one that holds back or refuses a step.
constexpr int kWhole = 1;
// kIncomplete is the status Align expects from --script when a direction holds back or refuses a
// step. kWhole is the status for a script that makes the copy match. Neither is what a second run
// gives once nothing is left to do: Align expects 0 there after a whole script, and the same
// kIncomplete again after one that held back. Each SchemaPair picks a status for each direction.
// One change can therefore be whole one way and held back the other, as in the pair whose NOT NULL
// column's add is held back.
constexpr int kIncomplete = 3;

// One test case: two statement lists that fixture::CreateDatabase runs into LEFT and RIGHT, a
// query whose output every script must keep, and the status --script must return each way. Pairs()
// writes the entries as aggregate initializers in field order. So a pair can leave out the
// trailing dialect and open, which then keep their defaults of 3 and nullptr.
struct SchemaPair {
    // The name is used three times. SCOPED_TRACE shows it in every failure. The
    // INSTANTIATE_TEST_SUITE_P generator turns its first 60 characters into the gtest case name,
    // after the index. ATableWhoseKindChangesIsRefusedByName finds its pair by the name's prefix,
    // so rewording that pair's name breaks the lookup.
    const char* name;
    // These are the statements that build each side, run in the order given. Most lists are
    // wrapped by Readable, which appends SELECT grants for the listed tables. Every object must
    // come after what it reads or references. That is why OrderEntry, Inventory, Staff and Booking
    // put a side-only table at a fixed index rather than at the end.
    std::vector<std::string> left, right;
    // Read on the copy before the script and after it: what the script must keep. Read on
    // both sides, so it names what both have.
    std::string rows;
    // When true, Align passes --allow-data-loss to both --script runs of a direction, the first
    // and the second. When false it passes no flag at all. One value serves both directions of the
    // pair. A pair that is held back one way and whole the other still runs with the same flag
    // both ways.
    bool allowDataLoss;
    // --script's exit status from LEFT to RIGHT and back.
    int leftToRight, rightToLeft;
    // The SQL dialect both databases are made in.
    int dialect = 3;
    // What the script still gets wrong on this pair, when it does: the pair is skipped with it.
    const char* open = nullptr;
};

// The statement isql refused, as the script has it: isql names the line after which the
// refused statement begins. The first lines of it, with the line it begins on.
std::string RefusedStatement(const std::string& script, const std::string& isqlOut) {
    const auto at = isqlOut.find("After line ");
    if (at == std::string::npos) return "(isql named no line)";
    const int after = std::atoi(isqlOut.c_str() + at + 11);
    std::istringstream in(script);
    std::string text;
    // number counts the script's lines from 1, the same way isql numbers the line it reports.
    // shown counts the lines already copied into text, and it also decides whether copying has
    // begun.
    int number = 0, shown = 0;
    // getline strips the '\n', so line holds the bare text and the ends_with tests below see the
    // statement's last real character. The last line of the script is read even without a trailing
    // newline.
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The lines up to and including the one isql named come before the refused statement. They
        // are passed over.
        if (number <= after) continue;
        // Only one line here matters: the one where isql names the line after which the refused
        // statement begins. Without it there is no number to count from. The caller then shows
        // this placeholder beside isql's whole output.
        if (shown == 0 && (line.empty() || line.starts_with("--"))) continue;
        // Only the first copied line carries its line number. With that number a reader can find
        // the statement in the full script, which the caller prints after the excerpt.
        if (shown == 0) text += "(script line " + std::to_string(number) + ") ";
        // Each copied line gets back the newline that getline stripped, so the excerpt prints as
        // the script had it.
        text += line + "\n";
        if (++shown == 8 || line.ends_with(";") || line.ends_with("^")) break;
    }
    // The result is empty when no text line follows the named one, for instance when the number
    // points past the script's last line.
    return text;
}

// Each instance runs one entry of Pairs(); its parameter is that entry's index. Diff, Script,
// Isql, Rows, Extracted, LiveLines, dir and Path are not declared in this file; they come from the
// included fixture headers. This class adds only the two-direction check that Align builds on
// them.
class SchemaPairs : public KvarnelDiffScript, public ::testing::WithParamInterface<std::size_t> {
protected:
    // A copy of from made like to by the script, with or without --allow-data-loss, whose exit
    // status is expected: the script runs whole and keeps the rows; then a second script finds
    // nothing more to do (a whole one) or holds back the same again and writes nothing out.
    // The lines of --schema that name an object only one side has.
    std::set<std::string> OnlyOneSide(const std::string& from, const std::string& to) {
        // --schema runs on the two databases, and its stdout is read line by line. Only the lines
        // carrying one of the two side markers are kept below.
        const ProgramRun schema =
            Diff({"--schema", QString::fromStdString(from), QString::fromStdString(to)});
        // A status of 0 or 1 is accepted, because this runs both before the script, while the
        // databases still differ, and after it. A status of 2 or more is reported with stderr but
        // does not stop the test. The lines gathered from that output are still returned.
        EXPECT_LT(schema.status, 2) << schema.err;
        // A set, so Align can ask with count whether an exact line was present, and repeated lines
        // collapse into one.
        std::set<std::string> lines;
        std::istringstream in(schema.out);
        for (std::string line; std::getline(in, line);) {
            // Each matching line is kept whole, with its side marker and any table suffix. The
            // check in Align therefore compares exact lines, not bare object names.
            if (line.find(" csak a BAL oldalon: ") != std::string::npos ||
                line.find(" csak a JOBB oldalon: ") != std::string::npos) {
                lines.insert(line);
            }
        }
        return lines;
    }

    // Align copies from, runs the first script on the copy, and checks the rows and the one-sided
    // objects. Then it runs a second script and checks it against expected, which is kWhole or
    // kIncomplete. The two ASSERTs return from Align at once, because checking anything after a
    // script that would not run tells nothing. from and to are only read; every change happens on
    // the copy.
    void Align(const std::string& from, const std::string& to, const SchemaPair& pair,
               int expected) {
        // The flags are built once and passed to both --script runs, so the second run is judged
        // with the same permission as the first.
        const QStringList flags =
            pair.allowDataLoss ? QStringList{"--allow-data-loss"} : QStringList{};
        // The copy is named after from's file name with ".work" added, inside the fixture's
        // directory. The two directions of a test therefore use L.FDB.work and R.FDB.work.
        const std::string work =
            dir.File(std::filesystem::path(from).filename().string() + ".work");
        // overwrite_existing matters because a failing ASSERT returns before the remove at the end
        // of Align and leaves the copy behind. Without it, copy_file would throw when a file of
        // that name already exists; with it, the old copy is replaced.
        std::filesystem::copy_file(from, work, std::filesystem::copy_options::overwrite_existing);
        // The rows are read on the copy, which at this point equals from. An empty rows query
        // skips this read and also the comparison after the script. Some entries of Pairs() leave
        // rows empty.
        const std::string before = pair.rows.empty() ? "" : Rows(work, pair.rows);
        // This is taken before the script. The check after the script can then tell objects that
        // were already one-sided apart from ones the script left one-sided.
        const std::set<std::string> onlyBefore = OnlyOneSide(work, to);
        // The first --script run, from the copy towards to; its stdout is the script that isql
        // applies below.
        const ProgramRun script = Script(work, to, flags);
        // EXPECT, not ASSERT: a wrong status is reported, but the script is still applied. The
        // later checks then show what else went wrong.
        EXPECT_EQ(script.status, expected) << script.err << "\n--- script:\n" << script.out;
        // In each direction every pair must print at least one statement, even a direction that
        // holds a step back or refuses one. A run that prints no statement stops here.
        ASSERT_NE(script.out.find(";\n"), std::string::npos) << script.err << script.out;
        // isql-fb applies the whole script to the copy. A status other than 0 means a statement
        // was refused, and nothing after this point is worth checking.
        const ProgramRun applied = Isql(work, script.out);
        // RefusedStatement reads the line number in isql's output and prints the start of the
        // refused statement. isql's own text and the whole script follow it.
        ASSERT_EQ(applied.status, 0)
            << "isql refused: " << RefusedStatement(script.out, applied.out) << applied.out
            << "\n--- script:\n" << script.out;
        // When the pair has a query, it must print the same text after the script as before.
        // Computed columns such as TOTAL in kOrderRows then also check the rows they are computed
        // from.
        if (!pair.rows.empty()) {
            // The script is printed because the rows changed through one of its statements.
            EXPECT_EQ(Rows(work, pair.rows), before) << "--- script:\n" << script.out;
        }
        // What both had, both still have, and nothing came that neither had: a change held back
        // leaves LEFT's object as it was, never gone.
        for (const auto& line : OnlyOneSide(work, to)) {
            // A part of a table that was on one side only, whose add waits.
            const auto of = line.rfind(" (");
            // The table named in a line that ends with the table suffix; any other line gives an
            // empty name. For a line whose last parentheses name table T, rfind finds the last "
            // (", and the substring runs from two bytes past it up to the suffix, giving "T". The
            // suffix's length comes from size() in bytes. This matters because the suffix holds a
            // non-ASCII letter, which takes more than one byte.
            const std::string table =
                of != std::string::npos && line.ends_with(" tábla)")
                    ? line.substr(of + 2, line.size() - of - 2 - std::string(" tábla)").size())
                    : std::string();
            // partOfNew holds when, before the script, onlyBefore had the table-level line for
            // that table with either side marker, built exactly as --schema prints it. A part of
            // any other table must be found in onlyBefore verbatim instead.
            const bool partOfNew = !table.empty() &&
                                   (onlyBefore.count("Tábla csak a JOBB oldalon: " + table) ||
                                    onlyBefore.count("Tábla csak a BAL oldalon: " + table));
            // So a one-sided line after the script passes only if it was already there before,
            // unchanged, or belongs to a table that was one-sided before. A one-sided object the
            // script created, or a half-dropped one it left, fails here with the script printed.
            EXPECT_TRUE(onlyBefore.count(line) || partOfNew)
                << line << "\n--- script:\n" << script.out;
        }
        // The second --script run reads the copy as the first script left it, with the same flags.
        // Which of its results count depends on expected.
        const ProgramRun again = Script(work, to, flags);
        // After a whole script the copy must match to by three measures: --schema, a second
        // --script, and the extracted metadata.
        if (expected == kWhole) {
            // --schema after the script must return 0, taken as no difference left. Its output and
            // the first script are shown on failure.
            const ProgramRun schema =
                Diff({"--schema", QString::fromStdString(work), QString::fromStdString(to)});
            EXPECT_EQ(schema.status, 0) << schema.out << schema.err << "\n--- script:\n"
                                        << script.out;
            // The second script must return 0, not kWhole: it had nothing left to do. The next
            // check confirms that it printed no statement.
            EXPECT_EQ(again.status, 0) << again.out << again.err << "\n--- first script:\n"
                                       << script.out;
            // Without ";\n" the second script printed no statement. The ASSERT after the first
            // script took the same text as the sign of one.
            EXPECT_EQ(again.out.find(";\n"), std::string::npos) << again.out;
            // The extracted metadata of the copy and of the target must be equal. This is a
            // comparison separate from --schema's status.
            EXPECT_EQ(Extracted(work), Extracted(to)) << "--- script:\n" << script.out;
        } else {
            // After a script that held something back, the second run must hold back again and
            // return the same status, not report success.
            EXPECT_EQ(again.status, expected) << again.out << again.err;
            // It must also have no live lines: what was held back still cannot be done, and the
            // first script already did everything else.
            EXPECT_TRUE(LiveLines(again.out).empty())
                << again.out << "\n--- first script:\n" << script.out;
            // What the second one writes out must run whole over the rows too.
            if (!LiveLines(again.out).empty()) {
                // This runs only when the check above has already failed. The leftover statements
                // are applied anyway, so the report also says whether they run and keep the rows.
                const ProgramRun second = Isql(work, again.out);
                // This second isql run is checked without stopping. A refusal is shown with its
                // excerpt, as for the first run.
                EXPECT_EQ(second.status, 0)
                    << "isql refused the second script: "
                    << RefusedStatement(again.out, second.out) << second.out;
                if (!pair.rows.empty()) {
                    // The rows after both scripts must still equal those read before the first
                    // one.
                    EXPECT_EQ(Rows(work, pair.rows), before);
                }
            }
        }
        // This is reached only when neither ASSERT failed; otherwise the copy stays and the next
        // copy_file with the same name overwrites it.
        std::filesystem::remove(work);
    }
};

// The statements, then SELECT on each of the tables granted to KORVENT, as whom kvarnel-diff
// counts LEFT's rows.
std::vector<std::string> Readable(std::vector<std::string> statements,
                                  const std::vector<std::string>& tables) {
    // The grants are appended after every statement, inserts and updates included, so each table
    // already exists when its grant runs. The order of tables only fixes the order of the grants.
    // A listed table must exist on that side, which is why the builders below pass a different
    // list for each side.
    for (const auto& t : tables) statements.push_back("GRANT SELECT ON " + t + " TO KORVENT");
    // statements is taken by value, so the braced lists in Pairs() build it directly, and a vector
    // passed by a caller is left as it was.
    return statements;
}

// An order-entry schema: domains, a sequence, an exception, tables with keys, foreign keys and
// computed columns, views over views and over a procedure, triggers, a package, rows.
std::vector<std::string> OrderEntry(bool changed) {
    // One list serves both sides; changed picks each differing statement, and a statement without
    // a ternary is the same on LEFT and RIGHT. The changed side widens D_NAME from 30 to 60. It
    // drops CUSTOMER's address columns and renames PHONE to PHONE_NO, and adds ACTIVE to PRODUCT.
    // It gives P_PRICE an AT_DAY parameter and a wider result, which its computed column and
    // V_LINE pass CURRENT_DATE for. It joins V_ORDER to the ADDRESS table inserted below, and
    // points PK_ORDER.LINES at V_LINE.
    std::vector<std::string> s = {
        changed ? "CREATE DOMAIN D_NAME VARCHAR(60) CHARACTER SET UTF8"
                : "CREATE DOMAIN D_NAME VARCHAR(30) CHARACTER SET UTF8",
        "CREATE DOMAIN D_MONEY NUMERIC(9,2) DEFAULT 0 NOT NULL",
        "CREATE DOMAIN D_QTY INTEGER CHECK (VALUE > 0)",
        "CREATE SEQUENCE SEQ_ORDER",
        "CREATE EXCEPTION E_NO_STOCK 'out of stock'",
        changed ? "CREATE TABLE CUSTOMER (ID INTEGER NOT NULL PRIMARY KEY, NAME D_NAME, "
                  "PHONE_NO VARCHAR(20))"
                : "CREATE TABLE CUSTOMER (ID INTEGER NOT NULL PRIMARY KEY, NAME D_NAME, "
                  "CITY VARCHAR(20), STREET VARCHAR(40), PHONE VARCHAR(20))",
        "CREATE INDEX IX_CUSTOMER_NAME ON CUSTOMER (NAME)",
        changed ? "CREATE TABLE PRODUCT (ID INTEGER NOT NULL PRIMARY KEY, TITLE D_NAME, PRICE "
                  "D_MONEY, STOCK INTEGER, ACTIVE SMALLINT DEFAULT 1 NOT NULL)"
                : "CREATE TABLE PRODUCT (ID INTEGER NOT NULL PRIMARY KEY, TITLE D_NAME, PRICE "
                  "D_MONEY, STOCK INTEGER)",
        "CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CUSTOMER_ID INTEGER NOT NULL "
        "CONSTRAINT FK_ORDERS_CUSTOMER REFERENCES CUSTOMER (ID), ORDERED DATE DEFAULT "
        "CURRENT_DATE)",
        "CREATE TABLE ORDER_LINE (ORDER_ID INTEGER NOT NULL REFERENCES ORDERS (ID) ON DELETE "
        "CASCADE, PRODUCT_ID INTEGER NOT NULL REFERENCES PRODUCT (ID), QTY D_QTY, PRICE D_MONEY, "
        "PRIMARY KEY (ORDER_ID, PRODUCT_ID))",
        "ALTER TABLE ORDERS ADD TOTAL COMPUTED BY ((SELECT SUM(L.QTY * L.PRICE) FROM ORDER_LINE L "
        "WHERE L.ORDER_ID = ORDERS.ID))",
        changed ? "CREATE PROCEDURE P_PRICE (PRODUCT_ID INTEGER, AT_DAY DATE) RETURNS (PRICE "
                  "NUMERIC(12,2)) AS\nBEGIN\n  SELECT PRICE FROM PRODUCT WHERE ID = :PRODUCT_ID "
                  "AND ACTIVE = 1 AND :AT_DAY IS NOT NULL INTO :PRICE;\n  SUSPEND;\nEND"
                : "CREATE PROCEDURE P_PRICE (PRODUCT_ID INTEGER) RETURNS (PRICE NUMERIC(9,2)) "
                  "AS\nBEGIN\n  SELECT PRICE FROM PRODUCT WHERE ID = :PRODUCT_ID INTO :PRICE;\n"
                  "  SUSPEND;\nEND",
        changed ? "ALTER TABLE PRODUCT ADD LIST_PRICE COMPUTED BY ((SELECT PRICE FROM P_PRICE(ID, "
                  "CURRENT_DATE)))"
                : "ALTER TABLE PRODUCT ADD LIST_PRICE COMPUTED BY ((SELECT PRICE FROM "
                  "P_PRICE(ID)))",
        changed ? "CREATE VIEW V_LINE AS SELECT L.ORDER_ID, L.QTY, P.TITLE, (SELECT PRICE FROM "
                  "P_PRICE(L.PRODUCT_ID, CURRENT_DATE)) AS PRICE FROM ORDER_LINE L JOIN PRODUCT P "
                  "ON P.ID = L.PRODUCT_ID"
                : "CREATE VIEW V_LINE AS SELECT L.ORDER_ID, L.QTY, P.TITLE, (SELECT PRICE FROM "
                  "P_PRICE(L.PRODUCT_ID)) AS PRICE FROM ORDER_LINE L JOIN PRODUCT P ON P.ID = "
                  "L.PRODUCT_ID",
        changed ? "CREATE VIEW V_ORDER AS SELECT O.ID, C.NAME, O.TOTAL, A.TOWN FROM ORDERS O JOIN "
                  "CUSTOMER C ON C.ID = O.CUSTOMER_ID LEFT JOIN ADDRESS A ON A.CUSTOMER_ID = C.ID"
                : "CREATE VIEW V_ORDER AS SELECT O.ID, C.NAME, O.TOTAL, C.CITY AS TOWN FROM ORDERS "
                  "O JOIN CUSTOMER C ON C.ID = O.CUSTOMER_ID",
        "CREATE VIEW V_BIG_ORDER AS SELECT ID, NAME, TOWN FROM V_ORDER WHERE TOTAL > 100",
        "CREATE TRIGGER TR_ORDER_ID FOR ORDERS BEFORE INSERT AS\nBEGIN\n  IF (NEW.ID IS NULL) "
        "THEN NEW.ID = NEXT VALUE FOR SEQ_ORDER;\nEND",
        "CREATE TRIGGER TR_LINE_STOCK FOR ORDER_LINE BEFORE INSERT AS\nDECLARE LEFT_OVER "
        "INTEGER;\nBEGIN\n  SELECT STOCK FROM PRODUCT WHERE ID = NEW.PRODUCT_ID INTO :LEFT_OVER;\n"
        "  IF (LEFT_OVER < NEW.QTY) THEN EXCEPTION E_NO_STOCK;\nEND",
        "CREATE PACKAGE PK_ORDER AS\nBEGIN\n  FUNCTION LINES (ORDER_ID INTEGER) RETURNS INTEGER;\n"
        "  FUNCTION BIGGEST RETURNS D_NAME;\nEND",
        changed ? "CREATE PACKAGE BODY PK_ORDER AS\nBEGIN\n  FUNCTION LINES (ORDER_ID INTEGER) "
                  "RETURNS INTEGER AS\n  BEGIN\n    RETURN (SELECT COUNT(*) FROM V_LINE WHERE "
                  "ORDER_ID = :ORDER_ID);\n  END\n  FUNCTION BIGGEST RETURNS D_NAME AS\n  BEGIN\n"
                  "    RETURN (SELECT FIRST 1 NAME FROM V_BIG_ORDER ORDER BY TOWN);\n  END\nEND"
                : "CREATE PACKAGE BODY PK_ORDER AS\nBEGIN\n  FUNCTION LINES (ORDER_ID INTEGER) "
                  "RETURNS INTEGER AS\n  BEGIN\n    RETURN (SELECT COUNT(*) FROM ORDER_LINE WHERE "
                  "ORDER_ID = :ORDER_ID);\n  END\n  FUNCTION BIGGEST RETURNS D_NAME AS\n  BEGIN\n"
                  "    RETURN (SELECT FIRST 1 NAME FROM V_BIG_ORDER ORDER BY TOWN);\n  END\nEND",
        "INSERT INTO CUSTOMER (ID, NAME) VALUES (1, 'Kovács Anna')",
        "INSERT INTO CUSTOMER (ID, NAME) VALUES (2, 'Szabó Béla')",
        "INSERT INTO PRODUCT (ID, TITLE, PRICE, STOCK) VALUES (1, 'csavar', 12.50, 100)",
        "INSERT INTO PRODUCT (ID, TITLE, PRICE, STOCK) VALUES (2, 'anya', 3.25, 40)",
        "INSERT INTO ORDERS (ID, CUSTOMER_ID, ORDERED) VALUES (1, 1, DATE '2024-03-01')",
        "INSERT INTO ORDERS (ID, CUSTOMER_ID, ORDERED) VALUES (2, 2, DATE '2024-03-02')",
        "INSERT INTO ORDER_LINE VALUES (1, 1, 10, 12.50)",
        "INSERT INTO ORDER_LINE VALUES (1, 2, 4, 3.25)",
        "INSERT INTO ORDER_LINE VALUES (2, 2, 1, 3.25)",
    };
    // ADDRESS goes in at index 7, right before PRODUCT and after CUSTOMER (5) and its index (6).
    // It references CUSTOMER, and V_ORDER further down joins it, so it must sit between the two.
    if (changed) {
        // The customers' addresses split off into a table of their own.
        s.insert(s.begin() + 7,
                 "CREATE TABLE ADDRESS (CUSTOMER_ID INTEGER NOT NULL PRIMARY KEY REFERENCES "
                 "CUSTOMER (ID) ON DELETE CASCADE, STREET VARCHAR(40), TOWN VARCHAR(20))");
        // This is appended after all the inserts, so customer 1, which ADDRESS references, exists.
        // It holds the street and town that LEFT keeps in CUSTOMER.
        s.push_back("INSERT INTO ADDRESS VALUES (1, 'Fő utca 1', 'Pécs')");
        // RIGHT's customer 1 gets, under the renamed column, the phone that LEFT keeps in PHONE.
        s.push_back("UPDATE CUSTOMER SET PHONE_NO = '+36 1 234' WHERE ID = 1");
    } else {
        // LEFT keeps the address and phone of customer 1 in CUSTOMER itself. kOrderRows does not
        // read these columns, so the rows check does not depend on where a script moves them.
        s.push_back("UPDATE CUSTOMER SET CITY = 'Pécs', STREET = 'Fő utca 1', PHONE = '+36 1 234' "
                    "WHERE ID = 1");
    }
    // ADDRESS is granted only on the changed side, the only side that has it.
    return Readable(s, changed ? std::vector<std::string>{"CUSTOMER", "ADDRESS", "PRODUCT",
                                                          "ORDERS", "ORDER_LINE"}
                               : std::vector<std::string>{"CUSTOMER", "PRODUCT", "ORDERS",
                                                          "ORDER_LINE"});
}

// This reads only columns that both OrderEntry variants have, so one text serves before and after
// in both directions. It reads customer ID and NAME but not the address or phone columns, and
// PRODUCT without ACTIVE. It reads ORDERS with its computed TOTAL, which sums QTY * PRICE over
// ORDER_LINE: order 1 gives 10 * 12.50 + 4 * 3.25 = 138.00.
const char* const kOrderRows =
    "SELECT ID, NAME FROM CUSTOMER ORDER BY ID;\n"
    "SELECT ID, TITLE, PRICE, STOCK FROM PRODUCT ORDER BY ID;\n"
    "SELECT ORDER_ID, PRODUCT_ID, QTY, PRICE FROM ORDER_LINE ORDER BY ORDER_ID, PRODUCT_ID;\n"
    "SELECT ID, CUSTOMER_ID, ORDERED, TOTAL FROM ORDERS ORDER BY ID";

// An inventory schema: a domain in a unique key and a package's parameter, a domain under an
// index, a computed column over another table, a view over a view with a trigger on the lower
// one, a procedure with grants, rows.
std::vector<std::string> Inventory(bool changed) {
    // The changed side narrows D_CODE from 12 to 8 under WAREHOUSE's unique CODE and PK_INV's
    // parameter; the codes inserted are 5 characters, so they fit either width. It moves D_QTY
    // from INTEGER to BIGINT under IX_STOCK_QTY and adds a NOT NULL ACTIVE with a default. It
    // replaces STOCK's supplier columns with a SUPPLIER_NAME that references SUPPLIER. It gives
    // V_STOCK a column under V_LOW and TR_V_STOCK, and P_MOVE a BIGINT and an optional NOTE.
    std::vector<std::string> s = {
        changed ? "CREATE DOMAIN D_CODE VARCHAR(8) CHARACTER SET UTF8"
                : "CREATE DOMAIN D_CODE VARCHAR(12) CHARACTER SET UTF8",
        changed ? "CREATE DOMAIN D_QTY BIGINT DEFAULT 0 NOT NULL"
                : "CREATE DOMAIN D_QTY INTEGER DEFAULT 0 NOT NULL",
        "CREATE EXCEPTION E_LOW 'low stock'",
        changed ? "CREATE TABLE WAREHOUSE (ID INTEGER NOT NULL PRIMARY KEY, CODE D_CODE NOT NULL "
                  "UNIQUE, NAME VARCHAR(30), ACTIVE BOOLEAN DEFAULT TRUE NOT NULL)"
                : "CREATE TABLE WAREHOUSE (ID INTEGER NOT NULL PRIMARY KEY, CODE D_CODE NOT NULL "
                  "UNIQUE, NAME VARCHAR(30))",
        changed ? "CREATE TABLE STOCK (WAREHOUSE_ID INTEGER NOT NULL REFERENCES WAREHOUSE (ID), "
                  "ITEM VARCHAR(20) NOT NULL, QTY D_QTY, SUPPLIER_NAME VARCHAR(30) REFERENCES "
                  "SUPPLIER (NAME), PRIMARY KEY (WAREHOUSE_ID, ITEM))"
                : "CREATE TABLE STOCK (WAREHOUSE_ID INTEGER NOT NULL REFERENCES WAREHOUSE (ID), "
                  "ITEM VARCHAR(20) NOT NULL, QTY D_QTY, SUPPLIER VARCHAR(30), SUPPLIER_PHONE "
                  "VARCHAR(20), PRIMARY KEY (WAREHOUSE_ID, ITEM))",
        "CREATE INDEX IX_STOCK_QTY ON STOCK (QTY)",
        changed ? "CREATE VIEW V_STOCK AS SELECT W.CODE, S.ITEM, S.QTY, S.WAREHOUSE_ID FROM STOCK "
                  "S JOIN WAREHOUSE W ON W.ID = S.WAREHOUSE_ID"
                : "CREATE VIEW V_STOCK AS SELECT W.CODE, S.ITEM, S.QTY FROM STOCK S JOIN "
                  "WAREHOUSE W ON W.ID = S.WAREHOUSE_ID",
        "CREATE VIEW V_LOW AS SELECT CODE, ITEM FROM V_STOCK WHERE QTY < 5",
        "CREATE TRIGGER TR_V_STOCK FOR V_STOCK BEFORE UPDATE AS BEGIN UPDATE STOCK SET QTY = "
        "NEW.QTY WHERE ITEM = OLD.ITEM; END",
        "COMMENT ON TRIGGER TR_V_STOCK IS 'updates the stock'",
        changed ? "CREATE PROCEDURE P_MOVE (WAREHOUSE_ID INTEGER, ITEM VARCHAR(20), QTY BIGINT, "
                  "NOTE VARCHAR(20) = NULL) AS BEGIN UPDATE STOCK SET QTY = QTY - :QTY WHERE "
                  "WAREHOUSE_ID = :WAREHOUSE_ID AND ITEM = :ITEM; IF (ROW_COUNT = 0) THEN "
                  "EXCEPTION E_LOW; END"
                : "CREATE PROCEDURE P_MOVE (WAREHOUSE_ID INTEGER, ITEM VARCHAR(20), QTY INTEGER) "
                  "AS BEGIN UPDATE STOCK SET QTY = QTY - :QTY WHERE WAREHOUSE_ID = "
                  ":WAREHOUSE_ID AND ITEM = :ITEM; IF (ROW_COUNT = 0) THEN EXCEPTION E_LOW; END",
        "CREATE PACKAGE PK_INV AS BEGIN FUNCTION TOTAL (CODE D_CODE) RETURNS BIGINT; END",
        "CREATE PACKAGE BODY PK_INV AS BEGIN FUNCTION TOTAL (CODE D_CODE) RETURNS BIGINT AS "
        "BEGIN RETURN (SELECT SUM(QTY) FROM V_STOCK WHERE CODE = :CODE); END END",
        "ALTER TABLE WAREHOUSE ADD ITEMS COMPUTED BY ((SELECT COUNT(*) FROM STOCK S WHERE "
        "S.WAREHOUSE_ID = WAREHOUSE.ID))",
        "GRANT UPDATE ON STOCK TO PROCEDURE P_MOVE",
        "GRANT EXECUTE ON PROCEDURE P_MOVE TO PUBLIC",
        "COMMENT ON VIEW V_LOW IS 'items to reorder'",
        "INSERT INTO WAREHOUSE (ID, CODE, NAME) VALUES (1, 'BP-01', 'Budapest')",
        "INSERT INTO WAREHOUSE (ID, CODE, NAME) VALUES (2, 'PC-02', 'Pecs')",
        "INSERT INTO STOCK (WAREHOUSE_ID, ITEM, QTY) VALUES (1, 'bolt', 10)",
        "INSERT INTO STOCK (WAREHOUSE_ID, ITEM, QTY) VALUES (1, 'nut', 3)",
        "INSERT INTO STOCK (WAREHOUSE_ID, ITEM, QTY) VALUES (2, 'bolt', 7)",
    };
    // SUPPLIER goes in at index 4, right before STOCK, which references it; indexes 0 to 3 hold
    // the two domains, the exception and WAREHOUSE.
    if (changed) {
        // The suppliers split off into a table of their own.
        s.insert(s.begin() + 4, "CREATE TABLE SUPPLIER (NAME VARCHAR(30) NOT NULL PRIMARY KEY, "
                                "PHONE VARCHAR(20))");
    } else {
        // LEFT fills the supplier columns of both 'bolt' rows. RIGHT has no SUPPLIER rows at all,
        // and kInventoryRows leaves these columns out.
        s.push_back("UPDATE STOCK SET SUPPLIER = 'Acme', SUPPLIER_PHONE = '+36 1' WHERE ITEM = "
                    "'bolt'");
    }
    // SUPPLIER is granted only on the side that has it.
    return Readable(s, changed ? std::vector<std::string>{"WAREHOUSE", "SUPPLIER", "STOCK"}
                               : std::vector<std::string>{"WAREHOUSE", "STOCK"});
}

// WAREHOUSE's computed ITEMS counts STOCK rows per warehouse, so it also shows a lost stock row: 2
// for warehouse 1 and 1 for warehouse 2. STOCK is read without the supplier columns, which only
// LEFT has.
const char* const kInventoryRows =
    "SELECT ID, CODE, NAME, ITEMS FROM WAREHOUSE ORDER BY ID;\n"
    "SELECT WAREHOUSE_ID, ITEM, QTY FROM STOCK ORDER BY WAREHOUSE_ID, ITEM";

// A staff schema: domains under many columns and an index, a sequence, exceptions, a role, a
// primary key another table's foreign key references, a self-reference, computed columns over a
// function and over another table, an expression and a descending index, a temporary table,
// views over views (one WITH CHECK OPTION, one with a trigger), procedures with TYPE OF and TYPE
// OF COLUMN parameters, a view over a selectable one, a package with a private routine, grants
// to a role, procedures, a trigger, a view and a package, comments, rows in every table. Changed:
// the name domain widened, the primary key moved to the code, a column renamed, the phones split
// off into a table, a foreign key added over valid rows, a NOT NULL column with a default over
// NULLs, an exception dropped that a trigger raised, a function's, a procedure's and a package
// header's parameters changed while views, triggers and computed columns use them, the view
// under two others replaced.
std::vector<std::string> Staff(bool changed) {
    // The statements are ordered so that each object follows what it reads. Domains, the sequence,
    // the exception and the role come first. Then come the tables and their indexes, the function
    // and the computed columns, views, procedures and the package, and the rows. Triggers, grants
    // and comments come last. TR_EMP_BI is therefore created after the inserts, which give their
    // IDs outright. The same order on both sides lets the changed variants differ only in their
    // text and in the few statements added below.
    std::vector<std::string> s = {
        changed ? "CREATE DOMAIN D_NAME VARCHAR(50) CHARACTER SET UTF8"
                : "CREATE DOMAIN D_NAME VARCHAR(30) CHARACTER SET UTF8",
        "CREATE DOMAIN D_MONEY NUMERIC(12,2) DEFAULT 0 NOT NULL CHECK (VALUE >= 0)",
        "CREATE SEQUENCE SEQ_EMP START WITH 100",
        "CREATE EXCEPTION E_SALARY 'salary out of range'",
        "CREATE ROLE R_HR",
        changed ? "CREATE TABLE DEPARTMENT (ID INTEGER NOT NULL, CODE CHAR(4) NOT NULL, NAME "
                  "D_NAME NOT NULL, CONSTRAINT PK_DEPARTMENT PRIMARY KEY (CODE), CONSTRAINT "
                  "UQ_DEPARTMENT_ID UNIQUE (ID))"
                : "CREATE TABLE DEPARTMENT (ID INTEGER NOT NULL, CODE CHAR(4) NOT NULL, NAME "
                  "D_NAME NOT NULL, CONSTRAINT PK_DEPARTMENT PRIMARY KEY (ID), CONSTRAINT "
                  "UQ_DEPARTMENT_CODE UNIQUE (CODE))",
        changed ? "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, FIRST_NAME D_NAME, "
                  "LAST_NAME D_NAME NOT NULL, EMAIL VARCHAR(60), DEPT_ID INTEGER CONSTRAINT "
                  "FK_EMP_DEPT REFERENCES DEPARTMENT (ID) ON UPDATE CASCADE ON DELETE SET NULL, "
                  "SALARY D_MONEY, HIRED DATE DEFAULT CURRENT_DATE NOT NULL, GRADE SMALLINT "
                  "DEFAULT 1 NOT NULL, MANAGER_ID INTEGER REFERENCES EMPLOYEE (ID) ON DELETE SET "
                  "NULL)"
                : "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, FIRST_NAME D_NAME, "
                  "LAST_NAME D_NAME NOT NULL, MAIL VARCHAR(60), PHONE VARCHAR(20), DEPT_ID "
                  "INTEGER, SALARY D_MONEY, HIRED DATE DEFAULT CURRENT_DATE NOT NULL, GRADE "
                  "SMALLINT, MANAGER_ID INTEGER REFERENCES EMPLOYEE (ID) ON DELETE SET NULL)",
        "CREATE INDEX IX_EMP_NAME ON EMPLOYEE (LAST_NAME, FIRST_NAME)",
        "CREATE DESCENDING INDEX IX_EMP_SALARY ON EMPLOYEE (SALARY)",
        changed ? "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(EMAIL))"
                : "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(MAIL))",
        "CREATE TABLE SALARY_HISTORY (EMP_ID INTEGER NOT NULL REFERENCES EMPLOYEE (ID) ON DELETE "
        "CASCADE, CHANGED TIMESTAMP NOT NULL, OLD_SALARY D_MONEY, NEW_SALARY D_MONEY, PRIMARY KEY "
        "(EMP_ID, CHANGED))",
        "CREATE GLOBAL TEMPORARY TABLE TMP_RAISE (EMP_ID INTEGER NOT NULL, PCT NUMERIC(5,2)) ON "
        "COMMIT DELETE ROWS",
        changed ? "CREATE FUNCTION F_ANNUAL (MONTHLY TYPE OF D_MONEY, MONTHS SMALLINT = 12) "
                  "RETURNS NUMERIC(15,2) AS BEGIN RETURN MONTHLY * MONTHS; END"
                : "CREATE FUNCTION F_ANNUAL (MONTHLY TYPE OF D_MONEY) RETURNS NUMERIC(15,2) AS "
                  "BEGIN RETURN MONTHLY * 12; END",
        changed ? "ALTER TABLE EMPLOYEE ADD ANNUAL COMPUTED BY (F_ANNUAL(SALARY, 13))"
                : "ALTER TABLE EMPLOYEE ADD ANNUAL COMPUTED BY (F_ANNUAL(SALARY))",
        "ALTER TABLE DEPARTMENT ADD HEADCOUNT COMPUTED BY ((SELECT COUNT(*) FROM EMPLOYEE E WHERE "
        "E.DEPT_ID = DEPARTMENT.ID))",
        changed ? "CREATE VIEW V_EMPLOYEE AS SELECT ID, LAST_NAME, FIRST_NAME, EMAIL, DEPT_ID, "
                  "SALARY FROM EMPLOYEE WHERE GRADE > 0"
                : "CREATE VIEW V_EMPLOYEE AS SELECT ID, LAST_NAME, FIRST_NAME, DEPT_ID, SALARY "
                  "FROM EMPLOYEE",
        "CREATE VIEW V_WELL_PAID AS SELECT ID, LAST_NAME, SALARY FROM V_EMPLOYEE WHERE SALARY > "
        "1000 WITH CHECK OPTION",
        "CREATE VIEW V_DEPT_STAFF AS SELECT D.CODE, D.NAME, V.LAST_NAME, V.SALARY FROM DEPARTMENT "
        "D JOIN V_EMPLOYEE V ON V.DEPT_ID = D.ID",
        changed ? "CREATE PROCEDURE P_STAFF (DEPT TYPE OF COLUMN DEPARTMENT.CODE, MIN_SALARY TYPE "
                  "OF D_MONEY = 0) RETURNS (ID INTEGER, NAME TYPE OF D_NAME, SALARY TYPE OF "
                  "COLUMN EMPLOYEE.SALARY, EMAIL TYPE OF COLUMN EMPLOYEE.EMAIL) AS BEGIN FOR "
                  "SELECT E.ID, E.LAST_NAME, E.SALARY, E.EMAIL FROM EMPLOYEE E JOIN DEPARTMENT D "
                  "ON D.ID = E.DEPT_ID WHERE D.CODE = :DEPT AND E.SALARY >= :MIN_SALARY INTO "
                  ":ID, :NAME, :SALARY, :EMAIL DO SUSPEND; END"
                : "CREATE PROCEDURE P_STAFF (DEPT TYPE OF COLUMN DEPARTMENT.CODE) RETURNS (ID "
                  "INTEGER, NAME TYPE OF D_NAME, SALARY TYPE OF COLUMN EMPLOYEE.SALARY) AS BEGIN "
                  "FOR SELECT E.ID, E.LAST_NAME, E.SALARY FROM EMPLOYEE E JOIN DEPARTMENT D ON "
                  "D.ID = E.DEPT_ID WHERE D.CODE = :DEPT INTO :ID, :NAME, :SALARY DO SUSPEND; END",
        changed ? "CREATE VIEW V_IT_STAFF AS SELECT ID, NAME, EMAIL FROM P_STAFF('IT', 0)"
                : "CREATE VIEW V_IT_STAFF AS SELECT ID, NAME FROM P_STAFF('IT')",
        "CREATE PROCEDURE P_RAISE (EMP_ID TYPE OF COLUMN EMPLOYEE.ID, PCT NUMERIC(5,2)) AS "
        "DECLARE S TYPE OF D_MONEY; BEGIN SELECT SALARY FROM EMPLOYEE WHERE ID = :EMP_ID INTO "
        ":S; IF (S IS NULL OR PCT > 50) THEN EXCEPTION E_SALARY; UPDATE EMPLOYEE SET SALARY = "
        "SALARY * (1 + :PCT / 100) WHERE ID = :EMP_ID; END",
        changed ? "CREATE PACKAGE PK_HR AS BEGIN FUNCTION MONTHLY_COST (DEPT TYPE OF COLUMN "
                  "DEPARTMENT.CODE) RETURNS NUMERIC(15,2); PROCEDURE HIRE (LAST_NAME TYPE OF "
                  "D_NAME, DEPT_ID INTEGER, SALARY TYPE OF D_MONEY, EMAIL VARCHAR(60) = NULL) "
                  "RETURNS (ID INTEGER); END"
                : "CREATE PACKAGE PK_HR AS BEGIN FUNCTION MONTHLY_COST (DEPT TYPE OF COLUMN "
                  "DEPARTMENT.CODE) RETURNS NUMERIC(15,2); PROCEDURE HIRE (LAST_NAME TYPE OF "
                  "D_NAME, DEPT_ID INTEGER, SALARY TYPE OF D_MONEY) RETURNS (ID INTEGER); END",
        changed ? "CREATE PACKAGE BODY PK_HR AS BEGIN FUNCTION ROUNDED (X NUMERIC(15,2)) RETURNS "
                  "NUMERIC(15,2) AS BEGIN RETURN ROUND(X, 0); END FUNCTION MONTHLY_COST (DEPT "
                  "TYPE OF COLUMN DEPARTMENT.CODE) RETURNS NUMERIC(15,2) AS BEGIN RETURN "
                  "ROUNDED((SELECT SUM(SALARY) FROM P_STAFF(:DEPT, 0))); END PROCEDURE HIRE "
                  "(LAST_NAME TYPE OF D_NAME, DEPT_ID INTEGER, SALARY TYPE OF D_MONEY, EMAIL "
                  "VARCHAR(60)) RETURNS (ID INTEGER) AS BEGIN INSERT INTO EMPLOYEE (LAST_NAME, "
                  "DEPT_ID, SALARY, EMAIL) VALUES (:LAST_NAME, :DEPT_ID, :SALARY, :EMAIL) "
                  "RETURNING ID INTO :ID; END END"
                : "CREATE PACKAGE BODY PK_HR AS BEGIN FUNCTION ROUNDED (X NUMERIC(15,2)) RETURNS "
                  "NUMERIC(15,2) AS BEGIN RETURN ROUND(X, 0); END FUNCTION MONTHLY_COST (DEPT "
                  "TYPE OF COLUMN DEPARTMENT.CODE) RETURNS NUMERIC(15,2) AS BEGIN RETURN "
                  "ROUNDED((SELECT SUM(SALARY) FROM P_STAFF(:DEPT))); END PROCEDURE HIRE "
                  "(LAST_NAME TYPE OF D_NAME, DEPT_ID INTEGER, SALARY TYPE OF D_MONEY) RETURNS (ID "
                  "INTEGER) AS BEGIN INSERT INTO EMPLOYEE (LAST_NAME, DEPT_ID, SALARY) VALUES "
                  "(:LAST_NAME, :DEPT_ID, :SALARY) RETURNING ID INTO :ID; END END",
        "CREATE VIEW V_DEPT_COST AS SELECT CODE, PK_HR.MONTHLY_COST(CODE) AS COST FROM DEPARTMENT",
        "INSERT INTO DEPARTMENT (ID, CODE, NAME) VALUES (1, 'IT', 'Informatika')",
        "INSERT INTO DEPARTMENT (ID, CODE, NAME) VALUES (2, 'HR', 'Humánerőforrás')",
        "INSERT INTO DEPARTMENT (ID, CODE, NAME) VALUES (3, 'FIN', 'Pénzügy')",
        "INSERT INTO EMPLOYEE (ID, FIRST_NAME, LAST_NAME, DEPT_ID, SALARY, HIRED, GRADE) VALUES "
        "(1, 'Anna', 'Kovács', 1, 2400, DATE '2015-02-01', 3)",
        "INSERT INTO EMPLOYEE (ID, FIRST_NAME, LAST_NAME, DEPT_ID, SALARY, HIRED, GRADE, "
        "MANAGER_ID) VALUES (2, 'Béla', 'Szabó', 1, 1650.50, DATE '2019-09-16', 2, 1)",
        "INSERT INTO EMPLOYEE (ID, FIRST_NAME, LAST_NAME, DEPT_ID, SALARY, HIRED, GRADE, "
        "MANAGER_ID) VALUES (3, 'Csilla', 'Tóth', 2, 900, DATE '2022-01-10', 1, 1)",
        "INSERT INTO EMPLOYEE (ID, FIRST_NAME, LAST_NAME, DEPT_ID, SALARY, HIRED, GRADE) VALUES "
        "(4, NULL, 'Nagy', NULL, 1200, DATE '2023-05-02', 1)",
        "INSERT INTO SALARY_HISTORY VALUES (1, TIMESTAMP '2020-01-01 00:00:00', 2000, 2400)",
        "INSERT INTO SALARY_HISTORY VALUES (2, TIMESTAMP '2021-01-01 00:00:00', 1500, 1650.50)",
        "CREATE TRIGGER TR_EMP_BI FOR EMPLOYEE BEFORE INSERT AS BEGIN IF (NEW.ID IS NULL) THEN "
        "NEW.ID = NEXT VALUE FOR SEQ_EMP; END",
        "CREATE TRIGGER TR_EMP_SALARY FOR EMPLOYEE AFTER UPDATE AS BEGIN IF (NEW.SALARY <> "
        "OLD.SALARY) THEN INSERT INTO SALARY_HISTORY VALUES (NEW.ID, CURRENT_TIMESTAMP, "
        "OLD.SALARY, NEW.SALARY); END",
        changed ? "CREATE TRIGGER TR_EMP_GRADE FOR EMPLOYEE BEFORE UPDATE AS BEGIN IF (NEW.GRADE "
                  "> 10) THEN EXCEPTION E_SALARY 'grade ' || NEW.GRADE || ' is too high'; END"
                : "CREATE TRIGGER TR_EMP_GRADE FOR EMPLOYEE BEFORE UPDATE AS BEGIN IF (NEW.GRADE "
                  "> 10) THEN EXCEPTION E_OLD_RULE; END",
        "CREATE TRIGGER TR_DEPT_STAFF FOR V_DEPT_STAFF BEFORE UPDATE AS BEGIN UPDATE EMPLOYEE SET "
        "SALARY = NEW.SALARY WHERE LAST_NAME = OLD.LAST_NAME; END",
        changed ? "CREATE PROCEDURE P_HIRE_IT (LAST_NAME TYPE OF D_NAME, EMAIL VARCHAR(60)) "
                  "RETURNS (ID INTEGER) AS BEGIN EXECUTE PROCEDURE PK_HR.HIRE(:LAST_NAME, 1, 1000, "
                  ":EMAIL) RETURNING_VALUES :ID; SUSPEND; END"
                : "CREATE PROCEDURE P_HIRE_IT (LAST_NAME TYPE OF D_NAME) RETURNS (ID INTEGER) AS "
                  "BEGIN EXECUTE PROCEDURE PK_HR.HIRE(:LAST_NAME, 1, 1000) RETURNING_VALUES :ID; "
                  "SUSPEND; END",
        // On the whole table: a column's grant next to a package's on one table makes this
        // engine fail its consistency check ("bad ACL").
        "GRANT UPDATE ON EMPLOYEE TO R_HR",
        "GRANT SELECT ON V_EMPLOYEE TO R_HR",
        "GRANT SELECT ON V_DEPT_COST TO R_HR",
        "GRANT EXECUTE ON PROCEDURE P_RAISE TO R_HR",
        "GRANT UPDATE ON EMPLOYEE TO PROCEDURE P_RAISE",
        "GRANT INSERT ON SALARY_HISTORY TO TRIGGER TR_EMP_SALARY",
        "GRANT EXECUTE ON PACKAGE PK_HR TO PROCEDURE P_HIRE_IT",
        "GRANT INSERT ON EMPLOYEE TO PACKAGE PK_HR",
        "GRANT SELECT ON EMPLOYEE TO VIEW V_EMPLOYEE",
        "GRANT USAGE ON EXCEPTION E_SALARY TO PROCEDURE P_RAISE",
        "COMMENT ON TABLE EMPLOYEE IS 'dolgozók'",
        changed ? "COMMENT ON COLUMN EMPLOYEE.EMAIL IS 'munkahelyi cím'"
                : "COMMENT ON COLUMN EMPLOYEE.MAIL IS 'munkahelyi cím'",
        "COMMENT ON DOMAIN D_MONEY IS 'forint'",
        "COMMENT ON PROCEDURE PARAMETER P_RAISE.PCT IS 'százalék'",
        "COMMENT ON PACKAGE PK_HR IS 'személyügy'",
        "COMMENT ON SEQUENCE SEQ_EMP IS 'dolgozók sorszáma'",
        "COMMENT ON INDEX IX_EMP_SALARY IS 'fizetés szerint'",
    };
    // EMP_PHONE goes in at index 9. That is after EMPLOYEE (6) and its two plain indexes (7 and
    // 8), and before the expression index IX_EMP_MAIL. It only needs EMPLOYEE to exist.
    if (changed) {
        s.insert(s.begin() + 9,
                 "CREATE TABLE EMP_PHONE (EMP_ID INTEGER NOT NULL REFERENCES EMPLOYEE (ID) ON "
                 "DELETE CASCADE, KIND CHAR(1) DEFAULT 'W' NOT NULL, PHONE VARCHAR(20) NOT NULL, "
                 "PRIMARY KEY (EMP_ID, KIND))");
        // Employee 1 gets one phone per kind under the (EMP_ID, KIND) key: 'W', the column's
        // default, here.
        s.push_back("INSERT INTO EMP_PHONE VALUES (1, 'W', '+36 1 555 0101')");
        // 'M' is a second kind, so both rows fit the key and the split-off table holds more than
        // one row per employee.
        s.push_back("INSERT INTO EMP_PHONE VALUES (1, 'M', '+36 30 555 0101')");
        // This runs after TR_EMP_SALARY and TR_EMP_GRADE exist. It leaves SALARY as it was, so the
        // trigger writes no SALARY_HISTORY row, and GRADE stays under 10. The history that
        // kStaffRows reads stays the two inserted rows.
        s.push_back("UPDATE EMPLOYEE SET EMAIL = 'kovacs.anna@ceg.hu' WHERE ID = 1");
    } else {
        // E_OLD_RULE goes in at index 4, before R_HR, so it exists before TR_EMP_GRADE raises it
        // on this side. Only LEFT has it; it is the exception dropped while a trigger raises it.
        s.insert(s.begin() + 4, "CREATE EXCEPTION E_OLD_RULE 'old rule'");
        // Like the changed side's update, this runs after the triggers but changes neither SALARY
        // nor GRADE, so no history row is added. The mail and phone go into the columns that the
        // changed side renames or splits off.
        s.push_back("UPDATE EMPLOYEE SET MAIL = 'kovacs.anna@ceg.hu', PHONE = '+36 1 555 0101' "
                    "WHERE ID = 1");
        // Employee 4 was inserted with GRADE 1 and now holds NULL under LEFT's nullable GRADE.
        // RIGHT's GRADE is DEFAULT 1 NOT NULL, and kStaffRows reads COALESCE(GRADE, 1). A NULL
        // replaced by RIGHT's default therefore reads 1 both before and after.
        s.push_back("UPDATE EMPLOYEE SET GRADE = NULL WHERE ID = 4");
    }
    // EMP_PHONE is granted only on the changed side, where it exists.
    return Readable(s, changed ? std::vector<std::string>{"DEPARTMENT", "EMPLOYEE", "EMP_PHONE",
                                                          "SALARY_HISTORY"}
                               : std::vector<std::string>{"DEPARTMENT", "EMPLOYEE",
                                                          "SALARY_HISTORY"});
}

// DEPARTMENT's HEADCOUNT counts employees per department: 2 for IT, 1 for HR, 0 for FIN, since
// employee 4 has no department. A lost employee or a broken DEPT_ID shows here. EMPLOYEE is read
// without the mail and phone columns, which differ by side. GRADE goes through COALESCE because of
// employee 4's NULL.
const char* const kStaffRows =
    "SELECT ID, CODE, NAME, HEADCOUNT FROM DEPARTMENT ORDER BY ID;\n"
    "SELECT ID, FIRST_NAME, LAST_NAME, DEPT_ID, SALARY, HIRED, COALESCE(GRADE, 1), MANAGER_ID "
    "FROM EMPLOYEE ORDER BY ID;\n"
    "SELECT EMP_ID, CHANGED, OLD_SALARY, NEW_SALARY FROM SALARY_HISTORY ORDER BY EMP_ID, CHANGED";

// A booking schema: hotels, rooms under a two-column key, guests with an identity key,
// bookings, invoices, payments, an empty log, a temporary table, an exception, a selectable
// procedure a view and a computed column select from, a package a computed column calls, views
// over views, triggers on a table and on a view, grants, comments, rows. Changed: the code
// domain widened under primary and foreign keys, a name's collation changed under a unique
// index, a column moved onto a NOT NULL domain with a default over NULLs, a foreign key added
// over valid rows, the invoices merged into the bookings, an identity column added to the empty
// log, the exception a trigger raises replaced, the procedure's and the package header's
// parameters changed, a check added, a descending index made ascending.
std::vector<std::string> Booking(bool changed) {
    // The codes 'BP' and 'PECS-01' are at most 7 characters, so they fit D_CODE at 8 and at 12.
    // TR_BOOKING_TAKEN, the grants and the comments follow the rows, so the inserts run without
    // that trigger. The TR_STAY_DELETE text is joined at run time from a literal and a
    // std::string. On the changed side it passes 'desk' as the second argument that CANCEL gains
    // there.
    std::vector<std::string> s = {
        changed ? "CREATE DOMAIN D_CODE VARCHAR(12) CHARACTER SET UTF8"
                : "CREATE DOMAIN D_CODE VARCHAR(8) CHARACTER SET UTF8",
        "CREATE DOMAIN D_COUNTRY CHAR(2) DEFAULT 'HU' NOT NULL",
        changed ? "CREATE EXCEPTION E_TAKEN 'room taken'"
                : "CREATE EXCEPTION E_FULL 'room is full'",
        "CREATE ROLE R_DESK",
        changed ? "CREATE TABLE HOTEL (CODE D_CODE NOT NULL PRIMARY KEY, NAME VARCHAR(40) "
                  "CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI)"
                : "CREATE TABLE HOTEL (CODE D_CODE NOT NULL PRIMARY KEY, NAME VARCHAR(40) "
                  "CHARACTER SET UTF8 NOT NULL COLLATE UNICODE)",
        "CREATE UNIQUE INDEX UX_HOTEL_NAME ON HOTEL (NAME)",
        "CREATE TABLE ROOM (HOTEL_CODE D_CODE NOT NULL REFERENCES HOTEL (CODE) ON UPDATE CASCADE, "
        "ROOM_NO SMALLINT NOT NULL, BEDS SMALLINT NOT NULL, PRICE NUMERIC(9,2), PRIMARY KEY "
        "(HOTEL_CODE, ROOM_NO))",
        changed ? "CREATE TABLE GUEST (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                  "NAME VARCHAR(40) CHARACTER SET UTF8 NOT NULL, COUNTRY D_COUNTRY)"
                : "CREATE TABLE GUEST (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                  "NAME VARCHAR(40) CHARACTER SET UTF8 NOT NULL, COUNTRY CHAR(2))",
        changed ? "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, HOTEL_CODE D_CODE NOT "
                  "NULL, ROOM_NO SMALLINT NOT NULL, GUEST_ID INTEGER CONSTRAINT FK_BOOKING_GUEST "
                  "REFERENCES GUEST (ID) ON DELETE SET NULL, ARRIVAL DATE NOT NULL, NIGHTS "
                  "SMALLINT NOT NULL, INVOICE_TOTAL NUMERIC(9,2), INVOICED DATE, CONSTRAINT "
                  "FK_BOOKING_ROOM FOREIGN KEY (HOTEL_CODE, ROOM_NO) REFERENCES ROOM (HOTEL_CODE, "
                  "ROOM_NO), CONSTRAINT CK_BOOKING_NIGHTS CHECK (NIGHTS BETWEEN 1 AND 60))"
                : "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, HOTEL_CODE D_CODE NOT "
                  "NULL, ROOM_NO SMALLINT NOT NULL, GUEST_ID INTEGER, ARRIVAL DATE NOT NULL, "
                  "NIGHTS SMALLINT NOT NULL, CONSTRAINT FK_BOOKING_ROOM FOREIGN KEY (HOTEL_CODE, "
                  "ROOM_NO) REFERENCES ROOM (HOTEL_CODE, ROOM_NO))",
        changed ? "CREATE INDEX IX_BOOKING_ARRIVAL ON BOOKING (ARRIVAL)"
                : "CREATE DESCENDING INDEX IX_BOOKING_ARRIVAL ON BOOKING (ARRIVAL)",
        "CREATE INDEX IX_BOOKING_OUT ON BOOKING COMPUTED BY (DATEADD(NIGHTS DAY TO ARRIVAL))",
        "CREATE TABLE PAYMENT (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
        "BOOKING_ID INTEGER NOT NULL REFERENCES BOOKING (ID) ON DELETE CASCADE, AMOUNT "
        "NUMERIC(9,2) NOT NULL, PAID_AT TIMESTAMP NOT NULL, METHOD VARCHAR(10))",
        changed ? "CREATE TABLE EVENT_LOG (ID BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                  "LOGGED TIMESTAMP DEFAULT CURRENT_TIMESTAMP, WHAT VARCHAR(60))"
                : "CREATE TABLE EVENT_LOG (LOGGED TIMESTAMP DEFAULT CURRENT_TIMESTAMP, WHAT "
                  "VARCHAR(60))",
        "CREATE GLOBAL TEMPORARY TABLE TMP_QUOTE (HOTEL_CODE D_CODE, ROOM_NO SMALLINT, PRICE "
        "NUMERIC(9,2)) ON COMMIT PRESERVE ROWS",
        changed ? "CREATE PROCEDURE P_FREE_ROOMS (HOTEL TYPE OF D_CODE, FROM_DAY DATE, TO_DAY "
                  "DATE) RETURNS (ROOM_NO TYPE OF COLUMN ROOM.ROOM_NO, BEDS SMALLINT) AS BEGIN "
                  "FOR SELECT R.ROOM_NO, R.BEDS FROM ROOM R WHERE R.HOTEL_CODE = :HOTEL AND NOT "
                  "EXISTS (SELECT 1 FROM BOOKING B WHERE B.HOTEL_CODE = R.HOTEL_CODE AND "
                  "B.ROOM_NO = R.ROOM_NO AND B.ARRIVAL < :TO_DAY AND DATEADD(B.NIGHTS DAY TO "
                  "B.ARRIVAL) > :FROM_DAY) INTO :ROOM_NO, :BEDS DO SUSPEND; END"
                : "CREATE PROCEDURE P_FREE_ROOMS (HOTEL TYPE OF D_CODE, AT_DAY DATE) RETURNS "
                  "(ROOM_NO TYPE OF COLUMN ROOM.ROOM_NO, BEDS SMALLINT) AS BEGIN FOR SELECT "
                  "R.ROOM_NO, R.BEDS FROM ROOM R WHERE R.HOTEL_CODE = :HOTEL AND NOT EXISTS "
                  "(SELECT 1 FROM BOOKING B WHERE B.HOTEL_CODE = R.HOTEL_CODE AND B.ROOM_NO = "
                  "R.ROOM_NO AND B.ARRIVAL <= :AT_DAY AND DATEADD(B.NIGHTS DAY TO B.ARRIVAL) > "
                  ":AT_DAY) INTO :ROOM_NO, :BEDS DO SUSPEND; END",
        changed ? "CREATE VIEW V_FREE_TODAY AS SELECT ROOM_NO, BEDS FROM P_FREE_ROOMS('BP', "
                  "CURRENT_DATE, CURRENT_DATE + 1)"
                : "CREATE VIEW V_FREE_TODAY AS SELECT ROOM_NO, BEDS FROM P_FREE_ROOMS('BP', "
                  "CURRENT_DATE)",
        changed ? "ALTER TABLE ROOM ADD FREE_TODAY COMPUTED BY ((SELECT COUNT(*) FROM "
                  "P_FREE_ROOMS(ROOM.HOTEL_CODE, CURRENT_DATE, CURRENT_DATE + 1) F WHERE "
                  "F.ROOM_NO = ROOM.ROOM_NO))"
                : "ALTER TABLE ROOM ADD FREE_TODAY COMPUTED BY ((SELECT COUNT(*) FROM "
                  "P_FREE_ROOMS(ROOM.HOTEL_CODE, CURRENT_DATE) F WHERE F.ROOM_NO = "
                  "ROOM.ROOM_NO))",
        changed ? "CREATE PACKAGE PK_BOOKING AS BEGIN FUNCTION NIGHTS_OF (GUEST_ID INTEGER, "
                  "SINCE DATE = NULL) RETURNS INTEGER; PROCEDURE CANCEL (BOOKING_ID INTEGER, "
                  "REASON VARCHAR(40)); END"
                : "CREATE PACKAGE PK_BOOKING AS BEGIN FUNCTION NIGHTS_OF (GUEST_ID INTEGER) "
                  "RETURNS INTEGER; PROCEDURE CANCEL (BOOKING_ID INTEGER); END",
        changed ? "CREATE PACKAGE BODY PK_BOOKING AS BEGIN PROCEDURE NOTE (WHAT VARCHAR(60)) AS "
                  "BEGIN INSERT INTO EVENT_LOG (WHAT) VALUES (:WHAT); END FUNCTION NIGHTS_OF "
                  "(GUEST_ID INTEGER, SINCE DATE) RETURNS INTEGER AS BEGIN RETURN (SELECT "
                  "COALESCE(SUM(NIGHTS), 0) FROM BOOKING WHERE GUEST_ID = :GUEST_ID AND (:SINCE "
                  "IS NULL OR ARRIVAL >= :SINCE)); END PROCEDURE CANCEL (BOOKING_ID INTEGER, "
                  "REASON VARCHAR(40)) AS BEGIN DELETE FROM BOOKING WHERE ID = :BOOKING_ID; "
                  "EXECUTE PROCEDURE NOTE('cancelled: ' || COALESCE(:REASON, '-')); END END"
                : "CREATE PACKAGE BODY PK_BOOKING AS BEGIN PROCEDURE NOTE (WHAT VARCHAR(60)) AS "
                  "BEGIN INSERT INTO EVENT_LOG (WHAT) VALUES (:WHAT); END FUNCTION NIGHTS_OF "
                  "(GUEST_ID INTEGER) RETURNS INTEGER AS BEGIN RETURN (SELECT "
                  "COALESCE(SUM(NIGHTS), 0) FROM BOOKING WHERE GUEST_ID = :GUEST_ID); END "
                  "PROCEDURE CANCEL (BOOKING_ID INTEGER) AS BEGIN DELETE FROM BOOKING WHERE ID = "
                  ":BOOKING_ID; EXECUTE PROCEDURE NOTE('cancelled'); END END",
        "ALTER TABLE GUEST ADD NIGHTS COMPUTED BY (PK_BOOKING.NIGHTS_OF(ID))",
        changed ? "CREATE VIEW V_STAY AS SELECT B.ID, G.NAME, G.COUNTRY, B.ARRIVAL, B.NIGHTS, "
                  "R.PRICE, B.INVOICE_TOTAL FROM BOOKING B JOIN ROOM R ON R.HOTEL_CODE = "
                  "B.HOTEL_CODE AND R.ROOM_NO = B.ROOM_NO LEFT JOIN GUEST G ON G.ID = B.GUEST_ID"
                : "CREATE VIEW V_STAY AS SELECT B.ID, G.NAME, B.ARRIVAL, B.NIGHTS, R.PRICE, "
                  "I.TOTAL AS INVOICE_TOTAL FROM BOOKING B JOIN ROOM R ON R.HOTEL_CODE = "
                  "B.HOTEL_CODE AND R.ROOM_NO = B.ROOM_NO LEFT JOIN GUEST G ON G.ID = B.GUEST_ID "
                  "LEFT JOIN INVOICE I ON I.BOOKING_ID = B.ID",
        "CREATE VIEW V_LONG_STAY AS SELECT ID, NAME, NIGHTS FROM V_STAY WHERE NIGHTS > 3",
        "CREATE TRIGGER TR_STAY_DELETE FOR V_STAY BEFORE DELETE AS BEGIN EXECUTE PROCEDURE "
        "PK_BOOKING.CANCEL(OLD.ID" + std::string(changed ? ", 'desk'" : "") + "); END",
        "INSERT INTO HOTEL VALUES ('BP', 'Duna Szálló')",
        "INSERT INTO HOTEL VALUES ('PECS-01', 'Mecsek Panzió')",
        "INSERT INTO ROOM (HOTEL_CODE, ROOM_NO, BEDS, PRICE) VALUES ('BP', 101, 2, 45000)",
        "INSERT INTO ROOM (HOTEL_CODE, ROOM_NO, BEDS, PRICE) VALUES ('BP', 102, 4, 62000)",
        "INSERT INTO ROOM (HOTEL_CODE, ROOM_NO, BEDS, PRICE) VALUES ('PECS-01', 1, 3, NULL)",
        "INSERT INTO GUEST (ID, NAME, COUNTRY) VALUES (1, 'Kovács Anna', 'HU')",
        "INSERT INTO GUEST (ID, NAME, COUNTRY) VALUES (2, 'John Smith', 'GB')",
        "INSERT INTO BOOKING (ID, HOTEL_CODE, ROOM_NO, GUEST_ID, ARRIVAL, NIGHTS) VALUES (1, 'BP', "
        "101, 1, DATE '2024-07-01', 3)",
        "INSERT INTO BOOKING (ID, HOTEL_CODE, ROOM_NO, GUEST_ID, ARRIVAL, NIGHTS) VALUES (2, 'BP', "
        "102, 2, DATE '2024-07-02', 5)",
        "INSERT INTO BOOKING (ID, HOTEL_CODE, ROOM_NO, GUEST_ID, ARRIVAL, NIGHTS) VALUES (3, "
        "'PECS-01', 1, NULL, DATE '2024-08-10', 1)",
        "INSERT INTO PAYMENT (BOOKING_ID, AMOUNT, PAID_AT, METHOD) VALUES (1, 135000, TIMESTAMP "
        "'2024-07-04 10:00:00', 'card')",
        "INSERT INTO PAYMENT (BOOKING_ID, AMOUNT, PAID_AT, METHOD) VALUES (2, 100000, TIMESTAMP "
        "'2024-07-02 18:30:00', NULL)",
        changed ? "CREATE TRIGGER TR_BOOKING_TAKEN FOR BOOKING BEFORE INSERT OR UPDATE AS BEGIN IF "
                  "(EXISTS (SELECT 1 FROM BOOKING B WHERE B.ID <> NEW.ID AND B.HOTEL_CODE = "
                  "NEW.HOTEL_CODE AND B.ROOM_NO = NEW.ROOM_NO AND B.ARRIVAL = NEW.ARRIVAL)) THEN "
                  "EXCEPTION E_TAKEN 'room ' || NEW.ROOM_NO || ' is taken'; END"
                : "CREATE TRIGGER TR_BOOKING_TAKEN FOR BOOKING BEFORE INSERT OR UPDATE AS BEGIN IF "
                  "(EXISTS (SELECT 1 FROM BOOKING B WHERE B.ID <> NEW.ID AND B.HOTEL_CODE = "
                  "NEW.HOTEL_CODE AND B.ROOM_NO = NEW.ROOM_NO AND B.ARRIVAL = NEW.ARRIVAL)) THEN "
                  "EXCEPTION E_FULL; END",
        "GRANT SELECT ON V_STAY TO R_DESK",
        "GRANT DELETE ON V_STAY TO R_DESK",
        "GRANT EXECUTE ON PACKAGE PK_BOOKING TO TRIGGER TR_STAY_DELETE",
        "GRANT DELETE ON BOOKING TO PACKAGE PK_BOOKING",
        "GRANT INSERT ON EVENT_LOG TO PACKAGE PK_BOOKING",
        "GRANT EXECUTE ON PROCEDURE P_FREE_ROOMS TO R_DESK",
        "COMMENT ON TABLE BOOKING IS 'foglalások'",
        "COMMENT ON VIEW V_LONG_STAY IS 'hosszú tartózkodás'",
        "COMMENT ON PROCEDURE P_FREE_ROOMS IS 'szabad szobák'",
    };
    // The changed side folds the invoice that LEFT keeps in INVOICE into booking 1's own columns.
    // The other side inserts INVOICE at index 12. That is after BOOKING (8), which it references,
    // and before EVENT_LOG and V_STAY, which joins it.
    if (changed) {
        // The same total and billing day as LEFT's INVOICE row for booking 1. The rows check does
        // not read these columns.
        s.push_back("UPDATE BOOKING SET INVOICE_TOTAL = 135000, INVOICED = DATE '2024-07-04' "
                    "WHERE ID = 1");
    } else {
        // The invoices, which the changed side keeps in the bookings.
        s.insert(s.begin() + 12,
                 "CREATE TABLE INVOICE (BOOKING_ID INTEGER NOT NULL PRIMARY KEY REFERENCES "
                 "BOOKING (ID) ON DELETE CASCADE, TOTAL NUMERIC(9,2) NOT NULL, BILLED DATE)");
        // The one invoice belongs to booking 1 and matches the INVOICE_TOTAL that the changed side
        // sets.
        s.push_back("INSERT INTO INVOICE VALUES (1, 135000, DATE '2024-07-04')");
        // Guest 3 has no country. RIGHT's COUNTRY is on D_COUNTRY, which has DEFAULT 'HU' NOT
        // NULL, and kBookingRows reads COALESCE(COUNTRY, 'HU'). A NULL replaced by the domain's
        // default therefore reads the same before and after. The ID is given outright, as for the
        // other guests, under the identity column.
        s.push_back("INSERT INTO GUEST (ID, NAME) VALUES (3, 'Jan Novák')");
    }
    // INVOICE is granted only on LEFT, the only side that has it.
    return Readable(s, changed ? std::vector<std::string>{"HOTEL", "ROOM", "GUEST", "BOOKING",
                                                          "PAYMENT", "EVENT_LOG"}
                               : std::vector<std::string>{"HOTEL", "ROOM", "GUEST", "BOOKING",
                                                          "PAYMENT", "EVENT_LOG", "INVOICE"});
}

// This reads only columns both Booking sides have: ROOM without its computed FREE_TODAY, BOOKING
// without the invoice columns, and GUEST's COUNTRY through COALESCE for guest 3. EVENT_LOG is
// empty on both sides and is read as a count. The count stays 0 whether or not a script rebuilds
// the table for its identity column.
const char* const kBookingRows =
    "SELECT CODE, NAME FROM HOTEL ORDER BY CODE;\n"
    "SELECT HOTEL_CODE, ROOM_NO, BEDS, PRICE FROM ROOM ORDER BY HOTEL_CODE, ROOM_NO;\n"
    "SELECT ID, NAME, COALESCE(COUNTRY, 'HU') FROM GUEST ORDER BY ID;\n"
    "SELECT ID, HOTEL_CODE, ROOM_NO, GUEST_ID, ARRIVAL, NIGHTS FROM BOOKING ORDER BY ID;\n"
    "SELECT BOOKING_ID, AMOUNT, PAID_AT, METHOD FROM PAYMENT ORDER BY ID;\n"
    "SELECT COUNT(*) FROM EVENT_LOG";

// Every test case in the file. The list is built once, on first use, into a function-local static.
// The INSTANTIATE_TEST_SUITE_P range and name generator, the parameterized test and the refusal
// test all read this one list, so an index means the same pair throughout a run.
const std::vector<SchemaPair>& Pairs() {
    // Each entry reads {name, LEFT, RIGHT, rows, allowDataLoss, leftToRight, rightToLeft}, with an
    // optional dialect after the statuses, as in the dialect 1 ledger pair. A status is per
    // direction: kIncomplete first and kWhole second means only LEFT towards RIGHT holds back.
    // Several changes appear twice, once with allowDataLoss and once without. Comparing those
    // twins shows what the flag lets through.
    static const std::vector<SchemaPair> pairs = {
        // --- Drops: what still uses an object goes (or lets go of it) first.
        {"exceptions go with a function and a package that raise them",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)", "CREATE EXCEPTION E_LIMIT 'too big'",
                   "CREATE EXCEPTION E_PKG 'csomag'",
                   "CREATE FUNCTION F_CHECKED (X INTEGER) RETURNS INTEGER AS BEGIN IF (X > 10) "
                   "THEN EXCEPTION E_LIMIT; RETURN X; END",
                   "CREATE PACKAGE PK_RAISE AS BEGIN PROCEDURE FAIL_IF (X INTEGER); END",
                   "CREATE PACKAGE BODY PK_RAISE AS BEGIN PROCEDURE FAIL_IF (X INTEGER) AS BEGIN "
                   "IF (X < 0) THEN EXCEPTION E_PKG; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"}, {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kIncomplete, kWhole},
        {"exceptions go with a function and a package that raise them, allowed",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)", "CREATE EXCEPTION E_LIMIT 'too big'",
                   "CREATE EXCEPTION E_PKG 'csomag'",
                   "CREATE FUNCTION F_CHECKED (X INTEGER) RETURNS INTEGER AS BEGIN IF (X > 10) "
                   "THEN EXCEPTION E_LIMIT; RETURN X; END",
                   "CREATE PACKAGE PK_RAISE AS BEGIN PROCEDURE FAIL_IF (X INTEGER); END",
                   "CREATE PACKAGE BODY PK_RAISE AS BEGIN PROCEDURE FAIL_IF (X INTEGER) AS BEGIN "
                   "IF (X < 0) THEN EXCEPTION E_PKG; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"}, {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", true, kWhole, kWhole},
        {"a procedure that stays stops raising an exception that goes",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)", "CREATE EXCEPTION E_OLD 'old'",
                   "CREATE PROCEDURE P_GUARD (X INTEGER) AS BEGIN IF (X > 10) THEN EXCEPTION "
                   "E_OLD; END",
                   "CREATE TRIGGER TR_T FOR T BEFORE UPDATE AS BEGIN IF (NEW.A < 0) THEN "
                   "EXCEPTION E_OLD; END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE PROCEDURE P_GUARD (X INTEGER) AS BEGIN IF (X > 10) THEN X = 10; END",
                   "CREATE TRIGGER TR_T FOR T BEFORE UPDATE AS BEGIN IF (NEW.A < 0) THEN "
                   "NEW.A = 0; END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},
        {"a table goes while a check and a domain's check select from it",
         Readable({"CREATE TABLE T_CODE (K INTEGER NOT NULL PRIMARY KEY)",
                   "INSERT INTO T_CODE VALUES (1)", "INSERT INTO T_CODE VALUES (2)",
                   "CREATE DOMAIN D_CODE INTEGER CHECK (VALUE IS NULL OR EXISTS (SELECT 1 FROM "
                   "T_CODE WHERE K = VALUE))",
                   "CREATE TABLE T_USE (ID INTEGER NOT NULL PRIMARY KEY, K INTEGER, J D_CODE, "
                   "CONSTRAINT CK_USE CHECK (K IN (SELECT K FROM T_CODE)))",
                   "INSERT INTO T_USE VALUES (1, 2, 1)"},
                  {"T_CODE", "T_USE"}),
         Readable({"CREATE DOMAIN D_CODE INTEGER",
                   "CREATE TABLE T_USE (ID INTEGER NOT NULL PRIMARY KEY, K INTEGER, J D_CODE)"},
                  {"T_USE"}),
         "SELECT ID, K, J FROM T_USE ORDER BY ID", true, kWhole, kWhole},
        {"a table goes while a check selects from it, held back",
         Readable({"CREATE TABLE T_CODE (K INTEGER NOT NULL PRIMARY KEY)",
                   "INSERT INTO T_CODE VALUES (1)", "INSERT INTO T_CODE VALUES (2)",
                   "CREATE TABLE T_USE (ID INTEGER NOT NULL PRIMARY KEY, K INTEGER, "
                   "CONSTRAINT CK_USE CHECK (K IN (SELECT K FROM T_CODE)))",
                   "INSERT INTO T_USE VALUES (1, 2)"},
                  {"T_CODE", "T_USE"}),
         Readable({"CREATE TABLE T_USE (ID INTEGER NOT NULL PRIMARY KEY, K INTEGER)"}, {"T_USE"}),
         "SELECT ID, K FROM T_USE ORDER BY ID", false, kIncomplete, kWhole},
        {"a view goes with its trigger while a table's trigger reads it",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE TABLE T_LOG (N INTEGER)", "INSERT INTO T VALUES (1, 5)",
                   "CREATE VIEW V_T AS SELECT ID, A FROM T",
                   "CREATE TRIGGER TR_VT FOR V_T BEFORE INSERT AS BEGIN INSERT INTO T (ID, A) "
                   "VALUES (NEW.ID, NEW.A); END",
                   "CREATE TRIGGER TR_T FOR T AFTER INSERT AS DECLARE N INTEGER; BEGIN SELECT "
                   "COUNT(*) FROM V_T INTO :N; INSERT INTO T_LOG VALUES (:N); END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE TABLE T_LOG (N INTEGER)",
                   "CREATE TRIGGER TR_T FOR T AFTER INSERT AS BEGIN INSERT INTO T_LOG VALUES "
                   "(NEW.ID); END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", true, kWhole, kWhole},
        {"views that read each other through a procedure go",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)",
                   "CREATE PROCEDURE P_ONE RETURNS (N INTEGER) AS BEGIN N = 0; SUSPEND; END",
                   "CREATE PROCEDURE P_TWO RETURNS (N INTEGER) AS BEGIN FOR SELECT N FROM P_ONE "
                   "INTO :N DO SUSPEND; END",
                   "CREATE VIEW V_A AS SELECT N FROM P_TWO",
                   "CREATE VIEW V_B AS SELECT N FROM V_A",
                   "ALTER PROCEDURE P_ONE RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM T "
                   "WHERE ID > (SELECT COUNT(*) FROM V_B) INTO :N; SUSPEND; END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"}, {"T"}),
         "SELECT ID FROM T ORDER BY ID", true, kWhole, kWhole},
        {"views that read each other through a procedure go, held back",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)",
                   "CREATE PROCEDURE P_ONE RETURNS (N INTEGER) AS BEGIN N = 0; SUSPEND; END",
                   "CREATE PROCEDURE P_TWO RETURNS (N INTEGER) AS BEGIN FOR SELECT N FROM P_ONE "
                   "INTO :N DO SUSPEND; END",
                   "CREATE VIEW V_A AS SELECT N FROM P_TWO",
                   "CREATE VIEW V_B AS SELECT N FROM V_A",
                   "ALTER PROCEDURE P_ONE RETURNS (N INTEGER) AS BEGIN SELECT COUNT(*) FROM T "
                   "WHERE ID > (SELECT COUNT(*) FROM V_B) INTO :N; SUSPEND; END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"}, {"T"}),
         "SELECT ID FROM T ORDER BY ID", false, kIncomplete, kWhole},
        {"a column goes that another table's computed column, a view and a procedure read",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B VARCHAR(10))",
                   "CREATE TABLE O (ID INTEGER, B_MAX COMPUTED BY ((SELECT MAX(B) FROM T)))",
                   "CREATE VIEW V_B AS SELECT ID, B FROM T",
                   "CREATE PROCEDURE P_B RETURNS (B VARCHAR(10)) AS BEGIN FOR SELECT B FROM T "
                   "INTO :B DO SUSPEND; END",
                   "INSERT INTO T VALUES (1, 5, 'x')", "INSERT INTO O (ID) VALUES (7)"},
                  {"T", "O"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE TABLE O (ID INTEGER, B_MAX COMPUTED BY ((SELECT MAX(A) FROM T)))",
                   "CREATE VIEW V_B AS SELECT ID, A AS B FROM T",
                   "CREATE PROCEDURE P_B RETURNS (B VARCHAR(10)) AS BEGIN FOR SELECT A FROM T "
                   "INTO :B DO SUSPEND; END"},
                  {"T", "O"}),
         "SELECT ID, A FROM T ORDER BY ID;\nSELECT ID FROM O", true, kWhole, kWhole},
        {"a column goes that another table's computed column reads, held back",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B VARCHAR(10))",
                   "CREATE TABLE O (ID INTEGER, B_MAX COMPUTED BY ((SELECT MAX(B) FROM T)))",
                   "CREATE VIEW V_B AS SELECT ID, B FROM T", "INSERT INTO T VALUES (1, 5, 'x')",
                   "INSERT INTO O (ID) VALUES (7)"},
                  {"T", "O"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE TABLE O (ID INTEGER, B_MAX COMPUTED BY ((SELECT MAX(A) FROM T)))",
                   "CREATE VIEW V_B AS SELECT ID, A AS B FROM T"},
                  {"T", "O"}),
         "SELECT ID, A FROM T ORDER BY ID;\nSELECT ID FROM O", false, kIncomplete,
         kWhole},

        // --- Creates: what an object reads is made before it.
        {"new computed columns read a new table and a new view",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE TABLE ZZ_TAG (T_ID INTEGER, LABEL VARCHAR(10))",
                   "CREATE VIEW V_TAG AS SELECT T_ID FROM ZZ_TAG",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, N_TAGS COMPUTED BY "
                   "((SELECT COUNT(*) FROM ZZ_TAG WHERE ZZ_TAG.T_ID = T.ID)), N_VIEW COMPUTED BY "
                   "((SELECT COUNT(*) FROM V_TAG)))",
                   "CREATE TABLE AA_FIRST (ID INTEGER, N COMPUTED BY ((SELECT COUNT(*) FROM "
                   "ZZ_TAG)))"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kIncomplete},
        {"a new computed column selects from a new procedure",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE PROCEDURE P_RATE RETURNS (R NUMERIC(9,2)) AS BEGIN R = 1.5; SUSPEND; "
                   "END",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, C COMPUTED BY "
                   "((SELECT R FROM P_RATE) * A))"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kIncomplete},
        {"new functions a computed column calls read a new table and a new view",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE TABLE T_RATE (R INTEGER)", "CREATE VIEW V_RATE AS SELECT R FROM T_RATE",
                   "CREATE FUNCTION F_RATE RETURNS INTEGER AS BEGIN RETURN (SELECT MAX(R) FROM "
                   "T_RATE); END",
                   "CREATE PACKAGE PK_RATE AS BEGIN FUNCTION TOP RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_RATE AS BEGIN FUNCTION TOP RETURNS INTEGER AS BEGIN "
                   "RETURN (SELECT MAX(R) FROM V_RATE); END END",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, C COMPUTED BY "
                   "(A * F_RATE()), D COMPUTED BY (A + PK_RATE.TOP()))"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kIncomplete},
        {"a chain of new routines and views: a function over a view over a procedure over a "
         "view over a package's function",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE PACKAGE PK_BASE AS BEGIN FUNCTION TWICE (X INTEGER) RETURNS INTEGER; "
                   "END",
                   "CREATE PACKAGE BODY PK_BASE AS BEGIN FUNCTION TWICE (X INTEGER) RETURNS "
                   "INTEGER AS BEGIN RETURN X * 2; END END",
                   "CREATE VIEW V_MID AS SELECT ID, PK_BASE.TWICE(A) AS B FROM T",
                   "CREATE PROCEDURE P_TOP RETURNS (N INTEGER) AS BEGIN FOR SELECT B FROM V_MID "
                   "INTO :N DO SUSPEND; END",
                   "CREATE VIEW V_TOP AS SELECT N FROM P_TOP",
                   "CREATE FUNCTION F_LAST RETURNS INTEGER AS BEGIN RETURN (SELECT MAX(N) FROM "
                   "V_TOP); END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kIncomplete},
        {"a function that a computed column and an index call gets another parameter",
         Readable({"CREATE FUNCTION F_SCALE (X INTEGER) RETURNS INTEGER AS BEGIN RETURN X * 2; END",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, C COMPUTED BY "
                   "(F_SCALE(A)))",
                   "CREATE INDEX IX_SCALED ON T COMPUTED BY (F_SCALE(A))",
                   "INSERT INTO T (ID, A) VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE FUNCTION F_SCALE (X INTEGER, K INTEGER) RETURNS BIGINT AS BEGIN RETURN "
                   "X * K; END",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, C COMPUTED BY "
                   "(F_SCALE(A, 3)))",
                   "CREATE INDEX IX_SCALED ON T COMPUTED BY (F_SCALE(A, 3))"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},
        {"a procedure that a view and a computed column select from changes its parameters",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)",
                   "CREATE PROCEDURE P_LIST RETURNS (ID INTEGER, A INTEGER) AS BEGIN FOR SELECT "
                   "ID, A FROM T INTO :ID, :A DO SUSPEND; END",
                   "CREATE VIEW V_LIST AS SELECT ID, A FROM P_LIST",
                   "CREATE TABLE O (ID INTEGER, N COMPUTED BY ((SELECT COUNT(*) FROM P_LIST)))"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE PROCEDURE P_LIST (MIN_A INTEGER) RETURNS (ID BIGINT, A VARCHAR(12)) "
                   "AS BEGIN FOR SELECT ID, A FROM T WHERE A >= :MIN_A INTO :ID, :A DO SUSPEND; "
                   "END",
                   "CREATE VIEW V_LIST AS SELECT ID, A FROM P_LIST(0)",
                   "CREATE TABLE O (ID INTEGER, N COMPUTED BY ((SELECT COUNT(*) FROM "
                   "P_LIST(1))))"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},

        // --- Held back: what the held-back object uses stays, what needs its name waits.
        {"a package goes, held back, while the view and the exception it uses go",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)", "CREATE VIEW V_T AS SELECT ID, A FROM T",
                   "CREATE EXCEPTION E_PK 'empty'",
                   "CREATE PACKAGE PK_OLD AS BEGIN PROCEDURE LIST RETURNS (ID INTEGER); END",
                   "CREATE PACKAGE BODY PK_OLD AS BEGIN PROCEDURE LIST RETURNS (ID INTEGER) AS "
                   "BEGIN FOR SELECT ID FROM V_T INTO :ID DO SUSPEND; IF (ID IS NULL) THEN "
                   "EXCEPTION E_PK; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"}, {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kIncomplete, kWhole},
        {"a package goes while the view and the exception it uses go, allowed",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)", "CREATE VIEW V_T AS SELECT ID, A FROM T",
                   "CREATE EXCEPTION E_PK 'empty'",
                   "CREATE PACKAGE PK_OLD AS BEGIN PROCEDURE LIST RETURNS (ID INTEGER); END",
                   "CREATE PACKAGE BODY PK_OLD AS BEGIN PROCEDURE LIST RETURNS (ID INTEGER) AS "
                   "BEGIN FOR SELECT ID FROM V_T INTO :ID DO SUSPEND; IF (ID IS NULL) THEN "
                   "EXCEPTION E_PK; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"}, {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", true, kWhole, kWhole},
        {"a procedure goes, held back, that calls one whose parameters change",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 5)",
                   "CREATE PROCEDURE P_KEEP (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = X + 1; "
                   "SUSPEND; END",
                   "CREATE PROCEDURE P_OLD RETURNS (Y INTEGER) AS BEGIN FOR SELECT Y FROM "
                   "P_KEEP(1) INTO :Y DO SUSPEND; END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE PROCEDURE P_KEEP (X INTEGER, Z INTEGER) RETURNS (Y BIGINT) AS BEGIN "
                   "Y = X + Z; SUSPEND; END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kIncomplete, kWhole},
        {"a procedure goes, held back, whose parameter's domain is made again",
         Readable({"CREATE DOMAIN D_CODE VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C D_CODE)",
                   "INSERT INTO T VALUES (1, 'ab')",
                   "CREATE PROCEDURE P_OLD (X D_CODE) RETURNS (N INTEGER) AS BEGIN SELECT "
                   "COUNT(*) FROM T WHERE C = :X INTO :N; SUSPEND; END"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_CODE VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C D_CODE)"},
                  {"T"}),
         "SELECT ID, C FROM T ORDER BY ID", false, kIncomplete, kWhole},
        {"a table renamed, held back, whose check, unique key, foreign key and trigger names the "
         "new one takes",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)",
                   "CREATE TABLE T_OLD (ID INTEGER NOT NULL, A INTEGER, CONSTRAINT CK_A CHECK (A "
                   "> 0), CONSTRAINT UQ_A UNIQUE (A), CONSTRAINT FK_P FOREIGN KEY (ID) REFERENCES "
                   "P (ID))",
                   "CREATE TRIGGER TR_ROW FOR T_OLD BEFORE INSERT AS BEGIN NEW.A = COALESCE(NEW.A, "
                   "1); END",
                   "INSERT INTO T_OLD VALUES (1, 2)"},
                  {"P", "T_OLD"}),
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)",
                   "CREATE TABLE T_NEW (ID INTEGER NOT NULL, A INTEGER, CONSTRAINT CK_A CHECK (A "
                   "> 0), CONSTRAINT UQ_A UNIQUE (A), CONSTRAINT FK_P FOREIGN KEY (ID) REFERENCES "
                   "P (ID))",
                   "CREATE TRIGGER TR_ROW FOR T_NEW BEFORE INSERT AS BEGIN NEW.A = COALESCE(NEW.A, "
                   "1); END",
                   "INSERT INTO T_NEW VALUES (1, 2)"},
                  {"P", "T_NEW"}),
         "SELECT ID FROM P", false, kIncomplete, kIncomplete},
        {"a table renamed whose check, unique key, foreign key and trigger names the new one "
         "takes, allowed",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)",
                   "CREATE TABLE T_OLD (ID INTEGER NOT NULL, A INTEGER, CONSTRAINT CK_A CHECK (A "
                   "> 0), CONSTRAINT UQ_A UNIQUE (A), CONSTRAINT FK_P FOREIGN KEY (ID) REFERENCES "
                   "P (ID))",
                   "CREATE TRIGGER TR_ROW FOR T_OLD BEFORE INSERT AS BEGIN NEW.A = COALESCE(NEW.A, "
                   "1); END",
                   "INSERT INTO T_OLD VALUES (1, 2)"},
                  {"P", "T_OLD"}),
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)",
                   "CREATE TABLE T_NEW (ID INTEGER NOT NULL, A INTEGER, CONSTRAINT CK_A CHECK (A "
                   "> 0), CONSTRAINT UQ_A UNIQUE (A), CONSTRAINT FK_P FOREIGN KEY (ID) REFERENCES "
                   "P (ID))",
                   "CREATE TRIGGER TR_ROW FOR T_NEW BEFORE INSERT AS BEGIN NEW.A = COALESCE(NEW.A, "
                   "1); END",
                   "INSERT INTO T_NEW VALUES (1, 2)"},
                  {"P", "T_NEW"}),
         "SELECT ID FROM P", true, kWhole, kWhole},
        {"a NOT NULL column's add over rows held back, with its place and what is built on it",
         Readable({"CREATE DOMAIN D_NN INTEGER NOT NULL", "CREATE ROLE R_CLERK",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B VARCHAR(5))",
                   "INSERT INTO T VALUES (1, 5, 'x')", "INSERT INTO T VALUES (2, 6, 'y')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_NN INTEGER NOT NULL", "CREATE ROLE R_CLERK",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N D_NN, A INTEGER, B "
                   "VARCHAR(5), CONSTRAINT CK_N CHECK (N > 0))",
                   "CREATE INDEX IX_N ON T (N)", "CREATE VIEW V_N AS SELECT ID, N FROM T",
                   "CREATE TRIGGER TR_N FOR T BEFORE UPDATE AS BEGIN NEW.N = OLD.N + 1; END",
                   "GRANT UPDATE (N) ON T TO R_CLERK", "COMMENT ON COLUMN T.N IS 'number'"},
                  {"T"}),
         "SELECT ID, A, B FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a view goes while a package body reads it",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)",
                   "CREATE VIEW V_OLD AS SELECT ID FROM T",
                   "CREATE PACKAGE PK AS BEGIN FUNCTION N RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK AS BEGIN FUNCTION N RETURNS INTEGER AS BEGIN RETURN "
                   "(SELECT COUNT(*) FROM V_OLD); END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE PACKAGE PK AS BEGIN FUNCTION N RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK AS BEGIN FUNCTION N RETURNS INTEGER AS BEGIN RETURN "
                   "(SELECT COUNT(*) FROM T); END END"},
                  {"T"}),
         "SELECT ID FROM T", false, kWhole, kWhole},
        {"a view goes while a package's routine that reads it goes, held back",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)",
                   "CREATE VIEW V_OLD AS SELECT ID FROM T",
                   "CREATE PACKAGE PK AS BEGIN FUNCTION N RETURNS INTEGER; FUNCTION M RETURNS "
                   "INTEGER; END",
                   "CREATE PACKAGE BODY PK AS BEGIN FUNCTION N RETURNS INTEGER AS BEGIN RETURN "
                   "(SELECT COUNT(*) FROM V_OLD); END FUNCTION M RETURNS INTEGER AS BEGIN RETURN "
                   "1; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE PACKAGE PK AS BEGIN FUNCTION M RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK AS BEGIN FUNCTION M RETURNS INTEGER AS BEGIN RETURN 1; "
                   "END END"},
                  {"T"}),
         "SELECT ID FROM T", false, kIncomplete, kWhole},

        // --- LEFT's rows: what the engine checks over them.
        {"NOT NULL columns on domains with a default added over rows",
         Readable({"CREATE DOMAIN D_PLAIN INTEGER", "CREATE DOMAIN D_DEF INTEGER DEFAULT 7",
                   "CREATE DOMAIN D_NN INTEGER NOT NULL",
                   "CREATE DOMAIN D_NN_DEF INTEGER DEFAULT 3 NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)",
                   "INSERT INTO T VALUES (2)"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_PLAIN INTEGER", "CREATE DOMAIN D_DEF INTEGER DEFAULT 7",
                   "CREATE DOMAIN D_NN INTEGER NOT NULL",
                   "CREATE DOMAIN D_NN_DEF INTEGER DEFAULT 3 NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C1 D_DEF NOT NULL, C2 "
                   "D_NN_DEF, C3 D_NN DEFAULT 4, C4 D_PLAIN DEFAULT 5 NOT NULL)"},
                  {"T"}),
         "SELECT ID FROM T ORDER BY ID", false, kWhole, kWhole},
        {"NOT NULL columns on domains without a default added over rows",
         Readable({"CREATE DOMAIN D_PLAIN INTEGER", "CREATE DOMAIN D_NN VARCHAR(5) NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_PLAIN INTEGER", "CREATE DOMAIN D_NN VARCHAR(5) NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C1 D_PLAIN NOT NULL, C2 D_NN)"},
                  {"T"}),
         "SELECT ID FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a unique key and a unique index over (NULL, 1) twice",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER)",
                   "CREATE TABLE U (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER)",
                   "INSERT INTO T VALUES (1, NULL, 1)", "INSERT INTO T VALUES (2, NULL, 1)",
                   "INSERT INTO T VALUES (3, NULL, NULL)", "INSERT INTO T VALUES (4, NULL, NULL)",
                   "INSERT INTO U VALUES (1, 1, NULL)", "INSERT INTO U VALUES (2, 1, NULL)"},
                  {"T", "U"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER, "
                   "CONSTRAINT UQ_AB UNIQUE (A, B))",
                   "CREATE TABLE U (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER)",
                   "CREATE UNIQUE INDEX UX_U ON U (A, B)"},
                  {"T", "U"}),
         "SELECT ID, A, B FROM T ORDER BY ID;\nSELECT ID, A, B FROM U ORDER BY ID", true,
         kIncomplete, kWhole},

        // --- Rebuilds: what goes with the object made again comes back with it.
        {"a view made again keeps its trigger, the trigger's comment and grants",
         Readable({"CREATE ROLE R_READ",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10) CHARACTER SET "
                   "UTF8 COLLATE UNICODE)",
                   "INSERT INTO T VALUES (1, 'a')", "CREATE VIEW V AS SELECT ID, A FROM T",
                   "CREATE TRIGGER TR_V FOR V BEFORE INSERT AS BEGIN INSERT INTO T (ID, A) VALUES "
                   "(NEW.ID, NEW.A); END",
                   "COMMENT ON TRIGGER TR_V IS 'inserts through the view'",
                   "COMMENT ON VIEW V IS 'view'", "COMMENT ON COLUMN V.A IS 'letter'",
                   "GRANT INSERT ON T TO TRIGGER TR_V", "GRANT SELECT ON T TO VIEW V",
                   "GRANT SELECT, INSERT ON V TO R_READ"},
                  {"T"}),
         Readable({"CREATE ROLE R_READ",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10) CHARACTER SET "
                   "UTF8 COLLATE UNICODE_CI)",
                   "CREATE VIEW V AS SELECT ID, A FROM T",
                   "CREATE TRIGGER TR_V FOR V BEFORE INSERT AS BEGIN INSERT INTO T (ID, A) VALUES "
                   "(NEW.ID, NEW.A); END",
                   "COMMENT ON TRIGGER TR_V IS 'inserts through the view'",
                   "COMMENT ON VIEW V IS 'view'", "COMMENT ON COLUMN V.A IS 'letter'",
                   "GRANT INSERT ON T TO TRIGGER TR_V", "GRANT SELECT ON T TO VIEW V",
                   "GRANT SELECT, INSERT ON V TO R_READ"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},
        {"a view whose source changes keeps its trigger, the trigger's comment and grants",
         Readable({"CREATE ROLE R_READ", "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A "
                   "INTEGER)",
                   "INSERT INTO T VALUES (1, 4)", "CREATE VIEW V AS SELECT ID, A FROM T",
                   "CREATE TRIGGER TR_V FOR V BEFORE INSERT AS BEGIN INSERT INTO T (ID, A) VALUES "
                   "(NEW.ID, NEW.A); END",
                   "COMMENT ON TRIGGER TR_V IS 'inserts'", "GRANT INSERT ON T TO TRIGGER TR_V",
                   "GRANT SELECT ON V TO R_READ"},
                  {"T"}),
         Readable({"CREATE ROLE R_READ", "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A "
                   "INTEGER)",
                   "CREATE VIEW V AS SELECT ID, A, A * 2 AS TWICE FROM T",
                   "CREATE TRIGGER TR_V FOR V BEFORE INSERT AS BEGIN INSERT INTO T (ID, A) VALUES "
                   "(NEW.ID, NEW.A); END",
                   "COMMENT ON TRIGGER TR_V IS 'inserts'", "GRANT INSERT ON T TO TRIGGER TR_V",
                   "GRANT SELECT ON V TO R_READ"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},
        {"columns rebuilt onto a NOT NULL domain keep their own default",
         Readable({"CREATE DOMAIN D_CODE VARCHAR(5) DEFAULT 'dom' NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C VARCHAR(10) DEFAULT 'abc', "
                   "D VARCHAR(8) CHARACTER SET UTF8 DEFAULT 'q' COLLATE UNICODE)",
                   "INSERT INTO T VALUES (1, 'ab', 'x')", "INSERT INTO T VALUES (2, 'cd', 'y')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_CODE VARCHAR(5) DEFAULT 'dom' NOT NULL",
                   "CREATE DOMAIN D_WORD VARCHAR(8) CHARACTER SET UTF8 NOT NULL COLLATE UNICODE_CI",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C D_CODE DEFAULT 'xy', D "
                   "D_WORD DEFAULT 'w')"},
                  {"T"}),
         "SELECT ID, C, D FROM T ORDER BY ID", true, kWhole, kWhole},
        {"a new table, procedure and view on a domain that is made again",
         Readable({"CREATE DOMAIN D_NAME VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME D_NAME)",
                   "INSERT INTO T VALUES (1, 'Anna')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_NAME VARCHAR(20) CHARACTER SET UTF8 COLLATE UNICODE_CI",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME D_NAME)",
                   "CREATE TABLE T_NEW (ID INTEGER, NAME D_NAME)",
                   "CREATE PROCEDURE P_NEW (X D_NAME) RETURNS (N INTEGER) AS BEGIN SELECT "
                   "COUNT(*) FROM T WHERE NAME = :X INTO :N; SUSPEND; END",
                   "CREATE VIEW V_NEW AS SELECT NAME FROM T_NEW"},
                  {"T"}),
         "SELECT ID, NAME FROM T ORDER BY ID", false, kWhole, kIncomplete},

        // --- Texts the engine must parse as written.
        {"routines with parameters of system columns' and domains' types",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "INSERT INTO T VALUES (1, 2)",
                   "CREATE PROCEDURE P_DESC (D TYPE OF COLUMN RDB$DATABASE.RDB$DESCRIPTION) "
                   "RETURNS (N INTEGER) AS BEGIN SELECT COUNT(A) FROM T INTO :N; SUSPEND; END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE PROCEDURE P_DESC (D TYPE OF COLUMN RDB$DATABASE.RDB$DESCRIPTION) "
                   "RETURNS (N INTEGER) AS BEGIN SELECT COUNT(A) + 1 FROM T INTO :N; SUSPEND; END",
                   "CREATE FUNCTION F_NAME (X TYPE OF COLUMN RDB$RELATIONS.RDB$RELATION_NAME) "
                   "RETURNS TYPE OF RDB$DESCRIPTION AS BEGIN RETURN X; END",
                   "CREATE PACKAGE PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION); END",
                   "CREATE PACKAGE BODY PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION) AS BEGIN END END",
                   "CREATE PROCEDURE P_NEW (D TYPE OF COLUMN RDB$DATABASE.RDB$DESCRIPTION, R "
                   "TYPE OF RDB$RELATION_NAME) AS BEGIN EXECUTE PROCEDURE PK_SYS.NOTE(:D); END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kIncomplete},

        {"stubs with output parameters and a packaged routine's parameter of a system "
         "column's type, while a column they read is rebuilt",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(9) CHARACTER SET "
                   "UTF8 COLLATE UNICODE)",
                   "INSERT INTO T VALUES (1, 'abc')",
                   "CREATE PROCEDURE P_OUT RETURNS (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION, N INTEGER) AS BEGIN SELECT COUNT(A) FROM T INTO "
                   ":N; SUSPEND; END",
                   "CREATE FUNCTION F_SYS (X TYPE OF RDB$DESCRIPTION) RETURNS TYPE OF COLUMN "
                   "RDB$RELATIONS.RDB$RELATION_NAME AS BEGIN RETURN (SELECT MAX(A) FROM T); END",
                   "CREATE PACKAGE PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION) RETURNS (N INTEGER); END",
                   "CREATE PACKAGE BODY PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION) RETURNS (N INTEGER) AS BEGIN SELECT COUNT(A) "
                   "FROM T INTO :N; SUSPEND; END END"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(9) CHARACTER SET "
                   "UTF8 COLLATE UNICODE_CI)",
                   "INSERT INTO T VALUES (2, 'def')",
                   "CREATE PROCEDURE P_OUT RETURNS (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION, N INTEGER) AS BEGIN SELECT COUNT(A) FROM T INTO "
                   ":N; SUSPEND; END",
                   "CREATE FUNCTION F_SYS (X TYPE OF RDB$DESCRIPTION) RETURNS TYPE OF COLUMN "
                   "RDB$RELATIONS.RDB$RELATION_NAME AS BEGIN RETURN (SELECT MAX(A) FROM T); END",
                   "CREATE PACKAGE PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION) RETURNS (N INTEGER); END",
                   "CREATE PACKAGE BODY PK_SYS AS BEGIN PROCEDURE NOTE (D TYPE OF COLUMN "
                   "RDB$DATABASE.RDB$DESCRIPTION) RETURNS (N INTEGER) AS BEGIN SELECT COUNT(A) "
                   "FROM T INTO :N; SUSPEND; END END"},
                  {"T"}),
         "SELECT ID, A FROM T ORDER BY ID", false, kWhole, kWhole},

        // --- Allowed to lose data, but not to stop midway on LEFT's rows.
        {"NOT NULL over NULLs, by a column and by its domain, allowed",
         Readable({"CREATE DOMAIN D_N INTEGER",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, C D_N)",
                   "INSERT INTO T VALUES (1, NULL, 1)", "INSERT INTO T VALUES (2, 3, NULL)"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_N INTEGER NOT NULL",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER NOT NULL, C D_N)"},
                  {"T"}),
         "SELECT ID, A, C FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"unique keys over repeating values, one in a new collation, allowed",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, W VARCHAR(5) "
                   "CHARACTER SET UTF8 COLLATE UNICODE)",
                   "INSERT INTO T VALUES (1, 7, 'a')", "INSERT INTO T VALUES (2, 7, 'A')"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, W VARCHAR(5) "
                   "CHARACTER SET UTF8 COLLATE UNICODE_CI, CONSTRAINT UQ_A UNIQUE (A))",
                   "CREATE UNIQUE INDEX UX_W ON T (W)"},
                  {"T"}),
         "SELECT ID, A, W FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"foreign keys over orphans, one to a new parent table, allowed",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER, Q_ID INTEGER)",
                   "INSERT INTO C VALUES (10, 2, 5)"},
                  {"P", "C"}),
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE Q (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER REFERENCES P "
                   "(ID), Q_ID INTEGER REFERENCES Q (ID))"},
                  {"P", "C", "Q"}),
         "SELECT ID, P_ID, Q_ID FROM C ORDER BY ID;\nSELECT ID FROM P", true, kIncomplete,
         kWhole},
        {"copies into shorter columns and a narrowed domain over values that do not fit, "
         "allowed: the strings cut to the new length, the numbers held back",
         Readable({"CREATE DOMAIN D_S VARCHAR(10)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10), N INTEGER, M "
                   "NUMERIC(9,2), D D_S)",
                   "INSERT INTO T VALUES (1, 'abcdef', 40000, 123.45, 'hosszabb')",
                   "INSERT INTO T VALUES (2, 'a', 1, 1.5, 'b')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_S VARCHAR(4)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(3), N SMALLINT, M "
                   "NUMERIC(4,2), D D_S)"},
                  {"T"}),
         "SELECT ID, N, M FROM T ORDER BY ID", true, kIncomplete, kWhole},

        // --- Narrowing that LEFT's values fit: nothing to hold back.
        {"strings made shorter over values that fit",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10), B VARCHAR(10) "
                   "CHARACTER SET UTF8, C CHAR(10))",
                   "INSERT INTO T VALUES (1, 'abcdefgh', 'árvíztűrő', 'abcdefgh')",
                   "INSERT INTO T VALUES (2, 'ab', NULL, 'a')"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(8), B VARCHAR(9) "
                   "CHARACTER SET UTF8, C CHAR(8))",
                   "INSERT INTO T VALUES (3, '12345678', 'őőőőőőőőő', 'xy')"},
                  {"T"}),
         "SELECT ID, A, B, TRIM(C) FROM T ORDER BY ID", false, kWhole, kWhole},
        {"strings moved to UTF8 over values every set holds",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(25) CHARACTER SET "
                   "NONE, B VARCHAR(12) CHARACTER SET WIN1250)",
                   "INSERT INTO T VALUES (1, 'plain ascii', 'abc')",
                   "INSERT INTO T VALUES (2, NULL, 'xyz')"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(25) CHARACTER SET "
                   "UTF8, B VARCHAR(12) CHARACTER SET UTF8)",
                   "INSERT INTO T VALUES (3, 'more ascii', 'abc')"},
                  {"T"}),
         "SELECT ID, A, B FROM T ORDER BY ID", false, kWhole, kWhole},
        {"numbers made narrower over values that fit",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER, M NUMERIC(9,2), B "
                   "BIGINT)",
                   "INSERT INTO T VALUES (1, 123, 12.34, 70000)",
                   "INSERT INTO T VALUES (2, -5, NULL, -1)"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N SMALLINT, M NUMERIC(5,2), B "
                   "INTEGER)",
                   "INSERT INTO T VALUES (3, 7, 1.25, 8)"},
                  {"T"}),
         "SELECT ID, N, M, B FROM T ORDER BY ID", false, kWhole, kWhole},

        // --- Everyday changes at once, over an order-entry schema.
        {"inventory: a domain in a unique key narrowed over values that fit, a domain under an "
         "index widened, a table split, a NOT NULL column with a default, a view under a view and "
         "a trigger changed, a procedure's parameters changed, allowed",
         Inventory(false), Inventory(true), kInventoryRows, true, kWhole, kWhole},
        {"order entry: a column renamed, a table split, a domain under an index widened, a NOT "
         "NULL column with a default, a procedure's parameters changed, allowed",
         OrderEntry(false), OrderEntry(true), kOrderRows, true, kWhole, kWhole},
        {"order entry: the same changes, held back",
         OrderEntry(false), OrderEntry(true), kOrderRows, false, kIncomplete, kIncomplete},

        // --- What a DBA does to a database with rows: one change at a time, over schemas with
        // what leans on the changed object.
        {"hr: a column renamed (dropped and added) under an expression index, a view, a "
         "trigger, a column grant and a comment, allowed",
         Readable({"CREATE ROLE R_HR",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, MAIL VARCHAR(60), SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kiss', 'kiss@ceg.hu', 1200)",
                   "INSERT INTO EMPLOYEE VALUES (2, 'Nagy', NULL, 950.50)",
                   "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(MAIL))",
                   "CREATE VIEW V_CONTACT AS SELECT ID, LAST_NAME, MAIL FROM EMPLOYEE",
                   "CREATE TRIGGER TR_EMP_MAIL FOR EMPLOYEE BEFORE INSERT OR UPDATE AS BEGIN "
                   "NEW.MAIL = TRIM(NEW.MAIL); END",
                   "GRANT UPDATE (MAIL) ON EMPLOYEE TO R_HR", "GRANT SELECT ON V_CONTACT TO R_HR",
                   "COMMENT ON COLUMN EMPLOYEE.MAIL IS 'munkahelyi cím'"},
                  {"EMPLOYEE"}),
         Readable({"CREATE ROLE R_HR",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, EMAIL VARCHAR(60), SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kiss', 'kiss@ceg.hu', 1200)",
                   "INSERT INTO EMPLOYEE VALUES (3, 'Tóth', 'toth@ceg.hu', 800)",
                   "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(EMAIL))",
                   "CREATE VIEW V_CONTACT AS SELECT ID, LAST_NAME, EMAIL FROM EMPLOYEE",
                   "CREATE TRIGGER TR_EMP_MAIL FOR EMPLOYEE BEFORE INSERT OR UPDATE AS BEGIN "
                   "NEW.EMAIL = TRIM(NEW.EMAIL); END",
                   "GRANT UPDATE (EMAIL) ON EMPLOYEE TO R_HR", "GRANT SELECT ON V_CONTACT TO R_HR",
                   "COMMENT ON COLUMN EMPLOYEE.EMAIL IS 'munkahelyi cím'"},
                  {"EMPLOYEE"}),
         "SELECT ID, LAST_NAME, SALARY FROM EMPLOYEE ORDER BY ID", true, kWhole, kWhole},
        {"hr: the same column renamed, held back",
         Readable({"CREATE ROLE R_HR",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, MAIL VARCHAR(60), SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kiss', 'kiss@ceg.hu', 1200)",
                   "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(MAIL))",
                   "CREATE VIEW V_CONTACT AS SELECT ID, LAST_NAME, MAIL FROM EMPLOYEE",
                   "CREATE TRIGGER TR_EMP_MAIL FOR EMPLOYEE BEFORE INSERT OR UPDATE AS BEGIN "
                   "NEW.MAIL = TRIM(NEW.MAIL); END",
                   "GRANT UPDATE (MAIL) ON EMPLOYEE TO R_HR",
                   "COMMENT ON COLUMN EMPLOYEE.MAIL IS 'munkahelyi cím'"},
                  {"EMPLOYEE"}),
         Readable({"CREATE ROLE R_HR",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, EMAIL VARCHAR(60), SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (3, 'Tóth', 'toth@ceg.hu', 800)",
                   "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(EMAIL))",
                   "CREATE VIEW V_CONTACT AS SELECT ID, LAST_NAME, EMAIL FROM EMPLOYEE",
                   "CREATE TRIGGER TR_EMP_MAIL FOR EMPLOYEE BEFORE INSERT OR UPDATE AS BEGIN "
                   "NEW.EMAIL = TRIM(NEW.EMAIL); END",
                   "GRANT UPDATE (EMAIL) ON EMPLOYEE TO R_HR",
                   "COMMENT ON COLUMN EMPLOYEE.EMAIL IS 'munkahelyi cím'"},
                  {"EMPLOYEE"}),
         "SELECT ID, LAST_NAME, SALARY FROM EMPLOYEE ORDER BY ID", false, kIncomplete,
         kIncomplete},
        {"booking: the guests split off from the reservations into a table they reference, an "
         "index, a view and a TYPE OF COLUMN parameter moving with them, allowed",
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT "
                   "DEFAULT 2 NOT NULL)",
                   "CREATE TABLE RESERVATION (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY "
                   "KEY, ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT "
                   "NULL, NIGHTS SMALLINT DEFAULT 1 NOT NULL, GUEST_NAME VARCHAR(40) CHARACTER "
                   "SET UTF8 NOT NULL, GUEST_PHONE VARCHAR(20), GUEST_COUNTRY CHAR(2) DEFAULT "
                   "'HU')",
                   "CREATE INDEX IX_RES_GUEST ON RESERVATION (GUEST_NAME)",
                   "CREATE VIEW V_ARRIVAL AS SELECT R.ARRIVAL, R.ROOM_NO, R.GUEST_NAME, "
                   "R.GUEST_PHONE FROM RESERVATION R",
                   "CREATE PROCEDURE P_GUEST_NIGHTS (NAME TYPE OF COLUMN RESERVATION.GUEST_NAME) "
                   "RETURNS (NIGHTS INTEGER) AS BEGIN SELECT SUM(NIGHTS) FROM RESERVATION WHERE "
                   "GUEST_NAME = :NAME INTO :NIGHTS; SUSPEND; END",
                   "INSERT INTO ROOM VALUES (101, 2)", "INSERT INTO ROOM VALUES (102, 3)",
                   "INSERT INTO RESERVATION VALUES (1, 101, DATE '2024-07-01', 3, 'Kovács Anna', "
                   "'+36 30 111', 'HU')",
                   "INSERT INTO RESERVATION VALUES (2, 102, DATE '2024-07-02', 1, 'John Smith', "
                   "NULL, 'GB')",
                   "INSERT INTO RESERVATION VALUES (3, 101, DATE '2024-07-05', 2, 'Kovács Anna', "
                   "'+36 30 111', 'HU')"},
                  {"ROOM", "RESERVATION"}),
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT "
                   "DEFAULT 2 NOT NULL)",
                   "CREATE TABLE GUEST (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                   "NAME VARCHAR(40) CHARACTER SET UTF8 NOT NULL, PHONE VARCHAR(20), COUNTRY "
                   "CHAR(2) DEFAULT 'HU')",
                   "CREATE INDEX IX_GUEST_NAME ON GUEST (NAME)",
                   "CREATE TABLE RESERVATION (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY "
                   "KEY, ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT "
                   "NULL, NIGHTS SMALLINT DEFAULT 1 NOT NULL, GUEST_ID INTEGER REFERENCES GUEST "
                   "(ID) ON DELETE SET NULL)",
                   "CREATE INDEX IX_RES_GUEST ON RESERVATION (GUEST_ID)",
                   "CREATE VIEW V_ARRIVAL AS SELECT R.ARRIVAL, R.ROOM_NO, G.NAME AS GUEST_NAME, "
                   "G.PHONE AS GUEST_PHONE FROM RESERVATION R LEFT JOIN GUEST G ON G.ID = "
                   "R.GUEST_ID",
                   "CREATE PROCEDURE P_GUEST_NIGHTS (NAME TYPE OF COLUMN GUEST.NAME) RETURNS "
                   "(NIGHTS INTEGER) AS BEGIN SELECT SUM(R.NIGHTS) FROM RESERVATION R JOIN GUEST "
                   "G ON G.ID = R.GUEST_ID WHERE G.NAME = :NAME INTO :NIGHTS; SUSPEND; END",
                   "INSERT INTO ROOM VALUES (101, 2)", "INSERT INTO ROOM VALUES (102, 3)",
                   "INSERT INTO GUEST VALUES (1, 'Kovács Anna', '+36 30 111', 'HU')",
                   "INSERT INTO GUEST VALUES (2, 'John Smith', NULL, 'GB')",
                   "INSERT INTO RESERVATION VALUES (1, 101, DATE '2024-07-01', 3, 1)",
                   "INSERT INTO RESERVATION VALUES (2, 102, DATE '2024-07-02', 1, 2)"},
                  {"ROOM", "GUEST", "RESERVATION"}),
         "SELECT ROOM_NO, BEDS FROM ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, ARRIVAL, NIGHTS "
         "FROM RESERVATION ORDER BY ID",
         true, kWhole, kIncomplete, 3},
        {"hr: a one-to-one contact table merged into the employees, its unique index and its "
         "trigger moving to them under the same names, views over views and a procedure's "
         "grant following, allowed",
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) "
                   "CHARACTER SET UTF8 NOT NULL, DEPT CHAR(3))",
                   "CREATE TABLE EMP_CONTACT (EMP_ID INTEGER NOT NULL PRIMARY KEY REFERENCES "
                   "EMPLOYEE (ID) ON DELETE CASCADE ON UPDATE CASCADE, PHONE VARCHAR(20), EMAIL "
                   "VARCHAR(60))",
                   "CREATE UNIQUE INDEX UX_CONTACT_EMAIL ON EMP_CONTACT (EMAIL)",
                   "CREATE VIEW V_PHONEBOOK AS SELECT E.NAME, E.DEPT, C.PHONE, C.EMAIL FROM "
                   "EMPLOYEE E LEFT JOIN EMP_CONTACT C ON C.EMP_ID = E.ID",
                   "CREATE VIEW V_IT_PHONEBOOK AS SELECT NAME, PHONE FROM V_PHONEBOOK WHERE DEPT "
                   "= 'IT'",
                   "CREATE TRIGGER TR_CONTACT_EMAIL FOR EMP_CONTACT BEFORE INSERT OR UPDATE AS "
                   "BEGIN NEW.EMAIL = LOWER(NEW.EMAIL); END",
                   "CREATE PROCEDURE P_FIND_PHONE (NAME TYPE OF COLUMN EMPLOYEE.NAME) RETURNS "
                   "(PHONE TYPE OF COLUMN EMP_CONTACT.PHONE) AS BEGIN FOR SELECT C.PHONE FROM "
                   "EMP_CONTACT C JOIN EMPLOYEE E ON E.ID = C.EMP_ID WHERE E.NAME = :NAME INTO "
                   ":PHONE DO SUSPEND; END",
                   "GRANT SELECT ON EMP_CONTACT TO PROCEDURE P_FIND_PHONE",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kovács Anna', 'IT')",
                   "INSERT INTO EMPLOYEE VALUES (2, 'Szabó Béla', 'HR')",
                   "INSERT INTO EMPLOYEE VALUES (3, 'Tóth Csilla', 'IT')",
                   "INSERT INTO EMP_CONTACT VALUES (1, '+36 1 111', 'Anna@ceg.hu')",
                   "INSERT INTO EMP_CONTACT VALUES (3, NULL, 'csilla@ceg.hu')"},
                  {"EMPLOYEE", "EMP_CONTACT"}),
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) "
                   "CHARACTER SET UTF8 NOT NULL, DEPT CHAR(3), PHONE VARCHAR(20), EMAIL "
                   "VARCHAR(60))",
                   "CREATE UNIQUE INDEX UX_CONTACT_EMAIL ON EMPLOYEE (EMAIL)",
                   "CREATE VIEW V_PHONEBOOK AS SELECT NAME, DEPT, PHONE, EMAIL FROM EMPLOYEE",
                   "CREATE VIEW V_IT_PHONEBOOK AS SELECT NAME, PHONE FROM V_PHONEBOOK WHERE DEPT "
                   "= 'IT'",
                   "CREATE TRIGGER TR_CONTACT_EMAIL FOR EMPLOYEE BEFORE INSERT OR UPDATE AS BEGIN "
                   "NEW.EMAIL = LOWER(NEW.EMAIL); END",
                   "CREATE PROCEDURE P_FIND_PHONE (NAME TYPE OF COLUMN EMPLOYEE.NAME) RETURNS "
                   "(PHONE TYPE OF COLUMN EMPLOYEE.PHONE) AS BEGIN FOR SELECT PHONE FROM EMPLOYEE "
                   "WHERE NAME = :NAME INTO :PHONE DO SUSPEND; END",
                   "GRANT SELECT ON EMPLOYEE TO PROCEDURE P_FIND_PHONE",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kovács Anna', 'IT', '+36 1 111', "
                   "'anna@ceg.hu')",
                   "INSERT INTO EMPLOYEE VALUES (2, 'Szabó Béla', 'HR', NULL, NULL)"},
                  {"EMPLOYEE"}),
         "SELECT ID, NAME, DEPT FROM EMPLOYEE ORDER BY ID", true, kWhole, kWhole},
        {"hr: a primary key moved to other columns while a foreign key references the key it "
         "leaves, and a two-column key widened to three, over unique rows",
         Readable({"CREATE TABLE DEPARTMENT (ID INTEGER NOT NULL, CODE CHAR(4) NOT NULL, NAME "
                   "VARCHAR(30), CONSTRAINT PK_DEPARTMENT PRIMARY KEY (ID), CONSTRAINT "
                   "UQ_DEPARTMENT_CODE UNIQUE (CODE))",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL, DEPT_ID INTEGER, NAME "
                   "VARCHAR(30), CONSTRAINT PK_EMPLOYEE PRIMARY KEY (ID), CONSTRAINT FK_EMP_DEPT "
                   "FOREIGN KEY (DEPT_ID) REFERENCES DEPARTMENT (ID) ON UPDATE CASCADE)",
                   "CREATE TABLE ASSIGNMENT (EMP_ID INTEGER NOT NULL, PROJECT VARCHAR(10) NOT "
                   "NULL, STARTED DATE NOT NULL, HOURS SMALLINT, CONSTRAINT PK_ASSIGNMENT PRIMARY "
                   "KEY (EMP_ID, PROJECT), CONSTRAINT FK_ASSIGN_EMP FOREIGN KEY (EMP_ID) "
                   "REFERENCES EMPLOYEE (ID) ON DELETE CASCADE)",
                   "CREATE VIEW V_ASSIGNMENT AS SELECT A.EMP_ID, E.NAME, A.PROJECT, A.HOURS FROM "
                   "ASSIGNMENT A JOIN EMPLOYEE E ON E.ID = A.EMP_ID",
                   "INSERT INTO DEPARTMENT VALUES (1, 'IT', 'Informatika')",
                   "INSERT INTO DEPARTMENT VALUES (2, 'HR', 'Humán')",
                   "INSERT INTO EMPLOYEE VALUES (10, 1, 'Kovács')",
                   "INSERT INTO EMPLOYEE VALUES (11, 2, 'Szabó')",
                   "INSERT INTO EMPLOYEE VALUES (12, NULL, 'Tóth')",
                   "INSERT INTO ASSIGNMENT VALUES (10, 'ERP', DATE '2024-01-01', 20)",
                   "INSERT INTO ASSIGNMENT VALUES (10, 'WEB', DATE '2024-02-01', 10)",
                   "INSERT INTO ASSIGNMENT VALUES (11, 'ERP', DATE '2024-01-15', NULL)"},
                  {"DEPARTMENT", "EMPLOYEE", "ASSIGNMENT"}),
         Readable({"CREATE TABLE DEPARTMENT (ID INTEGER NOT NULL, CODE CHAR(4) NOT NULL, NAME "
                   "VARCHAR(30), CONSTRAINT PK_DEPARTMENT PRIMARY KEY (CODE), CONSTRAINT "
                   "UQ_DEPARTMENT_ID UNIQUE (ID))",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL, DEPT_ID INTEGER, NAME "
                   "VARCHAR(30), CONSTRAINT PK_EMPLOYEE PRIMARY KEY (ID), CONSTRAINT FK_EMP_DEPT "
                   "FOREIGN KEY (DEPT_ID) REFERENCES DEPARTMENT (ID) ON UPDATE CASCADE)",
                   "CREATE TABLE ASSIGNMENT (EMP_ID INTEGER NOT NULL, PROJECT VARCHAR(10) NOT "
                   "NULL, STARTED DATE NOT NULL, HOURS SMALLINT, CONSTRAINT PK_ASSIGNMENT PRIMARY "
                   "KEY (EMP_ID, PROJECT, STARTED), CONSTRAINT FK_ASSIGN_EMP FOREIGN KEY (EMP_ID) "
                   "REFERENCES EMPLOYEE (ID) ON DELETE CASCADE)",
                   "CREATE VIEW V_ASSIGNMENT AS SELECT A.EMP_ID, E.NAME, A.PROJECT, A.HOURS FROM "
                   "ASSIGNMENT A JOIN EMPLOYEE E ON E.ID = A.EMP_ID",
                   "INSERT INTO DEPARTMENT VALUES (1, 'IT', 'Informatika')",
                   "INSERT INTO DEPARTMENT VALUES (3, 'FIN', 'Pénzügy')",
                   "INSERT INTO EMPLOYEE VALUES (10, 1, 'Kovács')",
                   "INSERT INTO EMPLOYEE VALUES (13, 3, 'Nagy')",
                   "INSERT INTO ASSIGNMENT VALUES (10, 'ERP', DATE '2024-01-01', 20)",
                   "INSERT INTO ASSIGNMENT VALUES (13, 'ERP', DATE '2024-03-01', 5)"},
                  {"DEPARTMENT", "EMPLOYEE", "ASSIGNMENT"}),
         "SELECT ID, CODE, NAME FROM DEPARTMENT ORDER BY ID;\nSELECT ID, DEPT_ID, NAME FROM "
         "EMPLOYEE ORDER BY ID;\nSELECT EMP_ID, PROJECT, STARTED, HOURS FROM ASSIGNMENT ORDER BY "
         "EMP_ID, PROJECT",
         false, kWhole, kWhole},
        {"booking: foreign keys with ON UPDATE and ON DELETE rules added over valid rows (one to "
         "the table itself) and one's rules changed",
         Readable({"CREATE TABLE ROOM_TYPE (CODE VARCHAR(5) NOT NULL PRIMARY KEY, NAME "
                   "VARCHAR(30))",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, TYPE_CODE "
                   "VARCHAR(5), FLOOR SMALLINT)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT, "
                   "PARENT_ID INTEGER, ARRIVAL DATE)",
                   "CREATE TABLE BOOKING_EXTRA (BOOKING_ID INTEGER NOT NULL, ITEM VARCHAR(20) NOT "
                   "NULL, PRICE NUMERIC(9,2), PRIMARY KEY (BOOKING_ID, ITEM), CONSTRAINT "
                   "FK_EXTRA_BOOKING FOREIGN KEY (BOOKING_ID) REFERENCES BOOKING (ID) ON DELETE "
                   "CASCADE)",
                   "INSERT INTO ROOM_TYPE VALUES ('DBL', 'kétágyas')",
                   "INSERT INTO ROOM_TYPE VALUES ('SUITE', 'lakosztály')",
                   "INSERT INTO ROOM VALUES (101, 'DBL', 1)", "INSERT INTO ROOM VALUES (201, "
                   "'SUITE', 2)",
                   "INSERT INTO ROOM VALUES (202, NULL, 2)",
                   "INSERT INTO BOOKING VALUES (1, 101, NULL, DATE '2024-05-01')",
                   "INSERT INTO BOOKING VALUES (2, 201, 1, DATE '2024-05-01')",
                   "INSERT INTO BOOKING VALUES (3, NULL, NULL, DATE '2024-06-01')",
                   "INSERT INTO BOOKING_EXTRA VALUES (1, 'reggeli', 4500)",
                   "INSERT INTO BOOKING_EXTRA VALUES (2, 'parkolás', 3000)"},
                  {"ROOM_TYPE", "ROOM", "BOOKING", "BOOKING_EXTRA"}),
         Readable({"CREATE TABLE ROOM_TYPE (CODE VARCHAR(5) NOT NULL PRIMARY KEY, NAME "
                   "VARCHAR(30))",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, TYPE_CODE "
                   "VARCHAR(5) CONSTRAINT FK_ROOM_TYPE REFERENCES ROOM_TYPE (CODE) ON UPDATE "
                   "CASCADE ON DELETE SET NULL, FLOOR SMALLINT)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT "
                   "CONSTRAINT FK_BOOKING_ROOM REFERENCES ROOM (ROOM_NO) ON UPDATE CASCADE, "
                   "PARENT_ID INTEGER CONSTRAINT FK_BOOKING_PARENT REFERENCES BOOKING (ID) ON "
                   "DELETE SET NULL, ARRIVAL DATE)",
                   "CREATE TABLE BOOKING_EXTRA (BOOKING_ID INTEGER NOT NULL, ITEM VARCHAR(20) NOT "
                   "NULL, PRICE NUMERIC(9,2), PRIMARY KEY (BOOKING_ID, ITEM), CONSTRAINT "
                   "FK_EXTRA_BOOKING FOREIGN KEY (BOOKING_ID) REFERENCES BOOKING (ID) ON UPDATE "
                   "CASCADE)",
                   "INSERT INTO ROOM_TYPE VALUES ('DBL', 'kétágyas')",
                   "INSERT INTO ROOM VALUES (101, 'DBL', 1)",
                   "INSERT INTO BOOKING VALUES (1, 101, NULL, DATE '2024-05-01')",
                   "INSERT INTO BOOKING VALUES (4, 101, 1, DATE '2024-07-01')",
                   "INSERT INTO BOOKING_EXTRA VALUES (4, 'reggeli', 4500)"},
                  {"ROOM_TYPE", "ROOM", "BOOKING", "BOOKING_EXTRA"}),
         "SELECT CODE, NAME FROM ROOM_TYPE ORDER BY CODE;\nSELECT ROOM_NO, TYPE_CODE, FLOOR FROM "
         "ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, PARENT_ID, ARRIVAL FROM BOOKING ORDER BY "
         "ID;\nSELECT BOOKING_ID, ITEM, PRICE FROM BOOKING_EXTRA ORDER BY BOOKING_ID, ITEM",
         false, kWhole, kWhole},
        {"inventory: a domain widened that primary, foreign and unique keys, a descending and an "
         "expression index, a check, a temporary table, a procedure's TYPE OF parameter, a "
         "function's result, a view and a computed column use",
         Readable({"CREATE DOMAIN D_SKU VARCHAR(10) CHARACTER SET UTF8 NOT NULL",
                   "CREATE TABLE ITEM (SKU D_SKU PRIMARY KEY, NAME VARCHAR(40), PRICE "
                   "NUMERIC(9,2), CONSTRAINT CK_ITEM_SKU CHECK (SKU = UPPER(SKU)))",
                   "CREATE TABLE STOCK (WAREHOUSE CHAR(3) NOT NULL, SKU D_SKU REFERENCES ITEM "
                   "(SKU) ON UPDATE CASCADE, QTY INTEGER, PRIMARY KEY (WAREHOUSE, SKU))",
                   "CREATE TABLE ITEM_ALIAS (ALIAS D_SKU UNIQUE, SKU D_SKU REFERENCES ITEM (SKU))",
                   "CREATE DESCENDING INDEX IX_STOCK_SKU ON STOCK (SKU)",
                   "CREATE INDEX IX_ALIAS_UPPER ON ITEM_ALIAS COMPUTED BY (UPPER(ALIAS))",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_PICK (SKU D_SKU, QTY INTEGER) ON COMMIT "
                   "DELETE ROWS",
                   "CREATE PROCEDURE P_ON_HAND (SKU TYPE OF D_SKU) RETURNS (QTY BIGINT) AS BEGIN "
                   "SELECT SUM(QTY) FROM STOCK WHERE SKU = :SKU INTO :QTY; SUSPEND; END",
                   "CREATE FUNCTION F_CANON (S VARCHAR(40)) RETURNS D_SKU AS BEGIN RETURN "
                   "UPPER(TRIM(S)); END",
                   "CREATE VIEW V_STOCK AS SELECT S.SKU, I.NAME, S.QTY, S.WAREHOUSE || '/' || "
                   "S.SKU AS PLACE FROM STOCK S JOIN ITEM I ON I.SKU = S.SKU",
                   "ALTER TABLE ITEM ADD ON_HAND COMPUTED BY ((SELECT QTY FROM "
                   "P_ON_HAND(ITEM.SKU)))",
                   "INSERT INTO ITEM (SKU, NAME, PRICE) VALUES ('CS-M8', 'csavar M8', 12.5)",
                   "INSERT INTO ITEM (SKU, NAME, PRICE) VALUES ('AN-M8', 'anya M8', 4)",
                   "INSERT INTO STOCK VALUES ('BP1', 'CS-M8', 400)",
                   "INSERT INTO STOCK VALUES ('BP1', 'AN-M8', 250)",
                   "INSERT INTO STOCK VALUES ('PC1', 'CS-M8', 30)",
                   "INSERT INTO ITEM_ALIAS VALUES ('M8-SCREW', 'CS-M8')"},
                  {"ITEM", "STOCK", "ITEM_ALIAS", "TMP_PICK"}),
         Readable({"CREATE DOMAIN D_SKU VARCHAR(16) CHARACTER SET UTF8 NOT NULL",
                   "CREATE TABLE ITEM (SKU D_SKU PRIMARY KEY, NAME VARCHAR(40), PRICE "
                   "NUMERIC(9,2), CONSTRAINT CK_ITEM_SKU CHECK (SKU = UPPER(SKU)))",
                   "CREATE TABLE STOCK (WAREHOUSE CHAR(3) NOT NULL, SKU D_SKU REFERENCES ITEM "
                   "(SKU) ON UPDATE CASCADE, QTY INTEGER, PRIMARY KEY (WAREHOUSE, SKU))",
                   "CREATE TABLE ITEM_ALIAS (ALIAS D_SKU UNIQUE, SKU D_SKU REFERENCES ITEM (SKU))",
                   "CREATE DESCENDING INDEX IX_STOCK_SKU ON STOCK (SKU)",
                   "CREATE INDEX IX_ALIAS_UPPER ON ITEM_ALIAS COMPUTED BY (UPPER(ALIAS))",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_PICK (SKU D_SKU, QTY INTEGER) ON COMMIT "
                   "DELETE ROWS",
                   "CREATE PROCEDURE P_ON_HAND (SKU TYPE OF D_SKU) RETURNS (QTY BIGINT) AS BEGIN "
                   "SELECT SUM(QTY) FROM STOCK WHERE SKU = :SKU INTO :QTY; SUSPEND; END",
                   "CREATE FUNCTION F_CANON (S VARCHAR(40)) RETURNS D_SKU AS BEGIN RETURN "
                   "UPPER(TRIM(S)); END",
                   "CREATE VIEW V_STOCK AS SELECT S.SKU, I.NAME, S.QTY, S.WAREHOUSE || '/' || "
                   "S.SKU AS PLACE FROM STOCK S JOIN ITEM I ON I.SKU = S.SKU",
                   "ALTER TABLE ITEM ADD ON_HAND COMPUTED BY ((SELECT QTY FROM "
                   "P_ON_HAND(ITEM.SKU)))",
                   "INSERT INTO ITEM (SKU, NAME, PRICE) VALUES ('CS-M8-HORG', 'horganyzott "
                   "csavar', 15)",
                   "INSERT INTO STOCK VALUES ('BP1', 'CS-M8-HORG', 80)"},
                  {"ITEM", "STOCK", "ITEM_ALIAS", "TMP_PICK"}),
         "SELECT SKU, NAME, PRICE, ON_HAND FROM ITEM ORDER BY SKU;\nSELECT WAREHOUSE, SKU, QTY "
         "FROM STOCK ORDER BY WAREHOUSE, SKU;\nSELECT ALIAS, SKU FROM ITEM_ALIAS ORDER BY ALIAS",
         false, kWhole, kWhole},
        {"booking: a selectable and an executable procedure change their parameters while "
         "views, a view's trigger, a table's trigger, another procedure and a computed column "
         "call them",
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2))",
                   "CREATE TABLE BOOKING (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                   "ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, "
                   "DEPARTURE DATE NOT NULL, GUESTS SMALLINT)",
                   "CREATE TABLE BOOKING_LOG (BOOKING_ID INTEGER, NOTE VARCHAR(40))",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)", "INSERT INTO ROOM VALUES (102, 4, "
                   "62000)",
                   "INSERT INTO BOOKING (ID, ROOM_NO, ARRIVAL, DEPARTURE, GUESTS) VALUES (1, 101, "
                   "DATE '2024-07-01', DATE '2024-07-04', 2)",
                   "INSERT INTO BOOKING_LOG VALUES (1, 'web')",
                   "CREATE PROCEDURE P_FREE (AT_DAY DATE) RETURNS (ROOM_NO TYPE OF COLUMN "
                   "ROOM.ROOM_NO, BEDS SMALLINT) AS BEGIN FOR SELECT R.ROOM_NO, R.BEDS FROM ROOM "
                   "R WHERE NOT EXISTS (SELECT 1 FROM BOOKING B WHERE B.ROOM_NO = R.ROOM_NO AND "
                   ":AT_DAY >= B.ARRIVAL AND :AT_DAY < B.DEPARTURE) INTO :ROOM_NO, :BEDS DO "
                   "SUSPEND; END",
                   "CREATE PROCEDURE P_BOOK (ROOM_NO TYPE OF COLUMN BOOKING.ROOM_NO, ARRIVAL "
                   "DATE, NIGHTS SMALLINT) AS BEGIN INSERT INTO BOOKING (ROOM_NO, ARRIVAL, "
                   "DEPARTURE) VALUES (:ROOM_NO, :ARRIVAL, :ARRIVAL + :NIGHTS); END",
                   "CREATE VIEW V_FREE_TODAY AS SELECT ROOM_NO, BEDS FROM P_FREE(CURRENT_DATE)",
                   "CREATE VIEW V_BOOKING_ENTRY AS SELECT ROOM_NO, ARRIVAL, DEPARTURE - ARRIVAL "
                   "AS NIGHTS FROM BOOKING",
                   "CREATE TRIGGER TR_BOOKING_ENTRY FOR V_BOOKING_ENTRY BEFORE INSERT AS BEGIN "
                   "EXECUTE PROCEDURE P_BOOK(NEW.ROOM_NO, NEW.ARRIVAL, NEW.NIGHTS); END",
                   "CREATE PROCEDURE P_BOOK_FIRST_FREE (AT_DAY DATE, NIGHTS SMALLINT) AS DECLARE "
                   "R SMALLINT; BEGIN SELECT FIRST 1 ROOM_NO FROM P_FREE(:AT_DAY) INTO :R; "
                   "EXECUTE PROCEDURE P_BOOK(:R, :AT_DAY, :NIGHTS); END",
                   "CREATE TRIGGER TR_BOOKING_LOG FOR BOOKING AFTER INSERT AS BEGIN INSERT INTO "
                   "BOOKING_LOG VALUES (NEW.ID, (SELECT COUNT(*) FROM P_FREE(NEW.ARRIVAL))); END",
                   "ALTER TABLE ROOM ADD FREE_TODAY COMPUTED BY ((SELECT COUNT(*) FROM "
                   "P_FREE(CURRENT_DATE) F WHERE F.ROOM_NO = ROOM.ROOM_NO))",
                   "GRANT EXECUTE ON PROCEDURE P_BOOK TO TRIGGER TR_BOOKING_ENTRY",
                   "GRANT EXECUTE ON PROCEDURE P_BOOK TO PROCEDURE P_BOOK_FIRST_FREE",
                   "GRANT INSERT ON BOOKING TO PROCEDURE P_BOOK"},
                  {"ROOM", "BOOKING", "BOOKING_LOG"}),
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2))",
                   "CREATE TABLE BOOKING (ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                   "ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, "
                   "DEPARTURE DATE NOT NULL, GUESTS SMALLINT)",
                   "CREATE TABLE BOOKING_LOG (BOOKING_ID INTEGER, NOTE VARCHAR(40))",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)",
                   "INSERT INTO BOOKING (ID, ROOM_NO, ARRIVAL, DEPARTURE, GUESTS) VALUES (2, 101, "
                   "DATE '2024-08-01', DATE '2024-08-02', 1)",
                   "CREATE PROCEDURE P_FREE (FROM_DAY DATE, TO_DAY DATE, MIN_BEDS SMALLINT = 1) "
                   "RETURNS (ROOM_NO TYPE OF COLUMN ROOM.ROOM_NO, BEDS SMALLINT, PRICE TYPE OF "
                   "COLUMN ROOM.PRICE) AS BEGIN FOR SELECT R.ROOM_NO, R.BEDS, R.PRICE FROM ROOM R "
                   "WHERE R.BEDS >= :MIN_BEDS AND NOT EXISTS (SELECT 1 FROM BOOKING B WHERE "
                   "B.ROOM_NO = R.ROOM_NO AND B.ARRIVAL < :TO_DAY AND B.DEPARTURE > :FROM_DAY) "
                   "INTO :ROOM_NO, :BEDS, :PRICE DO SUSPEND; END",
                   "CREATE PROCEDURE P_BOOK (ROOM_NO TYPE OF COLUMN BOOKING.ROOM_NO, ARRIVAL "
                   "DATE, NIGHTS SMALLINT, GUESTS SMALLINT = 2) RETURNS (ID INTEGER) AS BEGIN "
                   "INSERT INTO BOOKING (ROOM_NO, ARRIVAL, DEPARTURE, GUESTS) VALUES (:ROOM_NO, "
                   ":ARRIVAL, :ARRIVAL + :NIGHTS, :GUESTS) RETURNING ID INTO :ID; END",
                   "CREATE VIEW V_FREE_TODAY AS SELECT ROOM_NO, BEDS, PRICE FROM "
                   "P_FREE(CURRENT_DATE, CURRENT_DATE + 1)",
                   "CREATE VIEW V_BOOKING_ENTRY AS SELECT ROOM_NO, ARRIVAL, DEPARTURE - ARRIVAL "
                   "AS NIGHTS FROM BOOKING",
                   "CREATE TRIGGER TR_BOOKING_ENTRY FOR V_BOOKING_ENTRY BEFORE INSERT AS DECLARE "
                   "ID INTEGER; BEGIN EXECUTE PROCEDURE P_BOOK(NEW.ROOM_NO, NEW.ARRIVAL, "
                   "NEW.NIGHTS, 2) RETURNING_VALUES :ID; END",
                   "CREATE PROCEDURE P_BOOK_FIRST_FREE (AT_DAY DATE, NIGHTS SMALLINT) RETURNS (ID "
                   "INTEGER) AS DECLARE R SMALLINT; BEGIN SELECT FIRST 1 ROOM_NO FROM "
                   "P_FREE(:AT_DAY, :AT_DAY + :NIGHTS) INTO :R; EXECUTE PROCEDURE P_BOOK(:R, "
                   ":AT_DAY, :NIGHTS) RETURNING_VALUES :ID; END",
                   "CREATE TRIGGER TR_BOOKING_LOG FOR BOOKING AFTER INSERT AS BEGIN INSERT INTO "
                   "BOOKING_LOG VALUES (NEW.ID, (SELECT COUNT(*) FROM P_FREE(NEW.ARRIVAL, "
                   "NEW.DEPARTURE))); END",
                   "ALTER TABLE ROOM ADD FREE_TODAY COMPUTED BY ((SELECT COUNT(*) FROM "
                   "P_FREE(CURRENT_DATE, CURRENT_DATE + 1) F WHERE F.ROOM_NO = ROOM.ROOM_NO))",
                   "GRANT EXECUTE ON PROCEDURE P_BOOK TO TRIGGER TR_BOOKING_ENTRY",
                   "GRANT EXECUTE ON PROCEDURE P_BOOK TO PROCEDURE P_BOOK_FIRST_FREE",
                   "GRANT INSERT ON BOOKING TO PROCEDURE P_BOOK"},
                  {"ROOM", "BOOKING", "BOOKING_LOG"}),
         "SELECT ROOM_NO, BEDS, PRICE FROM ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, ARRIVAL, "
         "DEPARTURE FROM BOOKING ORDER BY ID;\nSELECT BOOKING_ID, NOTE FROM BOOKING_LOG ORDER BY "
         "BOOKING_ID",
         false, kWhole, kWhole},
        {"booking: the view under a WITH CHECK OPTION view and a joined view with a trigger "
         "replaced, a column of it dropped and one added, grants and a comment on the upper ones "
         "kept",
         Readable({"CREATE ROLE R_DESK",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, FLOOR SMALLINT, "
                   "BEDS SMALLINT NOT NULL, PRICE NUMERIC(9,2), ACTIVE BOOLEAN DEFAULT TRUE NOT "
                   "NULL)",
                   "CREATE TABLE ROOM_NOTE (ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), "
                   "NOTE VARCHAR(60))",
                   "INSERT INTO ROOM VALUES (101, 1, 2, 45000, TRUE)",
                   "INSERT INTO ROOM VALUES (102, 1, 4, 62000, TRUE)",
                   "INSERT INTO ROOM VALUES (201, 2, 3, NULL, FALSE)",
                   "INSERT INTO ROOM_NOTE VALUES (102, 'pótágy')",
                   "CREATE VIEW V_ACTIVE_ROOM AS SELECT ROOM_NO, FLOOR, BEDS FROM ROOM WHERE "
                   "ACTIVE",
                   "CREATE VIEW V_FAMILY_ROOM AS SELECT ROOM_NO, BEDS FROM V_ACTIVE_ROOM WHERE "
                   "BEDS >= 3 WITH CHECK OPTION",
                   "CREATE VIEW V_ROOM_BOARD AS SELECT A.ROOM_NO, A.FLOOR, N.NOTE FROM "
                   "V_ACTIVE_ROOM A LEFT JOIN ROOM_NOTE N ON N.ROOM_NO = A.ROOM_NO",
                   "CREATE TRIGGER TR_ROOM_BOARD FOR V_ROOM_BOARD BEFORE UPDATE AS BEGIN UPDATE "
                   "ROOM_NOTE SET NOTE = NEW.NOTE WHERE ROOM_NO = OLD.ROOM_NO; END",
                   "CREATE PROCEDURE P_FAMILY RETURNS (ROOM_NO SMALLINT) AS BEGIN FOR SELECT "
                   "ROOM_NO FROM V_FAMILY_ROOM INTO :ROOM_NO DO SUSPEND; END",
                   "GRANT SELECT, UPDATE ON V_FAMILY_ROOM TO R_DESK",
                   "GRANT UPDATE ON V_ROOM_BOARD TO R_DESK",
                   "GRANT UPDATE ON ROOM_NOTE TO TRIGGER TR_ROOM_BOARD",
                   "COMMENT ON VIEW V_FAMILY_ROOM IS 'családi szobák'"},
                  {"ROOM", "ROOM_NOTE"}),
         Readable({"CREATE ROLE R_DESK",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, FLOOR SMALLINT, "
                   "BEDS SMALLINT NOT NULL, PRICE NUMERIC(9,2), ACTIVE BOOLEAN DEFAULT TRUE NOT "
                   "NULL)",
                   "CREATE TABLE ROOM_NOTE (ROOM_NO SMALLINT NOT NULL REFERENCES ROOM (ROOM_NO), "
                   "NOTE VARCHAR(60))",
                   "INSERT INTO ROOM VALUES (101, 1, 2, 45000, TRUE)",
                   "CREATE VIEW V_ACTIVE_ROOM (ROOM_NO, BEDS, PRICE) AS SELECT ROOM_NO, BEDS, "
                   "PRICE FROM ROOM WHERE ACTIVE AND PRICE IS NOT NULL",
                   "CREATE VIEW V_FAMILY_ROOM AS SELECT ROOM_NO, BEDS FROM V_ACTIVE_ROOM WHERE "
                   "BEDS >= 3 WITH CHECK OPTION",
                   "CREATE VIEW V_ROOM_BOARD AS SELECT A.ROOM_NO, A.PRICE, N.NOTE FROM "
                   "V_ACTIVE_ROOM A LEFT JOIN ROOM_NOTE N ON N.ROOM_NO = A.ROOM_NO",
                   "CREATE TRIGGER TR_ROOM_BOARD FOR V_ROOM_BOARD BEFORE UPDATE AS BEGIN UPDATE "
                   "ROOM_NOTE SET NOTE = NEW.NOTE WHERE ROOM_NO = OLD.ROOM_NO; END",
                   "CREATE PROCEDURE P_FAMILY RETURNS (ROOM_NO SMALLINT) AS BEGIN FOR SELECT "
                   "ROOM_NO FROM V_FAMILY_ROOM INTO :ROOM_NO DO SUSPEND; END",
                   "GRANT SELECT, UPDATE ON V_FAMILY_ROOM TO R_DESK",
                   "GRANT UPDATE ON V_ROOM_BOARD TO R_DESK",
                   "GRANT UPDATE ON ROOM_NOTE TO TRIGGER TR_ROOM_BOARD",
                   "COMMENT ON VIEW V_FAMILY_ROOM IS 'családi szobák'"},
                  {"ROOM", "ROOM_NOTE"}),
         "SELECT ROOM_NO, FLOOR, BEDS, PRICE, ACTIVE FROM ROOM ORDER BY ROOM_NO;\nSELECT ROOM_NO, "
         "NOTE FROM ROOM_NOTE ORDER BY ROOM_NO",
         false, kWhole, kWhole},
        {"booking: columns moved onto domains with a check, a default and a NOT NULL the rows "
         "meet, one off its domain, under an index and a TYPE OF COLUMN parameter, allowed",
         Readable({"CREATE DOMAIN D_PHONE VARCHAR(20)",
                   "CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, STATUS CHAR(1) DEFAULT 'N', NIGHTS SMALLINT, EMAIL VARCHAR(60), PHONE "
                   "D_PHONE)",
                   "CREATE INDEX IX_GUEST_STATUS ON GUEST (STATUS)",
                   "CREATE VIEW V_VIP AS SELECT ID, NAME, NIGHTS FROM GUEST WHERE STATUS = 'V'",
                   "CREATE PROCEDURE P_BY_STATUS (S TYPE OF COLUMN GUEST.STATUS) RETURNS (N "
                   "INTEGER) AS BEGIN SELECT COUNT(*) FROM GUEST WHERE STATUS = :S INTO :N; "
                   "SUSPEND; END",
                   "INSERT INTO GUEST VALUES (1, 'Kovács Anna', 'V', 12, 'anna@posta.hu', '+36 "
                   "30 1')",
                   "INSERT INTO GUEST VALUES (2, 'John Smith', 'N', 1, NULL, NULL)",
                   "INSERT INTO GUEST VALUES (3, 'Jan Novák', 'X', NULL, 'jan@posta.cz', NULL)"},
                  {"GUEST"}),
         Readable({"CREATE DOMAIN D_STATUS CHAR(1) DEFAULT 'N' NOT NULL CHECK (VALUE IN ('N', "
                   "'V', 'X'))",
                   "CREATE DOMAIN D_NIGHTS SMALLINT CHECK (VALUE > 0)",
                   "CREATE DOMAIN D_EMAIL VARCHAR(60) CHECK (VALUE LIKE '%@%')",
                   "CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, STATUS D_STATUS, NIGHTS D_NIGHTS, EMAIL D_EMAIL, PHONE VARCHAR(20))",
                   "CREATE INDEX IX_GUEST_STATUS ON GUEST (STATUS)",
                   "CREATE VIEW V_VIP AS SELECT ID, NAME, NIGHTS FROM GUEST WHERE STATUS = 'V'",
                   "CREATE PROCEDURE P_BY_STATUS (S TYPE OF COLUMN GUEST.STATUS) RETURNS (N "
                   "INTEGER) AS BEGIN SELECT COUNT(*) FROM GUEST WHERE STATUS = :S INTO :N; "
                   "SUSPEND; END",
                   "INSERT INTO GUEST VALUES (4, 'Kiss Péter', 'N', 2, NULL, '+36 1')"},
                  {"GUEST"}),
         "SELECT ID, NAME, STATUS, NIGHTS, EMAIL, PHONE FROM GUEST ORDER BY ID", true, kWhole,
         kWhole},
        {"geography: a collation changed under a primary key that a foreign key references, "
         "under a unique and a descending index, a view and TYPE OF COLUMN parameters, over "
         "values unique either way",
         Readable({"CREATE TABLE COUNTRY (CODE VARCHAR(3) CHARACTER SET UTF8 NOT NULL PRIMARY "
                   "KEY COLLATE UNICODE, NAME VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE)",
                   "CREATE TABLE CITY (ID INTEGER NOT NULL PRIMARY KEY, COUNTRY_CODE VARCHAR(3) "
                   "CHARACTER SET UTF8 NOT NULL REFERENCES COUNTRY (CODE) ON UPDATE CASCADE "
                   "COLLATE UNICODE, NAME VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE)",
                   "CREATE UNIQUE INDEX UX_COUNTRY_NAME ON COUNTRY (NAME)",
                   "CREATE DESCENDING INDEX IX_CITY_NAME ON CITY (NAME)",
                   "CREATE VIEW V_CITY AS SELECT C.NAME, K.NAME AS COUNTRY FROM CITY C JOIN "
                   "COUNTRY K ON K.CODE = C.COUNTRY_CODE",
                   "CREATE PROCEDURE P_CITIES (COUNTRY TYPE OF COLUMN COUNTRY.NAME) RETURNS (NAME "
                   "TYPE OF COLUMN CITY.NAME) AS BEGIN FOR SELECT NAME FROM V_CITY WHERE COUNTRY "
                   "= :COUNTRY INTO :NAME DO SUSPEND; END",
                   "INSERT INTO COUNTRY VALUES ('HU', 'Magyarország')",
                   "INSERT INTO COUNTRY VALUES ('AT', 'Ausztria')",
                   "INSERT INTO CITY VALUES (1, 'HU', 'Pécs')",
                   "INSERT INTO CITY VALUES (2, 'HU', 'Győr')",
                   "INSERT INTO CITY VALUES (3, 'AT', 'Graz')"},
                  {"COUNTRY", "CITY"}),
         Readable({"CREATE TABLE COUNTRY (CODE VARCHAR(3) CHARACTER SET UTF8 NOT NULL PRIMARY "
                   "KEY COLLATE UNICODE_CI, NAME VARCHAR(40) CHARACTER SET UTF8 COLLATE "
                   "UNICODE_CI)",
                   "CREATE TABLE CITY (ID INTEGER NOT NULL PRIMARY KEY, COUNTRY_CODE VARCHAR(3) "
                   "CHARACTER SET UTF8 NOT NULL REFERENCES COUNTRY (CODE) ON UPDATE CASCADE "
                   "COLLATE UNICODE_CI, NAME VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI)",
                   "CREATE UNIQUE INDEX UX_COUNTRY_NAME ON COUNTRY (NAME)",
                   "CREATE DESCENDING INDEX IX_CITY_NAME ON CITY (NAME)",
                   "CREATE VIEW V_CITY AS SELECT C.NAME, K.NAME AS COUNTRY FROM CITY C JOIN "
                   "COUNTRY K ON K.CODE = C.COUNTRY_CODE",
                   "CREATE PROCEDURE P_CITIES (COUNTRY TYPE OF COLUMN COUNTRY.NAME) RETURNS (NAME "
                   "TYPE OF COLUMN CITY.NAME) AS BEGIN FOR SELECT NAME FROM V_CITY WHERE COUNTRY "
                   "= :COUNTRY INTO :NAME DO SUSPEND; END",
                   "INSERT INTO COUNTRY VALUES ('DE', 'Németország')",
                   "INSERT INTO CITY VALUES (4, 'DE', 'München')"},
                  {"COUNTRY", "CITY"}),
         "SELECT CODE, NAME FROM COUNTRY ORDER BY CODE;\nSELECT ID, COUNTRY_CODE, NAME FROM CITY "
         "ORDER BY ID",
         false, kWhole, kWhole},
        {"a table with rows made a global temporary table and a temporary table's ON COMMIT "
         "changed, allowed: refused",
         Readable({"CREATE TABLE WORK_QUEUE (ID INTEGER NOT NULL PRIMARY KEY, JOB VARCHAR(20))",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_SESSION (K VARCHAR(10), V VARCHAR(40)) ON "
                   "COMMIT DELETE ROWS",
                   "CREATE TABLE SETTING (K VARCHAR(10) NOT NULL PRIMARY KEY, V VARCHAR(40))",
                   "INSERT INTO WORK_QUEUE VALUES (1, 'nightly')",
                   "INSERT INTO SETTING VALUES ('lang', 'hu')"},
                  {"WORK_QUEUE", "SETTING"}),
         Readable({"CREATE GLOBAL TEMPORARY TABLE WORK_QUEUE (ID INTEGER NOT NULL PRIMARY KEY, "
                   "JOB VARCHAR(20)) ON COMMIT PRESERVE ROWS",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_SESSION (K VARCHAR(10), V VARCHAR(40)) ON "
                   "COMMIT PRESERVE ROWS",
                   "CREATE TABLE SETTING (K VARCHAR(10) NOT NULL PRIMARY KEY, V VARCHAR(40))",
                   "INSERT INTO SETTING VALUES ('lang', 'hu')"},
                  {"SETTING"}),
         "SELECT K, V FROM SETTING ORDER BY K", true, kIncomplete, kIncomplete},
        {"booking: NOT NULL with a default put on columns holding NULLs, allowed: the NULLs take "
         "RIGHT's default",
         Readable({"CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, COUNTRY CHAR(2), VIP SMALLINT, LANG CHAR(2) DEFAULT 'hu', NEWSLETTER "
                   "BOOLEAN)",
                   "CREATE INDEX IX_GUEST_VIP ON GUEST (VIP)",
                   "CREATE VIEW V_GUEST_LANG AS SELECT ID, LANG FROM GUEST",
                   "INSERT INTO GUEST VALUES (1, 'Kovács Anna', 'HU', 1, 'hu', TRUE)",
                   "INSERT INTO GUEST VALUES (2, 'John Smith', NULL, NULL, NULL, NULL)",
                   "INSERT INTO GUEST VALUES (3, 'Jan Novák', 'CZ', NULL, 'cs', NULL)"},
                  {"GUEST"}),
         Readable({"CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, COUNTRY CHAR(2) DEFAULT 'HU' NOT NULL, VIP SMALLINT DEFAULT 0 NOT NULL, "
                   "LANG CHAR(2) DEFAULT 'en' NOT NULL, NEWSLETTER BOOLEAN DEFAULT FALSE NOT "
                   "NULL)",
                   "CREATE INDEX IX_GUEST_VIP ON GUEST (VIP)",
                   "CREATE VIEW V_GUEST_LANG AS SELECT ID, LANG FROM GUEST",
                   "INSERT INTO GUEST VALUES (4, 'Kiss Péter', 'HU', 0, 'hu', FALSE)"},
                  {"GUEST"}),
         "SELECT ID, NAME, COALESCE(COUNTRY, 'HU'), COALESCE(VIP, 0), COALESCE(LANG, 'en'), "
         "COALESCE(NEWSLETTER, FALSE) FROM GUEST ORDER BY ID",
         true, kWhole, kWhole},
        {"booking: a domain under two tables' columns holding NULLs made NOT NULL with a "
         "default, allowed: the NULLs take the domain's default",
         Readable({"CREATE DOMAIN D_COUNTRY CHAR(2)",
                   "CREATE TABLE HOTEL (CODE VARCHAR(8) NOT NULL PRIMARY KEY, COUNTRY D_COUNTRY)",
                   "CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, COUNTRY D_COUNTRY)",
                   "CREATE INDEX IX_GUEST_COUNTRY ON GUEST (COUNTRY)",
                   "INSERT INTO HOTEL VALUES ('BP', 'HU')", "INSERT INTO HOTEL VALUES ('WIEN', "
                   "NULL)",
                   "INSERT INTO GUEST VALUES (1, 'Kovács Anna', 'HU')",
                   "INSERT INTO GUEST VALUES (2, 'John Smith', NULL)"},
                  {"HOTEL", "GUEST"}),
         Readable({"CREATE DOMAIN D_COUNTRY CHAR(2) DEFAULT 'HU' NOT NULL",
                   "CREATE TABLE HOTEL (CODE VARCHAR(8) NOT NULL PRIMARY KEY, COUNTRY D_COUNTRY)",
                   "CREATE TABLE GUEST (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, COUNTRY D_COUNTRY)",
                   "CREATE INDEX IX_GUEST_COUNTRY ON GUEST (COUNTRY)"},
                  {"HOTEL", "GUEST"}),
         "SELECT CODE, COALESCE(COUNTRY, 'HU') FROM HOTEL ORDER BY CODE;\nSELECT ID, NAME, "
         "COALESCE(COUNTRY, 'HU') FROM GUEST ORDER BY ID",
         true, kWhole, kWhole},
        {"booking: an exception that a table's and a view's trigger raise dropped, another "
         "raised with a message in its place, a third's message changed",
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, DEPARTURE DATE NOT "
                   "NULL, GUESTS SMALLINT NOT NULL)",
                   "INSERT INTO ROOM VALUES (101, 2)", "INSERT INTO ROOM VALUES (102, 4)",
                   "INSERT INTO BOOKING VALUES (1, 101, DATE '2024-07-01', DATE '2024-07-03', 2)",
                   "INSERT INTO BOOKING VALUES (2, 102, DATE '2024-07-01', DATE '2024-07-08', 3)",
                   "CREATE EXCEPTION E_OVERBOOKED 'the room is taken'",
                   "CREATE EXCEPTION E_CLOSED 'the hotel is closed'",
                   "CREATE TRIGGER TR_BOOKING_TAKEN FOR BOOKING BEFORE INSERT OR UPDATE AS BEGIN "
                   "IF (EXISTS (SELECT 1 FROM BOOKING B WHERE B.ROOM_NO = NEW.ROOM_NO AND B.ID <> "
                   "NEW.ID AND B.ARRIVAL < NEW.DEPARTURE AND NEW.ARRIVAL < B.DEPARTURE)) THEN "
                   "EXCEPTION E_OVERBOOKED; END",
                   "CREATE VIEW V_BOOKING AS SELECT B.ID, B.ROOM_NO, B.ARRIVAL, B.DEPARTURE, "
                   "B.GUESTS, R.BEDS FROM BOOKING B JOIN ROOM R ON R.ROOM_NO = B.ROOM_NO",
                   "CREATE TRIGGER TR_V_BOOKING FOR V_BOOKING BEFORE INSERT AS BEGIN IF "
                   "(NEW.GUESTS > (SELECT BEDS FROM ROOM WHERE ROOM_NO = NEW.ROOM_NO)) THEN "
                   "EXCEPTION E_OVERBOOKED; INSERT INTO BOOKING VALUES (NEW.ID, NEW.ROOM_NO, "
                   "NEW.ARRIVAL, NEW.DEPARTURE, NEW.GUESTS); END",
                   "CREATE PROCEDURE P_CHECK_OPEN (AT_DAY DATE) AS BEGIN IF (EXTRACT(MONTH FROM "
                   "AT_DAY) = 1) THEN EXCEPTION E_CLOSED; END",
                   "GRANT USAGE ON EXCEPTION E_OVERBOOKED TO TRIGGER TR_BOOKING_TAKEN",
                   "COMMENT ON EXCEPTION E_OVERBOOKED IS 'kettős foglalás'"},
                  {"ROOM", "BOOKING"}),
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, DEPARTURE DATE NOT "
                   "NULL, GUESTS SMALLINT NOT NULL)",
                   "INSERT INTO ROOM VALUES (101, 2)",
                   "INSERT INTO BOOKING VALUES (3, 101, DATE '2024-09-01', DATE '2024-09-02', 1)",
                   "CREATE EXCEPTION E_ROOM_TAKEN 'room taken'",
                   "CREATE EXCEPTION E_CLOSED 'the hotel is closed in January'",
                   "CREATE TRIGGER TR_BOOKING_TAKEN FOR BOOKING BEFORE INSERT OR UPDATE AS BEGIN "
                   "IF (EXISTS (SELECT 1 FROM BOOKING B WHERE B.ROOM_NO = NEW.ROOM_NO AND B.ID <> "
                   "NEW.ID AND B.ARRIVAL < NEW.DEPARTURE AND NEW.ARRIVAL < B.DEPARTURE)) THEN "
                   "EXCEPTION E_ROOM_TAKEN 'room ' || NEW.ROOM_NO || ' is taken'; END",
                   "CREATE VIEW V_BOOKING AS SELECT B.ID, B.ROOM_NO, B.ARRIVAL, B.DEPARTURE, "
                   "B.GUESTS, R.BEDS FROM BOOKING B JOIN ROOM R ON R.ROOM_NO = B.ROOM_NO",
                   "CREATE TRIGGER TR_V_BOOKING FOR V_BOOKING BEFORE INSERT AS BEGIN IF "
                   "(NEW.GUESTS > (SELECT BEDS FROM ROOM WHERE ROOM_NO = NEW.ROOM_NO)) THEN "
                   "EXCEPTION E_ROOM_TAKEN 'too many guests for room ' || NEW.ROOM_NO; INSERT "
                   "INTO BOOKING VALUES (NEW.ID, NEW.ROOM_NO, NEW.ARRIVAL, NEW.DEPARTURE, "
                   "NEW.GUESTS); END",
                   "CREATE PROCEDURE P_CHECK_OPEN (AT_DAY DATE) AS BEGIN IF (EXTRACT(MONTH FROM "
                   "AT_DAY) = 1) THEN EXCEPTION E_CLOSED; END",
                   "GRANT USAGE ON EXCEPTION E_ROOM_TAKEN TO TRIGGER TR_BOOKING_TAKEN"},
                  {"ROOM", "BOOKING"}),
         "SELECT ROOM_NO, BEDS FROM ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, ARRIVAL, "
         "DEPARTURE, GUESTS FROM BOOKING ORDER BY ID",
         false, kWhole, kWhole},
        {"hr: a package header changed (parameters added with and without defaults, a result "
         "widened) while a view, a procedure, a trigger and a computed column call it, and its "
         "private routine changed",
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, SALARY NUMERIC(12,2), HIRED DATE NOT NULL)",
                   "CREATE TABLE BONUS (EMP_ID INTEGER NOT NULL REFERENCES EMPLOYEE (ID), "
                   "YEAR_NO SMALLINT NOT NULL, AMOUNT NUMERIC(12,2), PRIMARY KEY (EMP_ID, "
                   "YEAR_NO))",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kovács Anna', 2400, DATE '2015-02-01')",
                   "INSERT INTO EMPLOYEE VALUES (2, 'Szabó Béla', 1650, DATE '2021-09-16')",
                   "INSERT INTO BONUS VALUES (1, 2023, 480)",
                   "CREATE PACKAGE PK_PAY AS BEGIN FUNCTION YEARS (EMP_ID INTEGER) RETURNS "
                   "SMALLINT; FUNCTION BONUS_RATE (EMP_ID INTEGER) RETURNS NUMERIC(5,2); "
                   "PROCEDURE PAY_BONUS (YEAR_NO SMALLINT); END",
                   "CREATE PACKAGE BODY PK_PAY AS BEGIN FUNCTION CAPPED (X NUMERIC(5,2)) RETURNS "
                   "NUMERIC(5,2) AS BEGIN RETURN MINVALUE(X, 20); END FUNCTION YEARS (EMP_ID "
                   "INTEGER) RETURNS SMALLINT AS BEGIN RETURN (SELECT DATEDIFF(YEAR FROM HIRED TO "
                   "DATE '2025-01-01') FROM EMPLOYEE WHERE ID = :EMP_ID); END FUNCTION "
                   "BONUS_RATE (EMP_ID INTEGER) RETURNS NUMERIC(5,2) AS BEGIN RETURN "
                   "CAPPED(YEARS(EMP_ID) * 2); END PROCEDURE PAY_BONUS (YEAR_NO SMALLINT) AS "
                   "BEGIN INSERT INTO BONUS SELECT ID, :YEAR_NO, SALARY * BONUS_RATE(ID) / 100 "
                   "FROM EMPLOYEE; END END",
                   "CREATE VIEW V_SENIORITY AS SELECT ID, NAME, PK_PAY.YEARS(ID) AS YEARS FROM "
                   "EMPLOYEE",
                   "CREATE PROCEDURE P_YEAR_END (YEAR_NO SMALLINT) AS BEGIN EXECUTE PROCEDURE "
                   "PK_PAY.PAY_BONUS(:YEAR_NO); END",
                   "ALTER TABLE EMPLOYEE ADD RATE COMPUTED BY (PK_PAY.BONUS_RATE(ID))",
                   "CREATE TRIGGER TR_BONUS FOR BONUS BEFORE INSERT AS BEGIN IF (NEW.AMOUNT IS "
                   "NULL) THEN NEW.AMOUNT = PK_PAY.BONUS_RATE(NEW.EMP_ID) * 10; END",
                   "GRANT EXECUTE ON PACKAGE PK_PAY TO PROCEDURE P_YEAR_END",
                   "GRANT INSERT ON BONUS TO PACKAGE PK_PAY",
                   "GRANT SELECT ON EMPLOYEE TO PACKAGE PK_PAY",
                   "COMMENT ON PACKAGE PK_PAY IS 'bérszámfejtés'"},
                  {"EMPLOYEE", "BONUS"}),
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT "
                   "NULL, SALARY NUMERIC(12,2), HIRED DATE NOT NULL)",
                   "CREATE TABLE BONUS (EMP_ID INTEGER NOT NULL REFERENCES EMPLOYEE (ID), "
                   "YEAR_NO SMALLINT NOT NULL, AMOUNT NUMERIC(12,2), PRIMARY KEY (EMP_ID, "
                   "YEAR_NO))",
                   "INSERT INTO EMPLOYEE VALUES (3, 'Tóth Csilla', 900, DATE '2022-01-10')",
                   "CREATE PACKAGE PK_PAY AS BEGIN FUNCTION YEARS (EMP_ID INTEGER, AT_DAY DATE) "
                   "RETURNS SMALLINT; FUNCTION BONUS_RATE (EMP_ID INTEGER, AT_DAY DATE = "
                   "CURRENT_DATE) RETURNS NUMERIC(7,3); PROCEDURE PAY_BONUS (YEAR_NO SMALLINT, "
                   "PCT_CAP NUMERIC(5,2) = 20); END",
                   "CREATE PACKAGE BODY PK_PAY AS BEGIN FUNCTION CAPPED (X NUMERIC(7,3), CAP "
                   "NUMERIC(5,2)) RETURNS NUMERIC(7,3) AS BEGIN RETURN MINVALUE(X, CAP); END "
                   "FUNCTION YEARS (EMP_ID INTEGER, AT_DAY DATE) RETURNS SMALLINT AS BEGIN RETURN "
                   "(SELECT DATEDIFF(YEAR FROM HIRED TO :AT_DAY) FROM EMPLOYEE WHERE ID = "
                   ":EMP_ID); END FUNCTION BONUS_RATE (EMP_ID INTEGER, AT_DAY DATE) RETURNS "
                   "NUMERIC(7,3) AS BEGIN RETURN CAPPED(YEARS(EMP_ID, AT_DAY) * 2, 20); END "
                   "PROCEDURE PAY_BONUS (YEAR_NO SMALLINT, PCT_CAP NUMERIC(5,2)) AS BEGIN INSERT "
                   "INTO BONUS SELECT ID, :YEAR_NO, SALARY * MINVALUE(BONUS_RATE(ID), :PCT_CAP) / "
                   "100 FROM EMPLOYEE; END END",
                   "CREATE VIEW V_SENIORITY AS SELECT ID, NAME, PK_PAY.YEARS(ID, DATE "
                   "'2025-01-01') AS YEARS FROM EMPLOYEE",
                   "CREATE PROCEDURE P_YEAR_END (YEAR_NO SMALLINT) AS BEGIN EXECUTE PROCEDURE "
                   "PK_PAY.PAY_BONUS(:YEAR_NO, 15); END",
                   "ALTER TABLE EMPLOYEE ADD RATE COMPUTED BY (PK_PAY.BONUS_RATE(ID))",
                   "CREATE TRIGGER TR_BONUS FOR BONUS BEFORE INSERT AS BEGIN IF (NEW.AMOUNT IS "
                   "NULL) THEN NEW.AMOUNT = PK_PAY.BONUS_RATE(NEW.EMP_ID) * 10; END",
                   "GRANT EXECUTE ON PACKAGE PK_PAY TO PROCEDURE P_YEAR_END",
                   "GRANT INSERT ON BONUS TO PACKAGE PK_PAY",
                   "GRANT SELECT ON EMPLOYEE TO PACKAGE PK_PAY",
                   "COMMENT ON PACKAGE PK_PAY IS 'bérszámfejtés'"},
                  {"EMPLOYEE", "BONUS"}),
         "SELECT ID, NAME, SALARY, HIRED FROM EMPLOYEE ORDER BY ID;\nSELECT EMP_ID, YEAR_NO, "
         "AMOUNT FROM BONUS ORDER BY EMP_ID, YEAR_NO",
         false, kWhole, kWhole},
        {"an identity primary key and a descending index added to an empty log table a "
         "trigger writes, next to a table with rows",
         Readable({"CREATE TABLE AUDIT_LOG (EVENT VARCHAR(20) NOT NULL, LOGGED TIMESTAMP DEFAULT "
                   "CURRENT_TIMESTAMP)",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT)",
                   "INSERT INTO ROOM VALUES (101, 2)", "INSERT INTO ROOM VALUES (102, 3)",
                   "CREATE TRIGGER TR_ROOM_AUDIT FOR ROOM AFTER UPDATE AS BEGIN INSERT INTO "
                   "AUDIT_LOG (EVENT) VALUES ('room ' || NEW.ROOM_NO); END",
                   "GRANT INSERT ON AUDIT_LOG TO TRIGGER TR_ROOM_AUDIT"},
                  {"ROOM", "AUDIT_LOG"}),
         Readable({"CREATE TABLE AUDIT_LOG (ID BIGINT GENERATED BY DEFAULT AS IDENTITY (START "
                   "WITH 1000) PRIMARY KEY, EVENT VARCHAR(20) NOT NULL, LOGGED TIMESTAMP DEFAULT "
                   "CURRENT_TIMESTAMP)",
                   "CREATE DESCENDING INDEX IX_AUDIT_LOGGED ON AUDIT_LOG (LOGGED)",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT)",
                   "INSERT INTO ROOM VALUES (101, 2)",
                   "CREATE TRIGGER TR_ROOM_AUDIT FOR ROOM AFTER UPDATE AS BEGIN INSERT INTO "
                   "AUDIT_LOG (EVENT) VALUES ('room ' || NEW.ROOM_NO); END",
                   "GRANT INSERT ON AUDIT_LOG TO TRIGGER TR_ROOM_AUDIT"},
                  {"ROOM", "AUDIT_LOG"}),
         "SELECT ROOM_NO, BEDS FROM ROOM ORDER BY ROOM_NO;\nSELECT COUNT(*) FROM AUDIT_LOG",
         false, kWhole, kWhole},
        {"dialect 1: a ledger's note widened, a foreign key over valid rows, an index and a "
         "check added, a view under a view and a procedure changed, a generator added, allowed",
         Readable({"CREATE TABLE ACCOUNT (CODE CHAR(6) NOT NULL PRIMARY KEY, NAME VARCHAR(30))",
                   "CREATE TABLE LEDGER (ID INTEGER NOT NULL PRIMARY KEY, BOOKED DATE NOT NULL, "
                   "AMOUNT NUMERIC(15,2), NOTE VARCHAR(20), ACCOUNT_CODE CHAR(6))",
                   "CREATE GENERATOR G_LEDGER",
                   "INSERT INTO ACCOUNT VALUES ('311000', 'Vevők')",
                   "INSERT INTO ACCOUNT VALUES ('384000', 'Bank')",
                   "INSERT INTO LEDGER VALUES (1, '2024-03-01 10:00:00', 1500.25, 'számla 1', "
                   "'311000')",
                   "INSERT INTO LEDGER VALUES (2, '2024-03-02 11:30:00', -1500.25, NULL, "
                   "'384000')",
                   "INSERT INTO LEDGER VALUES (3, '2024-03-05 09:00:00', 2000, 'előleg', NULL)",
                   "CREATE VIEW V_BALANCE AS SELECT ACCOUNT_CODE, SUM(AMOUNT) AS BALANCE FROM "
                   "LEDGER GROUP BY ACCOUNT_CODE",
                   "CREATE VIEW V_BIG AS SELECT ACCOUNT_CODE, BALANCE FROM V_BALANCE WHERE "
                   "BALANCE > 1000",
                   "CREATE PROCEDURE P_POST (ACC CHAR(6), AMT NUMERIC(15,2)) AS BEGIN INSERT INTO "
                   "LEDGER (ID, BOOKED, AMOUNT, ACCOUNT_CODE) VALUES (GEN_ID(G_LEDGER, 1), 'NOW', "
                   ":AMT, :ACC); END",
                   "CREATE TRIGGER TR_LEDGER FOR LEDGER BEFORE INSERT AS BEGIN IF (NEW.NOTE IS "
                   "NULL) THEN NEW.NOTE = 'auto'; END"},
                  {"ACCOUNT", "LEDGER"}),
         Readable({"CREATE TABLE ACCOUNT (CODE CHAR(6) NOT NULL PRIMARY KEY, NAME VARCHAR(30))",
                   "CREATE TABLE LEDGER (ID INTEGER NOT NULL PRIMARY KEY, BOOKED DATE NOT NULL, "
                   "AMOUNT NUMERIC(15,2), NOTE VARCHAR(40), ACCOUNT_CODE CHAR(6) CONSTRAINT "
                   "FK_LEDGER_ACCOUNT REFERENCES ACCOUNT (CODE) ON UPDATE CASCADE, CONSTRAINT "
                   "CK_LEDGER_AMOUNT CHECK (AMOUNT <> 0))",
                   "CREATE INDEX IX_LEDGER_BOOKED ON LEDGER (BOOKED)",
                   "CREATE GENERATOR G_LEDGER", "CREATE GENERATOR G_ACCOUNT",
                   "INSERT INTO ACCOUNT VALUES ('311000', 'Vevők')",
                   "INSERT INTO LEDGER VALUES (4, '2024-04-01 08:00:00', 10, 'atutalas "
                   "marciusban', '311000')",
                   "CREATE VIEW V_BALANCE AS SELECT ACCOUNT_CODE, SUM(AMOUNT) AS BALANCE, "
                   "COUNT(*) AS ENTRIES FROM LEDGER GROUP BY ACCOUNT_CODE",
                   "CREATE VIEW V_BIG AS SELECT ACCOUNT_CODE, BALANCE FROM V_BALANCE WHERE "
                   "BALANCE > 1000",
                   "CREATE PROCEDURE P_POST (ACC CHAR(6), AMT NUMERIC(15,2), NOTE VARCHAR(40)) AS "
                   "BEGIN INSERT INTO LEDGER (ID, BOOKED, AMOUNT, NOTE, ACCOUNT_CODE) VALUES "
                   "(GEN_ID(G_LEDGER, 1), 'NOW', :AMT, :NOTE, :ACC); END",
                   "CREATE TRIGGER TR_LEDGER FOR LEDGER BEFORE INSERT AS BEGIN IF (NEW.NOTE IS "
                   "NULL) THEN NEW.NOTE = 'auto'; END"},
                  {"ACCOUNT", "LEDGER"}),
         "SELECT ID, BOOKED, CAST(AMOUNT * 100 AS INTEGER), NOTE, ACCOUNT_CODE FROM LEDGER "
         "ORDER BY ID;\nSELECT CODE, NAME FROM ACCOUNT ORDER BY CODE",
         true, kWhole, kWhole, 1},
        {"shop: global temporary tables changed (columns widened, added and dropped, a key and "
         "an index added), made and dropped, while a procedure and a view read them, allowed",
         Readable({"CREATE TABLE ITEM (SKU VARCHAR(10) NOT NULL PRIMARY KEY, PRICE NUMERIC(9,2))",
                   "INSERT INTO ITEM VALUES ('CS-M8', 12.5)", "INSERT INTO ITEM VALUES ('AN-M8', "
                   "4)",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_CART (SESSION_ID INTEGER NOT NULL, SKU "
                   "VARCHAR(10) NOT NULL, QTY INTEGER, NOTE VARCHAR(20)) ON COMMIT DELETE ROWS",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_OLD (X INTEGER) ON COMMIT PRESERVE ROWS",
                   "CREATE PROCEDURE P_CART_TOTAL (SESSION_ID INTEGER) RETURNS (TOTAL "
                   "NUMERIC(18,2)) AS BEGIN SELECT SUM(C.QTY * I.PRICE) FROM TMP_CART C JOIN ITEM "
                   "I ON I.SKU = C.SKU WHERE C.SESSION_ID = :SESSION_ID INTO :TOTAL; SUSPEND; END"},
                  {"ITEM"}),
         Readable({"CREATE TABLE ITEM (SKU VARCHAR(10) NOT NULL PRIMARY KEY, PRICE NUMERIC(9,2))",
                   "INSERT INTO ITEM VALUES ('CS-M8', 12.5)",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_CART (SESSION_ID INTEGER NOT NULL, SKU "
                   "VARCHAR(16) NOT NULL, QTY INTEGER DEFAULT 1 NOT NULL, ADDED TIMESTAMP, "
                   "CONSTRAINT PK_TMP_CART PRIMARY KEY (SESSION_ID, SKU)) ON COMMIT DELETE ROWS",
                   "CREATE INDEX IX_TMP_CART_SKU ON TMP_CART (SKU)",
                   "CREATE GLOBAL TEMPORARY TABLE TMP_PRICE (SKU VARCHAR(16), PRICE "
                   "NUMERIC(9,2)) ON COMMIT PRESERVE ROWS",
                   "CREATE VIEW V_CART AS SELECT C.SESSION_ID, C.SKU, C.QTY, COALESCE(P.PRICE, "
                   "I.PRICE) AS PRICE FROM TMP_CART C JOIN ITEM I ON I.SKU = C.SKU LEFT JOIN "
                   "TMP_PRICE P ON P.SKU = C.SKU",
                   "CREATE PROCEDURE P_CART_TOTAL (SESSION_ID INTEGER) RETURNS (TOTAL "
                   "NUMERIC(18,2)) AS BEGIN SELECT SUM(QTY * PRICE) FROM V_CART WHERE SESSION_ID "
                   "= :SESSION_ID INTO :TOTAL; SUSPEND; END"},
                  {"ITEM"}),
         "SELECT SKU, PRICE FROM ITEM ORDER BY SKU", true, kWhole, kWhole},
        {"hr: expression and descending indexes changed: an expression rewritten and made "
         "unique, one over a function whose body changes, ascending made descending, a unique "
         "descending over two columns, one made inactive, a new one over EXTRACT, allowed (the "
         "unique expression, whose repeats are not counted, held back)",
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, FIRST_NAME VARCHAR(30), EMAIL VARCHAR(60), HIRED DATE NOT NULL, "
                   "SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kovács', 'Anna', 'anna@ceg.hu', DATE "
                   "'2015-02-01', 2400)",
                   "INSERT INTO EMPLOYEE VALUES (2, 'Kovács', 'Béla', 'bela@ceg.hu', DATE "
                   "'2019-09-16', 1650)",
                   "INSERT INTO EMPLOYEE VALUES (3, 'Tóth', NULL, NULL, DATE '2022-01-10', NULL)",
                   "CREATE FUNCTION F_INITIALS (F VARCHAR(30), L VARCHAR(30)) RETURNS VARCHAR(4) "
                   "AS BEGIN RETURN LEFT(F, 1) || LEFT(L, 1); END",
                   "CREATE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(EMAIL))",
                   "CREATE INDEX IX_EMP_HIRED ON EMPLOYEE (HIRED)",
                   "CREATE INDEX IX_EMP_INITIALS ON EMPLOYEE COMPUTED BY (F_INITIALS(FIRST_NAME, "
                   "LAST_NAME))",
                   "CREATE INDEX IX_EMP_SALARY ON EMPLOYEE (SALARY)",
                   "CREATE INDEX IX_EMP_NAME ON EMPLOYEE (LAST_NAME, FIRST_NAME)"},
                  {"EMPLOYEE"}),
         Readable({"CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, LAST_NAME VARCHAR(30) "
                   "NOT NULL, FIRST_NAME VARCHAR(30), EMAIL VARCHAR(60), HIRED DATE NOT NULL, "
                   "SALARY NUMERIC(12,2))",
                   "INSERT INTO EMPLOYEE VALUES (4, 'Nagy', 'Péter', 'peter@ceg.hu', DATE "
                   "'2023-05-02', 1200)",
                   "CREATE FUNCTION F_INITIALS (F VARCHAR(30), L VARCHAR(30)) RETURNS VARCHAR(4) "
                   "AS BEGIN RETURN UPPER(COALESCE(LEFT(F, 1), '') || LEFT(L, 1)); END",
                   "CREATE UNIQUE INDEX IX_EMP_MAIL ON EMPLOYEE COMPUTED BY (LOWER(TRIM(EMAIL)))",
                   "CREATE DESCENDING INDEX IX_EMP_HIRED ON EMPLOYEE (HIRED)",
                   "CREATE INDEX IX_EMP_INITIALS ON EMPLOYEE COMPUTED BY (F_INITIALS(FIRST_NAME, "
                   "LAST_NAME))",
                   "CREATE INDEX IX_EMP_SALARY ON EMPLOYEE (SALARY)",
                   "ALTER INDEX IX_EMP_SALARY INACTIVE",
                   "CREATE UNIQUE DESCENDING INDEX IX_EMP_NAME ON EMPLOYEE (LAST_NAME, "
                   "FIRST_NAME)",
                   "CREATE DESCENDING INDEX IX_EMP_YEAR ON EMPLOYEE COMPUTED BY (EXTRACT(YEAR "
                   "FROM HIRED))"},
                  {"EMPLOYEE"}),
         "SELECT ID, LAST_NAME, FIRST_NAME, EMAIL, HIRED, SALARY FROM EMPLOYEE ORDER BY ID",
         true, kIncomplete, kWhole},
        {"booking: computed columns that read other tables change to read a function over a "
         "new view, and a new one reads another table's computed column",
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, PRICE NUMERIC(9,2) "
                   "NOT NULL)",
                   "CREATE TABLE SEASON (VALID_FROM DATE NOT NULL PRIMARY KEY, FACTOR "
                   "NUMERIC(4,2) NOT NULL)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, NIGHTS SMALLINT NOT "
                   "NULL)",
                   "INSERT INTO ROOM VALUES (101, 45000)", "INSERT INTO ROOM VALUES (102, 62000)",
                   "INSERT INTO SEASON VALUES (DATE '2024-01-01', 1)",
                   "INSERT INTO SEASON VALUES (DATE '2024-06-15', 1.25)",
                   "INSERT INTO BOOKING VALUES (1, 101, DATE '2024-07-01', 3)",
                   "INSERT INTO BOOKING VALUES (2, 102, DATE '2024-03-01', 2)",
                   "CREATE FUNCTION F_FACTOR (AT_DAY DATE) RETURNS NUMERIC(4,2) AS BEGIN RETURN "
                   "COALESCE((SELECT FIRST 1 FACTOR FROM SEASON WHERE VALID_FROM <= :AT_DAY ORDER "
                   "BY VALID_FROM DESC), 1); END",
                   "ALTER TABLE BOOKING ADD TOTAL COMPUTED BY (NIGHTS * (SELECT PRICE FROM ROOM "
                   "WHERE ROOM_NO = BOOKING.ROOM_NO))",
                   "ALTER TABLE ROOM ADD NIGHTS_SOLD COMPUTED BY ((SELECT SUM(NIGHTS) FROM "
                   "BOOKING WHERE ROOM_NO = ROOM.ROOM_NO))",
                   "CREATE VIEW V_INVOICE AS SELECT ID, TOTAL FROM BOOKING"},
                  {"ROOM", "SEASON", "BOOKING"}),
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, PRICE NUMERIC(9,2) "
                   "NOT NULL)",
                   "CREATE TABLE SEASON (VALID_FROM DATE NOT NULL PRIMARY KEY, FACTOR "
                   "NUMERIC(4,2) NOT NULL)",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL, NIGHTS SMALLINT NOT "
                   "NULL)",
                   "INSERT INTO ROOM VALUES (101, 45000)",
                   "INSERT INTO SEASON VALUES (DATE '2024-01-01', 1)",
                   "INSERT INTO BOOKING VALUES (3, 101, DATE '2024-12-01', 1)",
                   "CREATE VIEW V_SEASON AS SELECT VALID_FROM, FACTOR FROM SEASON",
                   "CREATE FUNCTION F_FACTOR (AT_DAY DATE) RETURNS NUMERIC(4,2) AS BEGIN RETURN "
                   "COALESCE((SELECT FIRST 1 FACTOR FROM V_SEASON WHERE VALID_FROM <= :AT_DAY "
                   "ORDER BY VALID_FROM DESC), 1); END",
                   "ALTER TABLE BOOKING ADD TOTAL COMPUTED BY (NIGHTS * (SELECT PRICE FROM ROOM "
                   "WHERE ROOM_NO = BOOKING.ROOM_NO) * F_FACTOR(ARRIVAL))",
                   "ALTER TABLE ROOM ADD NIGHTS_SOLD COMPUTED BY ((SELECT SUM(NIGHTS) FROM "
                   "BOOKING WHERE ROOM_NO = ROOM.ROOM_NO))",
                   "ALTER TABLE ROOM ADD REVENUE COMPUTED BY ((SELECT SUM(TOTAL) FROM BOOKING "
                   "WHERE ROOM_NO = ROOM.ROOM_NO))",
                   "CREATE VIEW V_INVOICE AS SELECT ID, TOTAL, TOTAL * 0.27 AS VAT FROM BOOKING"},
                  {"ROOM", "SEASON", "BOOKING"}),
         "SELECT ROOM_NO, PRICE, NIGHTS_SOLD FROM ROOM ORDER BY ROOM_NO;\nSELECT VALID_FROM, "
         "FACTOR FROM SEASON ORDER BY VALID_FROM;\nSELECT ID, ROOM_NO, ARRIVAL, NIGHTS FROM "
         "BOOKING ORDER BY ID",
         false, kWhole, kWhole},
        {"booking: checks added, tightened and dropped over rows that meet them, one reading "
         "another table",
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2), CONSTRAINT CK_ROOM_BEDS CHECK (BEDS > 0))",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL, ARRIVAL DATE NOT NULL, DEPARTURE DATE NOT NULL, GUESTS SMALLINT, "
                   "CONSTRAINT CK_BOOKING_DATES CHECK (DEPARTURE >= ARRIVAL), CONSTRAINT "
                   "CK_BOOKING_GUESTS CHECK (GUESTS < 100))",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)", "INSERT INTO ROOM VALUES (102, 4, "
                   "NULL)",
                   "INSERT INTO BOOKING VALUES (1, 101, DATE '2024-07-01', DATE '2024-07-04', 2)",
                   "INSERT INTO BOOKING VALUES (2, 102, DATE '2024-07-02', DATE '2024-07-03', "
                   "NULL)"},
                  {"ROOM", "BOOKING"}),
         Readable({"CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2), CONSTRAINT CK_ROOM_BEDS CHECK (BEDS BETWEEN 1 AND "
                   "6), CONSTRAINT CK_ROOM_PRICE CHECK (PRICE IS NULL OR PRICE > 0))",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL, ARRIVAL DATE NOT NULL, DEPARTURE DATE NOT NULL, GUESTS SMALLINT, "
                   "CONSTRAINT CK_BOOKING_DATES CHECK (DEPARTURE > ARRIVAL), CONSTRAINT "
                   "CK_BOOKING_ROOM CHECK (GUESTS IS NULL OR EXISTS (SELECT 1 FROM ROOM R WHERE "
                   "R.ROOM_NO = BOOKING.ROOM_NO AND R.BEDS >= BOOKING.GUESTS)))",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)",
                   "INSERT INTO BOOKING VALUES (3, 101, DATE '2024-08-01', DATE '2024-08-04', 1)"},
                  {"ROOM", "BOOKING"}),
         "SELECT ROOM_NO, BEDS, PRICE FROM ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, ARRIVAL, "
         "DEPARTURE, GUESTS FROM BOOKING ORDER BY ID",
         false, kWhole, kWhole},
        {"booking: grants to roles (one with grant option, one on columns), to a user, to "
         "procedures, a trigger, a view, a package and on a sequence and an exception, added, "
         "changed and revoked",
         Readable({"CREATE ROLE R_DESK", "CREATE ROLE R_MANAGER",
                   "CREATE SEQUENCE SEQ_BOOKING",
                   "CREATE EXCEPTION E_NO_BOOKING 'no such booking'",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2))",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL)",
                   "CREATE TABLE BOOKING_LOG (BOOKING_ID INTEGER, CHANGED TIMESTAMP)",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)",
                   "INSERT INTO BOOKING VALUES (1, 101, DATE '2024-07-01')",
                   "INSERT INTO BOOKING_LOG VALUES (1, TIMESTAMP '2024-06-01 12:00:00')",
                   "CREATE VIEW V_OCCUPANCY AS SELECT R.ROOM_NO, COUNT(B.ID) AS BOOKINGS FROM "
                   "ROOM R LEFT JOIN BOOKING B ON B.ROOM_NO = R.ROOM_NO GROUP BY R.ROOM_NO",
                   "CREATE PROCEDURE P_CANCEL (ID INTEGER) AS BEGIN DELETE FROM BOOKING WHERE ID "
                   "= :ID; IF (ROW_COUNT = 0) THEN EXCEPTION E_NO_BOOKING; END",
                   "CREATE TRIGGER TR_BOOKING_AU FOR BOOKING AFTER UPDATE AS BEGIN INSERT INTO "
                   "BOOKING_LOG VALUES (NEW.ID, CURRENT_TIMESTAMP); END",
                   "CREATE PACKAGE PK_DESK AS BEGIN FUNCTION NEXT_ID RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_DESK AS BEGIN FUNCTION NEXT_ID RETURNS INTEGER AS "
                   "BEGIN RETURN NEXT VALUE FOR SEQ_BOOKING; END END",
                   "GRANT SELECT ON ROOM TO R_DESK",
                   "GRANT SELECT, INSERT, UPDATE ON BOOKING TO R_DESK",
                   "GRANT UPDATE (PRICE) ON ROOM TO R_MANAGER WITH GRANT OPTION",
                   "GRANT EXECUTE ON PROCEDURE P_CANCEL TO R_MANAGER",
                   "GRANT DELETE ON BOOKING TO PROCEDURE P_CANCEL",
                   "GRANT INSERT ON BOOKING_LOG TO TRIGGER TR_BOOKING_AU",
                   "GRANT SELECT ON BOOKING TO VIEW V_OCCUPANCY",
                   "GRANT USAGE ON EXCEPTION E_NO_BOOKING TO PROCEDURE P_CANCEL",
                   "GRANT R_DESK TO USER ANNA"},
                  {"ROOM", "BOOKING", "BOOKING_LOG"}),
         Readable({"CREATE ROLE R_DESK", "CREATE ROLE R_MANAGER", "CREATE ROLE R_AUDIT",
                   "CREATE SEQUENCE SEQ_BOOKING",
                   "CREATE EXCEPTION E_NO_BOOKING 'no such booking'",
                   "CREATE TABLE ROOM (ROOM_NO SMALLINT NOT NULL PRIMARY KEY, BEDS SMALLINT NOT "
                   "NULL, PRICE NUMERIC(9,2))",
                   "CREATE TABLE BOOKING (ID INTEGER NOT NULL PRIMARY KEY, ROOM_NO SMALLINT NOT "
                   "NULL REFERENCES ROOM (ROOM_NO), ARRIVAL DATE NOT NULL)",
                   "CREATE TABLE BOOKING_LOG (BOOKING_ID INTEGER, CHANGED TIMESTAMP)",
                   "INSERT INTO ROOM VALUES (101, 2, 45000)",
                   "CREATE VIEW V_OCCUPANCY AS SELECT R.ROOM_NO, COUNT(B.ID) AS BOOKINGS FROM "
                   "ROOM R LEFT JOIN BOOKING B ON B.ROOM_NO = R.ROOM_NO GROUP BY R.ROOM_NO",
                   "CREATE PROCEDURE P_CANCEL (ID INTEGER) AS BEGIN DELETE FROM BOOKING WHERE ID "
                   "= :ID; IF (ROW_COUNT = 0) THEN EXCEPTION E_NO_BOOKING; END",
                   "CREATE TRIGGER TR_BOOKING_AU FOR BOOKING AFTER UPDATE AS BEGIN INSERT INTO "
                   "BOOKING_LOG VALUES (NEW.ID, CURRENT_TIMESTAMP); END",
                   "CREATE PACKAGE PK_DESK AS BEGIN FUNCTION NEXT_ID RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_DESK AS BEGIN FUNCTION NEXT_ID RETURNS INTEGER AS "
                   "BEGIN RETURN NEXT VALUE FOR SEQ_BOOKING; END END",
                   "GRANT SELECT ON ROOM TO R_DESK WITH GRANT OPTION",
                   "GRANT SELECT, UPDATE ON BOOKING TO R_DESK",
                   "GRANT UPDATE (PRICE, BEDS) ON ROOM TO R_MANAGER",
                   "GRANT EXECUTE ON PROCEDURE P_CANCEL TO R_MANAGER",
                   "GRANT EXECUTE ON PROCEDURE P_CANCEL TO R_DESK",
                   "GRANT DELETE, SELECT ON BOOKING TO PROCEDURE P_CANCEL",
                   "GRANT INSERT ON BOOKING_LOG TO TRIGGER TR_BOOKING_AU",
                   "GRANT SELECT ON BOOKING TO VIEW V_OCCUPANCY",
                   "GRANT SELECT ON V_OCCUPANCY TO R_AUDIT",
                   "GRANT EXECUTE ON PACKAGE PK_DESK TO R_DESK",
                   "GRANT USAGE ON SEQUENCE SEQ_BOOKING TO PACKAGE PK_DESK",
                   "GRANT R_DESK TO USER ANNA", "GRANT R_AUDIT TO USER PETER"},
                  {"ROOM", "BOOKING", "BOOKING_LOG"}),
         "SELECT ROOM_NO, BEDS, PRICE FROM ROOM ORDER BY ROOM_NO;\nSELECT ID, ROOM_NO, ARRIVAL "
         "FROM BOOKING ORDER BY ID",
         false, kWhole, kWhole},
        {"hr: comments on a domain, table, column, view, view column, procedure, parameter, "
         "function, package, exception, sequence, index, trigger and role added, changed and "
         "removed",
         Readable({"CREATE ROLE R_HR", "CREATE DOMAIN D_MONEY NUMERIC(12,2)",
                   "CREATE SEQUENCE SEQ_EMP", "CREATE EXCEPTION E_PAY 'pay'",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                   "SALARY D_MONEY)",
                   "INSERT INTO EMPLOYEE VALUES (1, 'Kovács Anna', 2400)",
                   "CREATE INDEX IX_EMP_NAME ON EMPLOYEE (NAME)",
                   "CREATE VIEW V_EMP AS SELECT ID, NAME FROM EMPLOYEE",
                   "CREATE PROCEDURE P_PAY (ID INTEGER) RETURNS (SALARY D_MONEY) AS BEGIN SELECT "
                   "SALARY FROM EMPLOYEE WHERE ID = :ID INTO :SALARY; SUSPEND; END",
                   "CREATE FUNCTION F_NET (GROSS D_MONEY) RETURNS D_MONEY AS BEGIN RETURN GROSS * "
                   "0.665; END",
                   "CREATE PACKAGE PK_HR AS BEGIN FUNCTION ONE RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_HR AS BEGIN FUNCTION ONE RETURNS INTEGER AS BEGIN "
                   "RETURN 1; END END",
                   "CREATE TRIGGER TR_EMP FOR EMPLOYEE BEFORE INSERT AS BEGIN NEW.NAME = "
                   "TRIM(NEW.NAME); END",
                   "COMMENT ON DOMAIN D_MONEY IS 'pénz'", "COMMENT ON TABLE EMPLOYEE IS 'régi'",
                   "COMMENT ON COLUMN EMPLOYEE.SALARY IS 'bruttó'",
                   "COMMENT ON VIEW V_EMP IS 'nézet'", "COMMENT ON COLUMN V_EMP.NAME IS 'név'",
                   "COMMENT ON PROCEDURE P_PAY IS 'fizetés'",
                   "COMMENT ON PROCEDURE PARAMETER P_PAY.ID IS 'azonosító'",
                   "COMMENT ON SEQUENCE SEQ_EMP IS 'sorszám'",
                   "COMMENT ON INDEX IX_EMP_NAME IS 'név szerint'"},
                  {"EMPLOYEE"}),
         Readable({"CREATE ROLE R_HR", "CREATE DOMAIN D_MONEY NUMERIC(12,2)",
                   "CREATE SEQUENCE SEQ_EMP", "CREATE EXCEPTION E_PAY 'pay'",
                   "CREATE TABLE EMPLOYEE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
                   "SALARY D_MONEY)",
                   "CREATE INDEX IX_EMP_NAME ON EMPLOYEE (NAME)",
                   "CREATE VIEW V_EMP AS SELECT ID, NAME FROM EMPLOYEE",
                   "CREATE PROCEDURE P_PAY (ID INTEGER) RETURNS (SALARY D_MONEY) AS BEGIN SELECT "
                   "SALARY FROM EMPLOYEE WHERE ID = :ID INTO :SALARY; SUSPEND; END",
                   "CREATE FUNCTION F_NET (GROSS D_MONEY) RETURNS D_MONEY AS BEGIN RETURN GROSS * "
                   "0.665; END",
                   "CREATE PACKAGE PK_HR AS BEGIN FUNCTION ONE RETURNS INTEGER; END",
                   "CREATE PACKAGE BODY PK_HR AS BEGIN FUNCTION ONE RETURNS INTEGER AS BEGIN "
                   "RETURN 1; END END",
                   "CREATE TRIGGER TR_EMP FOR EMPLOYEE BEFORE INSERT AS BEGIN NEW.NAME = "
                   "TRIM(NEW.NAME); END",
                   "COMMENT ON DOMAIN D_MONEY IS 'pénz, forintban'",
                   "COMMENT ON TABLE EMPLOYEE IS 'dolgozók'",
                   "COMMENT ON COLUMN V_EMP.NAME IS 'teljes név'",
                   "COMMENT ON PROCEDURE PARAMETER P_PAY.SALARY IS 'bruttó fizetés'",
                   "COMMENT ON FUNCTION F_NET IS 'nettó'",
                   "COMMENT ON FUNCTION PARAMETER F_NET.GROSS IS 'bruttó'",
                   "COMMENT ON PACKAGE PK_HR IS 'személyügy'",
                   "COMMENT ON EXCEPTION E_PAY IS 'bérhiba'",
                   "COMMENT ON TRIGGER TR_EMP IS 'név rendezése'",
                   "COMMENT ON ROLE R_HR IS 'személyügyesek'",
                   "COMMENT ON INDEX IX_EMP_NAME IS 'név szerint'"},
                  {"EMPLOYEE"}),
         "SELECT ID, NAME, SALARY FROM EMPLOYEE ORDER BY ID", false, kWhole, kWhole},

        // --- Many of these at once.
        {"staff: a domain widened, a primary key moved, a column renamed, a table split, a "
         "foreign key added, NOT NULL with a default over NULLs, an exception dropped, a "
         "function's, a procedure's and a package header's parameters changed, the view under "
         "two others replaced, allowed",
         Staff(false), Staff(true), kStaffRows, true, kWhole, kWhole},
        {"staff: the same changes, held back",
         Staff(false), Staff(true), kStaffRows, false, kIncomplete, kIncomplete},
        {"booking: a key domain widened, a collation changed, a column moved onto a NOT NULL "
         "domain over NULLs, a foreign key and a check added, two tables merged, an identity "
         "added to an empty table, an exception replaced, a procedure's and a package header's "
         "parameters changed, allowed",
         Booking(false), Booking(true), kBookingRows, true, kWhole, kWhole},

        // --- Found by random pairs with rows: what a held-back step holds up.
        {"a new view, its grant and a view over it on a new NOT NULL column whose add is held "
         "back, allowed",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO T VALUES (1)"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S INTEGER NOT NULL, X_S "
                   "COMPUTED BY (S + 1))",
                   "CREATE VIEW V (ID, S) AS SELECT ID, S FROM T",
                   "CREATE VIEW V2 AS SELECT X.ID, X.S FROM V X", "GRANT SELECT ON V TO PUBLIC",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         "SELECT ID FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a view over a view whose column's add is held back, the old column's drop with it",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)",
                   "CREATE VIEW V1 (ID, A) AS SELECT ID, A FROM T",
                   "CREATE VIEW V2 AS SELECT X.ID, X.A FROM V1 X", "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, B INTEGER NOT NULL)",
                   "CREATE VIEW V1 (ID, A) AS SELECT ID, B FROM T",
                   "CREATE VIEW V2 AS SELECT X.ID, X.A FROM V1 X", "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         "SELECT ID FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a foreign key's column retyped and a unique key's column made a string while the "
         "parent table's drop and the key's are held back",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER, S TIMESTAMP, "
                   "CONSTRAINT FK_C_P FOREIGN KEY (P_ID) REFERENCES P (ID), CONSTRAINT UQ_C_S "
                   "UNIQUE (S))",
                   "INSERT INTO P VALUES (1)",
                   "INSERT INTO C VALUES (1, 1, TIMESTAMP '2022-11-17 05:01:07')"},
                  {"P", "C"}),
         Readable({"CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID DOUBLE PRECISION, S "
                   "VARCHAR(40), CONSTRAINT UQ_C_S UNIQUE (S))",
                   "INSERT INTO C VALUES (1, 1, '2022-11-17 05:01:07')"},
                  {"C"}),
         "SELECT ID FROM C ORDER BY ID", false, kIncomplete, kIncomplete},
        {"an identity column's rebuild under a foreign key whose table's drop is held back",
         Readable({"CREATE TABLE P (ID BIGINT GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY "
                   "KEY)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID BIGINT, CONSTRAINT "
                   "FK_C_P FOREIGN KEY (P_ID) REFERENCES P (ID))",
                   "INSERT INTO P VALUES (1)", "INSERT INTO C VALUES (1, 1)"},
                  {"P", "C"}),
         Readable({"CREATE TABLE P (ID BIGINT NOT NULL PRIMARY KEY)", "INSERT INTO P VALUES (1)"},
                  {"P"}),
         "SELECT ID FROM P ORDER BY ID", false, kIncomplete, kIncomplete},
        {"a unique key over a new column with a default, which every row already there gets, "
         "and NULLs given a default under a unique key and a foreign key, allowed",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, D BOOLEAN, P_ID INTEGER, "
                   "CONSTRAINT UQ_T_D UNIQUE (D), CONSTRAINT FK_T_P FOREIGN KEY (P_ID) "
                   "REFERENCES P (ID))",
                   "INSERT INTO P VALUES (1)", "INSERT INTO T VALUES (1, TRUE, 1)",
                   "INSERT INTO T VALUES (2, NULL, NULL)"},
                  {"P", "T"}),
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, D BOOLEAN DEFAULT TRUE NOT "
                   "NULL, P_ID INTEGER DEFAULT 87 NOT NULL, S INTEGER DEFAULT 144 NOT NULL, "
                   "CONSTRAINT UQ_T_D UNIQUE (D), CONSTRAINT FK_T_P FOREIGN KEY (P_ID) "
                   "REFERENCES P (ID), CONSTRAINT UQ_T_S UNIQUE (S))",
                   "INSERT INTO P VALUES (1)", "INSERT INTO T VALUES (1, TRUE, 1, 1)"},
                  {"P", "T"}),
         "SELECT ID, D, P_ID FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a foreign key to an identity key whose rebuild is refused over rows, its own column "
         "narrowed: refused with it, allowed",
         Readable({"CREATE TABLE P (ID BIGINT GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY "
                   "KEY)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID BIGINT, CONSTRAINT "
                   "FK_C_P FOREIGN KEY (P_ID) REFERENCES P (ID))",
                   "INSERT INTO P VALUES (1)", "INSERT INTO C VALUES (1, 1)"},
                  {"P", "C"}),
         Readable({"CREATE TABLE P (ID INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL PRIMARY "
                   "KEY)",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER, NOTE "
                   "VARCHAR(20), CONSTRAINT FK_C_P FOREIGN KEY (P_ID) REFERENCES P (ID))",
                   "INSERT INTO P VALUES (1)", "INSERT INTO C VALUES (1, 1, NULL)"},
                  {"P", "C"}),
         "SELECT ID, P_ID FROM C ORDER BY ID", true, kIncomplete, kWhole},
        {"a table whose drop is held back keeps its trigger and the exception it raises, "
         "held back",
         Readable({"CREATE EXCEPTION E_ERR 'Hiba'",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TRIGGER TR_T_AD FOR T AFTER DELETE AS BEGIN IF (OLD.ID IS NULL AND 1 = "
                   "0) THEN EXCEPTION E_ERR; END",
                   "INSERT INTO T VALUES (1)"},
                  {"T"}),
         Readable({"CREATE TABLE U (ID INTEGER NOT NULL PRIMARY KEY)"}, {"U"}), "", false,
         kIncomplete, kIncomplete},
        {"a new column on a domain made again under a unique key, a string made from a double, "
         "a unique column named N",
         Readable({"CREATE DOMAIN D_NAME AS VARCHAR(60) CHARACTER SET UTF8",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N D_NAME, C DOUBLE "
                   "PRECISION, CONSTRAINT UQ_T_N UNIQUE (N))",
                   "CREATE TABLE U (ID INTEGER NOT NULL PRIMARY KEY)",
                   "INSERT INTO T VALUES (1, 'Anna', 1234.5)", "INSERT INTO U VALUES (1)"},
                  {"T", "U"}),
         Readable({"CREATE DOMAIN D_NAME AS VARCHAR(100) CHARACTER SET UTF8",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, N D_NAME, C VARCHAR(10), "
                   "CONSTRAINT UQ_T_N UNIQUE (N))",
                   "CREATE TABLE U (ID INTEGER NOT NULL PRIMARY KEY, C D_NAME)",
                   "INSERT INTO T VALUES (1, 'Anna', '1234.5')", "INSERT INTO U VALUES (1, NULL)"},
                  {"T", "U"}),
         "SELECT ID, N FROM T ORDER BY ID;\nSELECT ID FROM U", true, kWhole, kWhole},
        {"every column of a table replaced by a NOT NULL one whose add is held back over its "
         "rows, allowed",
         Readable({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER NOT NULL)",
                   "INSERT INTO T VALUES (1, 5)"},
                  {"T"}),
         Readable({"CREATE TABLE T (ID_NEW INTEGER NOT NULL PRIMARY KEY, B INTEGER NOT NULL)",
                   "INSERT INTO T VALUES (1, 2)"},
                  {"T"}),
         "", true, kIncomplete, kIncomplete},
        {"a domain with a check made NOT NULL over NULLs whose column's default the check "
         "refuses, allowed",
         Readable({"CREATE DOMAIN D_CODE AS VARCHAR(10) CHECK (VALUE <> '')",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, CODE D_CODE DEFAULT '')",
                   "INSERT INTO T (ID, CODE) VALUES (1, NULL)", "INSERT INTO T VALUES (2, 'x')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_CODE AS VARCHAR(10) NOT NULL CHECK (VALUE <> '')",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, CODE D_CODE DEFAULT '')",
                   "INSERT INTO T VALUES (2, 'x')"},
                  {"T"}),
         "SELECT ID, CODE FROM T ORDER BY ID", true, kIncomplete, kWhole},
        {"a text blob copied onto a domain whose check a value breaks: the check is let go of "
         "during the copy",
         Readable({"CREATE DOMAIN D_CODE AS VARCHAR(10) CHECK (VALUE <> '')",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C BLOB SUB_TYPE TEXT "
                   "CHARACTER SET UTF8)",
                   "INSERT INTO T VALUES (1, '')", "INSERT INTO T VALUES (2, 'abc')"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_CODE AS VARCHAR(10) CHECK (VALUE <> '')",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, C D_CODE)",
                   "INSERT INTO T VALUES (2, 'abc')"},
                  {"T"}),
         "SELECT ID, CAST(C AS VARCHAR(10)) FROM T ORDER BY ID", false, kWhole, kWhole},
        {"a key column renamed into a NOT NULL one held back over rows, a computed column "
         "reading it, and a string under a unique key made shorter than its values, allowed",
         Readable({"CREATE TABLE A (ID_2 BIGINT NOT NULL PRIMARY KEY, CODE CHAR(10), X_ID "
                   "COMPUTED BY (COALESCE(ID_2, 0) + 1), CONSTRAINT UQ_A_CODE UNIQUE (CODE))",
                   "INSERT INTO A (ID_2, CODE) VALUES (100, 'almafa')",
                   "INSERT INTO A (ID_2, CODE) VALUES (101, 'almabor')"},
                  {"A"}),
         Readable({"CREATE TABLE A (ID BIGINT NOT NULL PRIMARY KEY, CODE CHAR(3), X_ID COMPUTED "
                   "BY (COALESCE(ID, 0) + 1), CONSTRAINT UQ_A_CODE UNIQUE (CODE))",
                   "INSERT INTO A (ID, CODE) VALUES (100, 'alm')"},
                  {"A"}),
         "SELECT TRIM(CODE) FROM A ORDER BY 1", true, kIncomplete, kIncomplete},
        {"a domain narrowed and made again while one of its columns, moving to another "
         "domain over values that do not fit, stays on it; a column of its own type moved onto "
         "a domain with a COLLATE of its own",
         Readable({"CREATE DOMAIN D_NAME AS VARCHAR(40) CHARACTER SET UTF8",
                   "CREATE DOMAIN D_MONEY AS NUMERIC(12,2)",
                   "CREATE TABLE W (ID INTEGER NOT NULL PRIMARY KEY, QTY D_NAME COLLATE UNICODE, "
                   "CODE VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI)",
                   "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, DESCR D_NAME)",
                   "INSERT INTO W VALUES (1, 'alma', 'Körte')",
                   "INSERT INTO P VALUES (1, 'nem szám')"},
                  {"W", "P"}),
         Readable({"CREATE DOMAIN D_NAME AS VARCHAR(15) CHARACTER SET UTF8",
                   "CREATE DOMAIN D_MONEY AS NUMERIC(12,2)",
                   "CREATE TABLE W (ID INTEGER NOT NULL PRIMARY KEY, QTY D_NAME COLLATE UNICODE, "
                   "CODE D_NAME COLLATE UNICODE_CI_AI)",
                   "CREATE TABLE P (ID INTEGER NOT NULL PRIMARY KEY, DESCR D_MONEY)",
                   "INSERT INTO W VALUES (1, 'alma', 'Körte')"},
                  {"W", "P"}),
         "SELECT ID, QTY, CODE FROM W ORDER BY ID", true, kIncomplete, kWhole},
        {"a primary key made again on more columns under its name while a foreign key to it "
         "stays with its table's held-back drop",
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL, K INTEGER NOT NULL, CONSTRAINT PK_P "
                   "PRIMARY KEY (ID))",
                   "CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, P_ID INTEGER REFERENCES P "
                   "(ID))",
                   "INSERT INTO P VALUES (1, 1)", "INSERT INTO C VALUES (1, 1)"},
                  {"P", "C"}),
         Readable({"CREATE TABLE P (ID INTEGER NOT NULL, K INTEGER NOT NULL, CONSTRAINT PK_P "
                   "PRIMARY KEY (ID, K))",
                   "INSERT INTO P VALUES (1, 1)"},
                  {"P"}),
         "SELECT ID, K FROM P ORDER BY ID", false, kIncomplete, kWhole},
        {"exact numbers whose range the guard checks near the edge of BIGINT: NUMERIC(18,2) "
         "made BIGINT, a domain's scale changed, over values that keep their value",
         Readable({"CREATE DOMAIN D_MONEY AS NUMERIC(12,2)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, M D_MONEY, X NUMERIC(18,2))",
                   "INSERT INTO T VALUES (1, 5.25, 5.00)"},
                  {"T"}),
         Readable({"CREATE DOMAIN D_MONEY AS NUMERIC(9,3)",
                   "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, M D_MONEY, X BIGINT)",
                   "INSERT INTO T VALUES (1, 5.25, 5)"},
                  {"T"}),
         "SELECT ID, CAST(M AS DOUBLE PRECISION), CAST(X AS DOUBLE PRECISION) FROM T ORDER BY ID",
         false, kWhole, kWhole},
    };
    // A reference to the static is returned, so callers share the one list without copying it.
    return pairs;
}

// Builds the pair's two databases and aligns each towards the other, LEFT first.
TEST_P(SchemaPairs, AreMadeAlikeInBothDirections) {
    // GetParam is an index in the range INSTANTIATE_TEST_SUITE_P registers, from 0 to
    // Pairs().size() - 1.
    const SchemaPair& pair = Pairs()[GetParam()];
    // A pair with open set is reported as skipped, with its text, and creates no database.
    // GTEST_SKIP returns from the test body.
    if (pair.open != nullptr) GTEST_SKIP() << "open: " << pair.open;
    // Every failure below carries the pair's full name, which the truncated test name may not.
    SCOPED_TRACE(pair.name);
    // Every case uses the same two file names; Path, from the fixture, gives their location. Align
    // only copies them, so no script ever writes to these originals.
    const std::string left = Path("L.FDB"), right = Path("R.FDB");
    // Both sides are made in the pair's dialect, 3 unless the entry gives another.
    fixture::CreateDatabase(left, pair.dialect, pair.left);
    fixture::CreateDatabase(right, pair.dialect, pair.right);
    {
        // Failures in this block are tagged with the direction. Here LEFT's copy is changed
        // towards RIGHT, and LEFT's rows are the ones read.
        SCOPED_TRACE("LEFT made like RIGHT");
        // leftToRight is the status expected from --script in this direction.
        Align(left, right, pair, pair.leftToRight);
    }
    {
        // The first Align changed only L.FDB.work, so this direction starts from the same two
        // databases as created. Its rows query runs on RIGHT's copy.
        SCOPED_TRACE("RIGHT made like LEFT");
        // rightToLeft is the status expected here, with the same allowDataLoss as the other
        // direction.
        Align(right, left, pair, pair.rightToLeft);
    }
}

// A table whose kind changes (made a global temporary table, or back) is refused by name in
// both directions, in the script and on stderr, even with --allow-data-loss.
TEST_F(KvarnelDiffScript, ATableWhoseKindChangesIsRefusedByName) {
    // The prefix of one entry's name in Pairs(). If that name is reworded, this string must change
    // with it, or the ASSERT below fails.
    const std::string name = "a table with rows made a global temporary table";
    const SchemaPair* pair = nullptr;
    // Every entry is scanned. If several names start with the prefix, the last one wins.
    for (const auto& p : Pairs()) {
        if (std::string(p.name).starts_with(name)) pair = &p;
    }
    // Without the pair there is nothing to check, so the test stops here.
    ASSERT_NE(pair, nullptr);
    const std::string left = Path("L.FDB"), right = Path("R.FDB");
    // Made as in the parameterized test, in the pair's dialect.
    fixture::CreateDatabase(left, pair->dialect, pair->left);
    fixture::CreateDatabase(right, pair->dialect, pair->right);
    // Both directions, each as a (from, to) pair of paths; the structured binding names them for
    // the body.
    for (const auto& [from, to] : {std::pair{left, right}, std::pair{right, left}}) {
        // Failures are tagged with the path of the side being changed.
        SCOPED_TRACE(from);
        // No flags are passed here, while the parameterized run of this pair passes
        // --allow-data-loss. Both runs expect kIncomplete in both directions, so the refusal must
        // show with and without the flag.
        const ProgramRun r = Script(from, to);
        // A refusal returns the held-back status, 3. It is not counted as a failed run.
        EXPECT_EQ(r.status, kIncomplete) << r.err << r.out;
        // The script must hold a comment line that starts with the refusal marker and names
        // WORK_QUEUE. The leading newline makes the match begin at the start of a line.
        EXPECT_NE(r.out.find("\n-- NEM MEGOLDHATÓ: WORK_QUEUE: "), std::string::npos) << r.out;
        // stderr must hold a warning that names the same table.
        EXPECT_NE(r.err.find("FIGYELEM: nem megoldható: WORK_QUEUE: "), std::string::npos) << r.err;
        // Nothing live makes, drops or rebuilds the table.
        for (const auto& line : LiveLines(r.out)) {
            // Every live line is searched for the quoted identifier after TABLE, the form a
            // CREATE, DROP or ALTER of this table would print.
            EXPECT_EQ(line.find("TABLE \"WORK_QUEUE\""), std::string::npos) << line;
        }
    }
}

// One test case per index of Pairs(). Pairs() is first called here, during static initialization.
// As a function-local static it is built on that call, whatever order other globals are
// initialized in.
INSTANTIATE_TEST_SUITE_P(Pairs, SchemaPairs, ::testing::Range<std::size_t>(0, Pairs().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Builds the case name from the pair's name.
                             std::string name;
                             // Reads the name byte by byte, so a non-ASCII letter's bytes are
                             // handled one by one.
                             for (const char ch : std::string(Pairs()[info.param].name)) {
                                 // Truncation at 60 characters keeps names short. The index prefix
                                 // keeps them unique when two names agree in their first 60.
                                 if (name.size() == 60) break;
                                 // gtest names may hold only letters, digits and underscores, so
                                 // every other byte, spaces and punctuation included, becomes '_'.
                                 // The cast to unsigned char is needed because isalnum is
                                 // undefined for negative values, which a plain char can hold for
                                 // bytes above 127.
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             // Index 1 gives
                             // "1_exceptions_go_with_a_function_and_a_package_that_raise_them_".
                             // Its 60th character, the comma before " allowed", became '_', and
                             // the loop stopped there.
                             return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
}  // namespace kvarnel::testing

// Runs every test with FIREBIRD_LOCK pointing at a new directory of its own, then removes that
// directory.
int main(int argc, char** argv) {
    // mkdtemp replaces the six X's in place, so the template must be a writable array, not a
    // string literal.
    char lock[] = "/tmp/kvarnel-pairs-lock-XXXXXX";
    // Exits with status 2, before any test runs, if no directory can be made.
    if (mkdtemp(lock) == nullptr) return 2;
    // FIREBIRD_LOCK is the environment variable Firebird reads for its lock-file directory. The 1
    // replaces any value already set. Child processes inherit it unless they are started with an
    // environment of their own.
    setenv("FIREBIRD_LOCK", lock, 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The status is kept so that the lock directory can be removed before it is returned.
    const int status = RUN_ALL_TESTS();
    // The error_code overload of remove_all reports failure here instead of throwing. Any failure
    // is ignored, and the tests' status stands.
    std::error_code ignored;
    std::filesystem::remove_all(lock, ignored);
    // Nonzero when a test failed.
    return status;
}
