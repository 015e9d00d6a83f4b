// client_probe [PATH...]: what a Kvarnel process sees of the client library, for tests that
// must run in a process of their own (loading happens once per process) or as another user.
// Like the programs, it is not linked against the client library.
//
// Starts the library as the programs do (process/client_start.h) and prints "FIREBIRD_LOCK=" and
// the variable's value (or "FIREBIRD_LOCK unset"). Then, for each PATH, connects, lists the user
// tables and disconnects, printing "PATH: NAME NAME ...". A failure prints "CLASS: MESSAGE" on
// stderr and ends the program with status 1.

#include "core/errors.h"
#include "core/name_list.h"
#include "firebird/connection_factory.h"
#include "process/client_start.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
    try {
        kvarnel::StartClientLibrary();
        const char* lock = std::getenv("FIREBIRD_LOCK");
        if (lock != nullptr) {
            std::cout << "FIREBIRD_LOCK=" << lock << "\n";
        } else {
            std::cout << "FIREBIRD_LOCK unset\n";
        }

        auto connection = kvarnel::CreateDatabaseConnection("IBDatabase1");
        for (int i = 1; i < argc; ++i) {
            kvarnel::NameList tables;
            connection->SetDatabaseName(argv[i]);
            connection->Connect();
            connection->ListTableNames(tables);
            connection->Disconnect();
            std::cout << argv[i] << ":";
            for (int t = 0; t < tables.Count(); ++t) std::cout << " " << tables.At(t);
            std::cout << "\n";
        }
        return 0;
    } catch (const kvarnel::Exception& e) {
        std::cerr << e.ClassName() << ": " << e.Message() << "\n";
        return 1;
    }
}
