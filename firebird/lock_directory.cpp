#include "firebird/lock_directory.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarnel::ib {

namespace {

constexpr const char* kDefaultLockDirectory = "/tmp/firebird";

// A directory of this user's own that nobody else may enter, made so if it is new. An existing
// entry that is a symbolic link, not a directory or someone else's is not used.
bool MakePrivateDirectory(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace

void PrepareLockDirectory() noexcept {
    try {
        if (std::getenv("FIREBIRD_LOCK") != nullptr) return;
        struct stat st {};
        if (stat(kDefaultLockDirectory, &st) != 0) return;
        if (access(kDefaultLockDirectory, W_OK | X_OK) == 0) return;

        std::string chosen;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && *runtime != '\0' &&
            MakePrivateDirectory(std::string(runtime) + "/firebird")) {
            chosen = std::string(runtime) + "/firebird";
        } else {
            const std::string fallback = "/tmp/firebird-" + std::to_string(getuid());
            if (MakePrivateDirectory(fallback)) chosen = fallback;
        }
        if (!chosen.empty()) setenv("FIREBIRD_LOCK", chosen.c_str(), 0);
    } catch (...) {
        // Out of memory while building a path: leave the environment as it is.
    }
}

}  // namespace kvarnel::ib
