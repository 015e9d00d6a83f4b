/*
 * Checks a database path before a connection uses it, and creates IBDatabase connections.
 * CheckDatabasePath runs its checks in a fixed order: UTF-8 validity under a UTF-8 locale, then
 * the connection-string parser's verdict, then blanks at either end. The first check that fails
 * raises EIBClientError with a Hungarian message.
 */
#include "firebird/connection_factory.h"

#include "core/connection_string.h"
#include "core/errors.h"
#include "core/utf8.h"
#include "firebird/ib_database.h"

#include <cstring>

#include <langinfo.h>

namespace kvarnel {

namespace {

bool UserCharsetIsUtf8() {
    // nl_langinfo reports the current LC_CTYPE codeset, so this sees the user's locale only after
    // setlocale has run. The comparison is exact: a spelling such as "utf8" does not count.
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

void CheckDatabasePath(const std::string& path) {
    // Under a non-UTF-8 locale any bytes pass this check.
    if (UserCharsetIsUtf8() && !DecodeUtf8(path).valid) {
        throw EIBClientError("Az adatbázis elérési útja nem érvényes UTF-8 szöveg, ezért az "
                             "adatbázismotor nem tudja megnyitni: \"" +
                             ShowIllFormedBytes(path) +
                             "\". Nevezze át a fájlt, vagy futtassa a Kvarnelt a fájlnév "
                             "karakterkészletének megfelelő nyelvi beállítással (LANG)");
    }
    const ConnectionString cs = ParseConnectionString(path);
    // The suffixes "ból" and "ban" are joined directly onto "karakterlánc", forming one word in
    // each message.
    const std::string quoted = "A(z) \"" + ShowIllFormedBytes(path) + "\" kapcsolati karakterlánc";
    switch (cs.Problem()) {
        case ConnectionStringProblem::None: break;
        case ConnectionStringProblem::EmptyHost:
            throw EIBClientError(quoted +
                                 "ból hiányzik a kiszolgáló neve; egy IPv6-cím szögletes "
                                 "zárójelben áll: [::1]:/út");
        case ConnectionStringProblem::BadBrackets:
            throw EIBClientError(quoted +
                                 "ban hibás a szögletes zárójeles IPv6-cím; helyesen: [::1]:/út "
                                 "vagy [::1]/3050:/út");
        case ConnectionStringProblem::BadPort:
            throw EIBClientError(quoted + "ban a port (" + ShowIllFormedBytes(cs.port) +
                                 ") nem 1 és 65535 közötti szám");
        case ConnectionStringProblem::NoDatabase:
            throw EIBClientError(quoted + "ból hiányzik az adatbázis útja vagy álneve");
    }
    // Tests the whole text rather than the parsed database part, so a server string with an outer
    // blank is refused too. The empty test keeps front() and back() defined.
    if (!path.empty() && (path.front() == ' ' || path.back() == ' ')) {
        throw EIBClientError("Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" +
                             path +
                             "\". Az adatbázismotor levágná a szóközt, és egy másik fájlt nyitna "
                             "meg");
    }
}

std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName) {
    // IBDatabase's constructor loads the client library, so this fails as LoadClientLibrary does.
    return std::make_unique<ib::IBDatabase>(componentName);
}

}  // namespace kvarnel
