/*
 * Fills closed standard descriptors with /dev/null and sets the locale, both before the client
 * library's first attach.
 */
#include "process/process_setup.h"

#include <cerrno>
#include <clocale>
#include <cstring>

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

namespace kvarnel {

void EnsureStandardDescriptors() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
        // Only EBADF means closed; open takes the lowest free number, which is fd itself when the
        // lower ones are open, else dup2 moves it there.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void TakeUserLocale() noexcept {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace kvarnel
