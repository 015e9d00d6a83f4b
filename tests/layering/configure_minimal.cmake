# Configures the whole project with BUILD_TESTING, KVARNEL_BUILD_BENCHMARKS and
# KVARNEL_BUILD_DOCS off, then fails when the cache shows any tool of theirs was looked for.
file(REMOVE_RECURSE ${BINARY})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DBUILD_TESTING=OFF
            -DKVARNEL_BUILD_BENCHMARKS=OFF -DKVARNEL_BUILD_DOCS=OFF
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring with tests, benchmarks and documents off failed")
endif()
file(STRINGS ${BINARY}/CMakeCache.txt cache)
foreach(line IN LISTS cache)
    if(line MATCHES "^(GTest_DIR|GTEST_[A-Z_]*|benchmark_DIR|Qt6Test_DIR|KVARNEL_HELP2MAN|KVARNEL_RSVG_CONVERT|KVARNEL_ISQL|KVARNEL_FIREBIRD_SERVER|KVARNEL_FBCLIENT_LIBRARY)[:=]")
        message(FATAL_ERROR "looked for although switched off: ${line}")
    endif()
endforeach()
file(REMOVE_RECURSE ${BINARY})
