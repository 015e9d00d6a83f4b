#include "cli/example_pair.h"

#include "cli/diff_command.h"
#include "firebird/create_database.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace kvarnel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOwner = "SYSDBA";
constexpr int kDialect = 3;

// The warehouse as it was. Compared with the newer version: ARLISTA is gone there, RAKTAR lost
// FAX, CIKK's EGYSEGAR changed its type and MEGNEVEZES its length, and NAPLO, in both, was
// never granted to KORVENT.
const std::vector<std::string> kOldWarehouse = {
    "CREATE TABLE CIKK (CIKKSZAM INTEGER NOT NULL PRIMARY KEY, MEGNEVEZES VARCHAR(40), "
    "EGYSEGAR INTEGER, MERTEKEGYSEG CHAR(4))",
    "CREATE TABLE RAKTAR (RAKTARKOD CHAR(3) NOT NULL PRIMARY KEY, NEV VARCHAR(30), "
    "CIM VARCHAR(60), FAX VARCHAR(20))",
    "CREATE TABLE KESZLET (CIKKSZAM INTEGER NOT NULL, RAKTARKOD CHAR(3) NOT NULL, "
    "MENNYISEG INTEGER, PRIMARY KEY (CIKKSZAM, RAKTARKOD))",
    "CREATE TABLE ARLISTA (CIKKSZAM INTEGER NOT NULL, ERVENYES DATE NOT NULL, AR INTEGER)",
    "CREATE TABLE NAPLO (AZONOSITO INTEGER NOT NULL, IDOPONT TIMESTAMP, SZOVEG VARCHAR(200))",
    "INSERT INTO CIKK VALUES (1001, 'Csavar M6', 12, 'db')",
    "INSERT INTO CIKK VALUES (1002, 'Alátét 6 mm', 3, 'db')",
    "INSERT INTO RAKTAR VALUES ('BP1', 'Központi raktár', 'Budapest, Raktár utca 1.', "
    "'+36 1 555 0100')",
    "INSERT INTO KESZLET VALUES (1001, 'BP1', 500)",
    "GRANT SELECT ON CIKK TO KORVENT",
    "GRANT SELECT ON RAKTAR TO KORVENT",
    "GRANT SELECT ON KESZLET TO KORVENT",
    "GRANT SELECT ON ARLISTA TO KORVENT",
};

// The newer version: SZALLITO and CIKK's VONALKOD are new, FAX and ARLISTA are gone.
const std::vector<std::string> kNewWarehouse = {
    "CREATE TABLE CIKK (CIKKSZAM INTEGER NOT NULL PRIMARY KEY, MEGNEVEZES VARCHAR(60), "
    "EGYSEGAR NUMERIC(12,2), MERTEKEGYSEG CHAR(4), VONALKOD CHAR(13))",
    "CREATE TABLE RAKTAR (RAKTARKOD CHAR(3) NOT NULL PRIMARY KEY, NEV VARCHAR(30), "
    "CIM VARCHAR(60))",
    "CREATE TABLE KESZLET (CIKKSZAM INTEGER NOT NULL, RAKTARKOD CHAR(3) NOT NULL, "
    "MENNYISEG INTEGER, PRIMARY KEY (CIKKSZAM, RAKTARKOD))",
    "CREATE TABLE SZALLITO (SZALLITOKOD INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(40), "
    "ADOSZAM CHAR(13))",
    "CREATE TABLE NAPLO (AZONOSITO INTEGER NOT NULL, IDOPONT TIMESTAMP, SZOVEG VARCHAR(200), "
    "FELHASZNALO VARCHAR(31))",
    "INSERT INTO CIKK VALUES (1001, 'Csavar M6', 12.50, 'db', '5991234567890')",
    "INSERT INTO RAKTAR VALUES ('BP1', 'Központi raktár', 'Budapest, Raktár utca 1.')",
    "INSERT INTO SZALLITO VALUES (1, 'Vas és Csavar Kft.', '12345678-2-41')",
    "GRANT SELECT ON CIKK TO KORVENT",
    "GRANT SELECT ON RAKTAR TO KORVENT",
    "GRANT SELECT ON KESZLET TO KORVENT",
    "GRANT SELECT ON SZALLITO TO KORVENT",
};

// A shell word for the hint: the path as it is when it needs no quotes, else in single quotes.
std::string ShellWord(const std::string& text) {
    bool plain = !text.empty();
    for (const char c : text) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') ||
                          std::string_view("/._-+,:@%").find(c) != std::string_view::npos;
        plain = plain && safe;
    }
    if (plain) return text;
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace

int RunExampleCommand(const std::string& directory, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const fs::path dir = fs::absolute(directory, ec);
    if (ec || directory.empty() || !fs::is_directory(dir, ec)) {
        err << "Kvarnel: A(z) " << directory << " nem létező könyvtár; semmi sem jött létre.\n";
        return kTrouble;
    }
    fs::path clean = dir.lexically_normal();
    if (clean.has_relative_path() && !clean.has_filename()) clean = clean.parent_path();
    const std::string left = (clean / kExampleLeft).string();
    const std::string right = (clean / kExampleRight).string();
    for (const std::string& path : {left, right}) {
        // A dangling symbolic link counts as there: the engine would follow it. A path that
        // cannot be looked at counts as there too.
        if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
            err << "Kvarnel: A(z) " << path << " már létezik; semmi sem változott.\n";
            return kTrouble;
        }
    }

    try {
        CreateDatabaseFile(left, kOwner, kDialect, kOldWarehouse);
        CreateDatabaseFile(right, kOwner, kDialect, kNewWarehouse);
    } catch (const std::exception& failure) {
        // Neither file was there before: whatever of them is there now was made here.
        fs::remove(left, ec);
        fs::remove(right, ec);
        PrintFailure(failure, err);
        return kTrouble;
    }

    out << "Létrehozva: " << left << "\n"
        << "Létrehozva: " << right << "\n"
        << "Összehasonlításuk:\n"
        << "  cd " << ShellWord(clean.string()) << " && KVARNEL_PASSWORD=1234 kvarnel-diff "
        << kExampleLeft << " " << kExampleRight << "\n"
        << "vagy indítsa el ott a kvarnel programot, válassza ki bal oldalon a(z) " << kExampleLeft
        << ", jobb oldalon a(z) " << kExampleRight
        << " fájlt, és nyomja meg a \"Hasonlít\" gombot.\n"
        << std::flush;
    return kNoDifferences;
}

}  // namespace kvarnel
