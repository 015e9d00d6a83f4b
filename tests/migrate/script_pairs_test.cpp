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
#include <sstream>
#include <string>
#include <system_error>
#include <vector>


namespace kvarnel::testing {
namespace {

// --script's exit status: a whole script, one that holds back or refuses a step.
constexpr int kWhole = 1;
constexpr int kIncomplete = 3;

struct SchemaPair {
    const char* name;
    std::vector<std::string> left, right;
    // Read on the copy before the script and after it: what the script must keep. Read on
    // both sides, so it names what both have.
    std::string rows;
    bool allowDataLoss;
    // --script's exit status from LEFT to RIGHT and back.
    int leftToRight, rightToLeft;
};

// The script's lines that are neither a comment nor blank.
std::vector<std::string> LiveLines(const std::string& script) {
    std::vector<std::string> live;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("--")) continue;
        live.push_back(line);
    }
    return live;
}

// The statement isql refused, as the script has it: isql names the line after which the
// refused statement begins. The first lines of it, with the line it begins on.
std::string RefusedStatement(const std::string& script, const std::string& isqlOut) {
    const auto at = isqlOut.find("After line ");
    if (at == std::string::npos) return "(isql named no line)";
    const int after = std::atoi(isqlOut.c_str() + at + 11);
    std::istringstream in(script);
    std::string text;
    int number = 0, shown = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (number <= after) continue;
        if (shown == 0 && (line.empty() || line.starts_with("--"))) continue;
        if (shown == 0) text += "(script line " + std::to_string(number) + ") ";
        text += line + "\n";
        if (++shown == 8 || line.ends_with(";") || line.ends_with("^")) break;
    }
    return text;
}

class SchemaPairs : public KvarnelDiffScript, public ::testing::WithParamInterface<std::size_t> {
protected:
    // A copy of from made like to by the script, with or without --allow-data-loss, whose exit
    // status is expected: the script runs whole and keeps the rows; then a second script finds
    // nothing more to do (a whole one) or holds back the same again and writes nothing out.
    void Align(const std::string& from, const std::string& to, const SchemaPair& pair,
               int expected) {
        const QStringList flags =
            pair.allowDataLoss ? QStringList{"--allow-data-loss"} : QStringList{};
        const std::string work =
            dir.File(std::filesystem::path(from).filename().string() + ".work");
        std::filesystem::copy_file(from, work, std::filesystem::copy_options::overwrite_existing);
        const std::string before = pair.rows.empty() ? "" : Rows(work, pair.rows);
        const ProgramRun script = Script(work, to, flags);
        EXPECT_EQ(script.status, expected) << script.err << "\n--- script:\n" << script.out;
        ASSERT_NE(script.out.find(";\n"), std::string::npos) << script.err << script.out;
        const ProgramRun applied = Isql(work, script.out);
        ASSERT_EQ(applied.status, 0)
            << "isql refused: " << RefusedStatement(script.out, applied.out) << applied.out
            << "\n--- script:\n" << script.out;
        if (!pair.rows.empty()) {
            EXPECT_EQ(Rows(work, pair.rows), before) << "--- script:\n" << script.out;
        }
        const ProgramRun again = Script(work, to, flags);
        if (expected == kWhole) {
            const ProgramRun schema =
                Diff({"--schema", QString::fromStdString(work), QString::fromStdString(to)});
            EXPECT_EQ(schema.status, 0) << schema.out << schema.err << "\n--- script:\n"
                                        << script.out;
            EXPECT_EQ(again.status, 0) << again.out << again.err << "\n--- first script:\n"
                                       << script.out;
            EXPECT_EQ(again.out.find(";\n"), std::string::npos) << again.out;
            EXPECT_EQ(Extracted(work), Extracted(to)) << "--- script:\n" << script.out;
        } else {
            EXPECT_EQ(again.status, expected) << again.out << again.err;
            EXPECT_TRUE(LiveLines(again.out).empty())
                << again.out << "\n--- first script:\n" << script.out;
            // What the second one writes out must run whole over the rows too.
            if (!LiveLines(again.out).empty()) {
                const ProgramRun second = Isql(work, again.out);
                EXPECT_EQ(second.status, 0)
                    << "isql refused the second script: "
                    << RefusedStatement(again.out, second.out) << second.out;
                if (!pair.rows.empty()) {
                    EXPECT_EQ(Rows(work, pair.rows), before);
                }
            }
        }
        std::filesystem::remove(work);
    }
};

// The statements, then SELECT on each of the tables granted to KORVENT, as whom kvarnel-diff
// counts LEFT's rows.
std::vector<std::string> Readable(std::vector<std::string> statements,
                                  const std::vector<std::string>& tables) {
    for (const auto& t : tables) statements.push_back("GRANT SELECT ON " + t + " TO KORVENT");
    return statements;
}

// An order-entry schema: domains, a sequence, an exception, tables with keys, foreign keys and
// computed columns, views over views and over a procedure, triggers, a package, rows.
std::vector<std::string> OrderEntry(bool changed) {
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
    if (changed) {
        // The customers' addresses split off into a table of their own.
        s.insert(s.begin() + 7,
                 "CREATE TABLE ADDRESS (CUSTOMER_ID INTEGER NOT NULL PRIMARY KEY REFERENCES "
                 "CUSTOMER (ID) ON DELETE CASCADE, STREET VARCHAR(40), TOWN VARCHAR(20))");
        s.push_back("INSERT INTO ADDRESS VALUES (1, 'Fő utca 1', 'Pécs')");
        s.push_back("UPDATE CUSTOMER SET PHONE_NO = '+36 1 234' WHERE ID = 1");
    } else {
        s.push_back("UPDATE CUSTOMER SET CITY = 'Pécs', STREET = 'Fő utca 1', PHONE = '+36 1 234' "
                    "WHERE ID = 1");
    }
    return Readable(s, changed ? std::vector<std::string>{"CUSTOMER", "ADDRESS", "PRODUCT",
                                                          "ORDERS", "ORDER_LINE"}
                               : std::vector<std::string>{"CUSTOMER", "PRODUCT", "ORDERS",
                                                          "ORDER_LINE"});
}

const char* const kOrderRows =
    "SELECT ID, NAME FROM CUSTOMER ORDER BY ID;\n"
    "SELECT ID, TITLE, PRICE, STOCK FROM PRODUCT ORDER BY ID;\n"
    "SELECT ORDER_ID, PRODUCT_ID, QTY, PRICE FROM ORDER_LINE ORDER BY ORDER_ID, PRODUCT_ID;\n"
    "SELECT ID, CUSTOMER_ID, ORDERED, TOTAL FROM ORDERS ORDER BY ID";

// An inventory schema: a domain in a unique key and a package's parameter, a domain under an
// index, a computed column over another table, a view over a view with a trigger on the lower
// one, a procedure with grants, rows.
std::vector<std::string> Inventory(bool changed) {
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
    if (changed) {
        // The suppliers split off into a table of their own.
        s.insert(s.begin() + 4, "CREATE TABLE SUPPLIER (NAME VARCHAR(30) NOT NULL PRIMARY KEY, "
                                "PHONE VARCHAR(20))");
    } else {
        s.push_back("UPDATE STOCK SET SUPPLIER = 'Acme', SUPPLIER_PHONE = '+36 1' WHERE ITEM = "
                    "'bolt'");
    }
    return Readable(s, changed ? std::vector<std::string>{"WAREHOUSE", "SUPPLIER", "STOCK"}
                               : std::vector<std::string>{"WAREHOUSE", "STOCK"});
}

const char* const kInventoryRows =
    "SELECT ID, CODE, NAME, ITEMS FROM WAREHOUSE ORDER BY ID;\n"
    "SELECT WAREHOUSE_ID, ITEM, QTY FROM STOCK ORDER BY WAREHOUSE_ID, ITEM";

const std::vector<SchemaPair>& Pairs() {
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
         "SELECT ID FROM T ORDER BY ID", false, kWhole, kIncomplete},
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
         "allowed",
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
         "SELECT ID, S, N, M, D FROM T ORDER BY ID", true, kIncomplete, kWhole},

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
    };
    return pairs;
}

TEST_P(SchemaPairs, AreMadeAlikeInBothDirections) {
    const SchemaPair& pair = Pairs()[GetParam()];
    SCOPED_TRACE(pair.name);
    const std::string left = Path("L.FDB"), right = Path("R.FDB");
    fixture::CreateDatabase(left, 3, pair.left);
    fixture::CreateDatabase(right, 3, pair.right);
    {
        SCOPED_TRACE("LEFT made like RIGHT");
        Align(left, right, pair, pair.leftToRight);
    }
    {
        SCOPED_TRACE("RIGHT made like LEFT");
        Align(right, left, pair, pair.rightToLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, SchemaPairs, ::testing::Range<std::size_t>(0, Pairs().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (const char ch : std::string(Pairs()[info.param].name)) {
                                 if (name.size() == 60) break;
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return std::to_string(info.param) + "_" + name;
                         });

}  // namespace
}  // namespace kvarnel::testing

int main(int argc, char** argv) {
    char lock[] = "/tmp/kvarnel-pairs-lock-XXXXXX";
    if (mkdtemp(lock) == nullptr) return 2;
    setenv("FIREBIRD_LOCK", lock, 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(lock, ignored);
    return status;
}
