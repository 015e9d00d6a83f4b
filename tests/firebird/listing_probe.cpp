// listing_probe PATH: one connection's listings in a process of its own, for tests that load a
// client library of their choice (KVARNEL_CLIENT_LIBRARY) and watch the calls made to it.
//
// Creates a connection, sets PATH, lists the user tables, then the fields of T1, then
// disconnects, printing "tables: NAME ..." and "T1: NAME ...". A failure prints
// "CLASS: MESSAGE" on stderr and ends the program with status 1; a wrong command line, with
// status 2.

#include "core/errors.h"
#include "core/name_list.h"
#include "firebird/ib_database.h"

#include <iostream>
#include <string>

namespace {

void Print(const std::string& label, const kvarnel::NameList& names) {
    std::cout << label << ":";
    for (int i = 0; i < names.Count(); ++i) std::cout << " " << names.At(i);
    std::cout << "\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: listing_probe PATH\n";
        return 2;
    }
    try {
        kvarnel::ib::IBDatabase database("IBDatabase1");
        database.SetDatabaseName(argv[1]);
        kvarnel::NameList tables;
        database.ListTableNames(tables);
        kvarnel::NameList fields;
        database.ListFieldNames("T1", fields);
        database.Disconnect();
        Print("tables", tables);
        Print("T1", fields);
        return 0;
    } catch (const kvarnel::Exception& e) {
        std::cerr << e.ClassName() << ": " << e.Message() << "\n";
        return 1;
    }
}
