# Configures and builds the Qt-free project from scratch; any failure fails the test.
file(REMOVE_RECURSE ${BINARY})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DKVARNEL_ROOT=${PROJECT_ROOT}
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the Qt-free folders failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the Qt-free folders without Qt failed")
endif()
execute_process(COMMAND ${BINARY}/kvarnel_qt_free RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the Qt-free program failed")
endif()
