// The main of the GoogleTest programs: the name rules of the default locale in force, as the
// programs have them after start-up, then every case.

#include "process/locale_names.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kvarnel::UseUserLocaleNames();
    return RUN_ALL_TESTS();
}
